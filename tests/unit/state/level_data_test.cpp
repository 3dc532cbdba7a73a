// The shipped data files: the shape catalogues fit the uses the game makes of fixed indices,
// and every splice level is solvable with its stored solution.

#include <map>
#include <set>

#include "Generator.h"
#include "Shapes.h"
#include "Solver.h"
#include "StateFixture.h"
#include "engine/RefPtr.h"
#include "engine/ui/LayoutLoader.h"
#include "splice/SpliceBoard.h"
#include "splice/SpliceTray.h"
#include "state/DataLoaders.h"
#include "state/Tools.h"

using statetest::StateTest;

namespace {

using Offsets = std::set<std::pair<int, int>>;

// Shape cells turned by a tray slot's angle, as the main puzzle turns them.
Offsets turned(const ShapeCells& shape, int angle) {
    // A turn of 90 maps (row, column) to (column, -row), so the domino (0, 0), (0, 1) becomes (0,
    // 0), (1, 0). The result is a set, so a cell listed twice shrinks it, which the tests below
    // use to find repeats. Angles other than 90, 180 and 270 leave the shape unturned.
    Offsets out;
    for (const auto& c : shape) {
        int r = c.row, k = c.col;
        switch (angle) {
            case 90: out.insert({k, -r}); break;
            case 180: out.insert({-r, -k}); break;
            case 270: out.insert({-k, r}); break;
            default: out.insert({r, k}); break;
        }
    }
    return out;
}

// Moves the offsets so that the shape's (0, 0) lies on the given cell.
Offsets anchoredAt(const Offsets& cells, int row, int col) {
    Offsets out;
    for (auto [r, c] : cells) out.insert({row + r, col + c});
    return out;
}

// Anchors where the shape fits on the board's free cells.
std::vector<std::pair<int, int>> fits(const Offsets& cells, const Offsets& freeCells) {
    // Tries each cell of the 10 by 10 board as the anchor, row by row. A cell that falls off the
    // board needs no bounds check: it is not in the free set, so the anchor fails.
    std::vector<std::pair<int, int>> at;
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            bool ok = true;
            for (auto cell : anchoredAt(cells, r, c)) ok = ok && freeCells.count(cell);
            if (ok) at.push_back({r, c});
        }
    }
    return at;
}

// Cell values are kept as they are (0 outside, 1 open, 2 fixed), because the solver's figures use
// the same ones.
levels::Figure figureOf(const SpliceLevelData& l) {
    levels::Figure f{l.Width_, l.Height_, {}};
    for (const auto& row : l.DataArray_) f.cells.push_back(std::vector<int>(row.begin(), row.end()));
    return f;
}

// The order must not change: piece numbers in the levels are indices into this list.
std::vector<levels::Shape> shapesOf(const ShapeTable& t) {
    std::vector<levels::Shape> out;
    for (const auto& s : t) {
        levels::Shape shape;
        for (const auto& c : s) shape.push_back({c.row, c.col});
        out.push_back(shape);
    }
    return out;
}

// Read in binary, so the comparisons with generated text are exact to the byte. A missing file
// gives an empty string and fails them.
std::string assetText(const std::string& name) {
    std::ifstream in(std::string(POLYBLOCK_ASSETS_DIR) + "/data/" + name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

using ShippedData = StateTest;

TEST_F(ShippedData, MainShapesFitTheIndicesTheGameNames) {
    ShapeTable t;
    // The main puzzle counts shape rows upward and the splice puzzle downward. With the other sign
    // the shapes would load mirrored, and the fixed placements checked below would not match.
    ASSERT_TRUE(DataLoaders::loadShapes(kModesRowColFile, t, DataLoaders::RowSign::CountedUpward));
    ASSERT_GE(t.size(), 39u);
    for (size_t i = 0; i < t.size(); ++i) {
        ASSERT_FALSE(t[i].empty()) << "shape " << i;
        EXPECT_LE(t[i].size(), 9u);
        EXPECT_EQ(t[i][0].row, 0) << "shape " << i << " lists (0, 0) first";
        EXPECT_EQ(t[i][0].col, 0) << "shape " << i;
        EXPECT_EQ(turned(t[i], 0).size(), t[i].size()) << "shape " << i << " repeats a cell";
    }
    EXPECT_EQ(t[0].size(), 1u) << "shape 0 is the single-cell fallback";

    // step 0: shape 17 dropped with its reference cell on (5, 4) fills rows 4-5, columns 4-5
    EXPECT_EQ(anchoredAt(turned(t[17], 0), 5, 4), (Offsets{{4, 4}, {4, 5}, {5, 4}, {5, 5}}));

    // step 1: only the gap (4,4), (5,4), (5,5) is free; shape 5 fits nowhere until one turn
    const Offsets gap{{4, 4}, {5, 4}, {5, 5}};
    // For these results shape 5 has to be (0, 0), (0, 1), (-1, 1). Turned by 90 it becomes (0, 0),
    // (1, 0), (1, 1), which anchored at (4, 4) fills the gap exactly.
    EXPECT_TRUE(fits(turned(t[5], 0), gap).empty());
    EXPECT_EQ(fits(turned(t[5], 90), gap), (std::vector<std::pair<int, int>>{{4, 4}}));
    EXPECT_TRUE(fits(turned(t[5], 180), gap).empty());
    EXPECT_TRUE(fits(turned(t[5], 270), gap).empty());

    // the catalogue holds the genre's pieces: no two shapes alike
    std::set<Offsets> distinct;
    // Shapes are compared unturned, so a rotated copy counts as a shape of its own.
    for (const auto& s : t) distinct.insert(turned(s, 0));
    EXPECT_EQ(distinct.size(), t.size());
}

TEST_F(ShippedData, SpliceShapesAreEveryPolyominoOfOneToFiveCells) {
    ShapeTable t;
    ASSERT_TRUE(DataLoaders::loadShapes(kSpliceRowColFile, t, DataLoaders::RowSign::CountedDownward));
    // fixed polyominoes: 1 + 2 + 6 + 19 + 63
    EXPECT_EQ(t.size(), 91u);
    // With 91 entries of one to five cells and no two alike, the list can leave out none of the
    // polyominoes counted above.
    std::set<Offsets> distinct;
    for (size_t i = 0; i < t.size(); ++i) {
        ASSERT_GE(t[i].size(), 1u);
        ASSERT_LE(t[i].size(), 5u);
        EXPECT_EQ(t[i][0].row, 0);
        EXPECT_EQ(t[i][0].col, 0);
        distinct.insert(turned(t[i], 0));
    }
    EXPECT_EQ(distinct.size(), t.size());
    // the shipped files are what the generator writes
    EXPECT_EQ(assetText("SpliceRowCol.json"), levels::spliceShapesJson(levels::spliceShapes()));
    EXPECT_EQ(assetText("ModesRowCol.json"), levels::mainShapesJson(levels::mainShapes()));
}

// The figure without its empty border, and the pieces as a multiset: what makes a puzzle.
std::string puzzleOf(const SpliceLevelData& l, std::vector<int> pieces) {
    // The bounds start inside out and close in on the non-zero cells. If there are none, the loops
    // below do not run and the key holds the pieces alone.
    int r0 = l.Height_, r1 = -1, c0 = l.Width_, c1 = -1;
    for (int r = 0; r < l.Height_; ++r)
        for (int c = 0; c < l.Width_; ++c)
            if (l.DataArray_[r][c] != 0) r0 = std::min(r0, r), r1 = std::max(r1, r), c0 = std::min(c0, c), c1 = std::max(c1, c);
    // Sorting the by-value copy makes the key independent of tray order. A figure of 11 over 12
    // with pieces 7 and 3 gives "3,7,/11/12", and the same puzzle shifted within its grid gives
    // the same key.
    std::sort(pieces.begin(), pieces.end());
    std::ostringstream key;
    for (int p : pieces) key << p << ",";
    for (int r = r0; r <= r1; ++r) {
        key << "/";
        for (int c = c0; c <= c1; ++c) key << l.DataArray_[r][c];
    }
    return key.str();
}

TEST_F(ShippedData, EverySpliceLevelIsADistinctPuzzleWithOneSolutionAndATidyTray) {
    ShapeTable shapeTable;
    std::vector<SpliceLevelData> all;
    ASSERT_TRUE(DataLoaders::loadShapes(kSpliceRowColFile, shapeTable,
                                        DataLoaders::RowSign::CountedDownward));
    ASSERT_TRUE(DataLoaders::loadSpliceLevels(kSpliceDataFile, all));
    ASSERT_EQ(all.size(), 400u);
    const auto shapes = shapesOf(shapeTable);

    // the tray as the splice scene lays it out
    engine::FileUtils::getInstance()->addSearchPath("res");
    engine::RefPtr<engine::Node> scene(engine::LayoutLoader::createNode("Scene_Main_Block.csb"));
    ASSERT_TRUE(scene);
    engine::LayoutLoader::layoutToSize(scene.get(), engine::Size(720, 1280));
    engine::Node* trayImage = testsupport::Harness::find(scene.get(), "bg/Image_3");
    ASSERT_NE(trayImage, nullptr);
    const engine::Size tray = trayImage->getContentSize();

    std::map<std::string, size_t> puzzles;
    std::map<int, std::pair<int, int>> openCellsByPieceCount;  // pieces -> (levels, open cells)
    // The count starts at 2, the smallest a level may have, so the first level passes the ordering
    // check.
    int withFixed = 0, notRectangles = 0, previousPieces = 2;
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        SpliceLevelData l = all[i];
        ASSERT_GE(l.Width_, 1);
        ASSERT_LE(l.Width_, 11);
        ASSERT_LE(l.Height_, 11);
        // Both lists are split at '_' and must be equally long, since piece i belongs to start i.
        const auto pieces = Tools::splitToIntArray(l.SelectModes_, "_");
        auto starts = Tools::split(l.SelectBlockStartXY, "_");
        ASSERT_EQ(pieces.size(), starts.size());
        ASSERT_GE(pieces.size(), 2u);
        ASSERT_LE(pieces.size(), 10u);
        EXPECT_GE(static_cast<int>(pieces.size()), previousPieces) << "difficulty never drops";
        previousPieces = static_cast<int>(pieces.size());

        std::vector<levels::Placement> stored;
        for (auto& s : starts) {
            const auto xy = Tools::splitToIntArray(s, ",");
            ASSERT_EQ(xy.size(), 2u);
            // Starts are stored column first, and the placement takes them in that order.
            stored.push_back({xy[0], xy[1]});
        }
        const auto figure = figureOf(l);
        std::string why;
        EXPECT_TRUE(levels::verifySolution(figure, shapes, pieces, stored, &why)) << why;
        // A limit of 2 is enough to tell one solution from several and spares the search for the
        // rest.
        EXPECT_EQ(levels::solve(figure, shapes, pieces, 2).solutions, 1) << "exactly one solution";

        // emplace() leaves an existing entry alone and returns it, which lets the message name the
        // earlier level with the same puzzle.
        const auto [earlier, added] = puzzles.emplace(puzzleOf(l, pieces), i);
        EXPECT_TRUE(added) << "the puzzle of level " << earlier->second + 1 << " again";

        std::vector<SpliceShapeCells> trayPieces;
        for (int p : pieces) {
            SpliceShapeCells cells;
            for (const auto& c : shapeTable[static_cast<size_t>(p)]) cells.push_back({c.row, c.col});
            trayPieces.push_back(cells);
        }
        const auto slots = spliceTraySlots(static_cast<int>(pieces.size()), {360, 215}, tray.width, tray.height);
        const auto overlap = spliceTrayOverlap(trayPieces, slots, kSplicePitch);
        // The pair is read only when the check fails, and then it has a value.
        EXPECT_FALSE(overlap) << "tray pieces " << overlap->first << " and " << overlap->second << " overlap";

        // 99 lies above any index of a grid capped at 11, so the first non-zero cell replaces it.
        int open = 0, fixed = 0, inside = 0, r0 = 99, r1 = -1, c0 = 99, c1 = -1;
        for (int r = 0; r < l.Height_; ++r) {
            for (int c = 0; c < l.Width_; ++c) {
                const int v = l.DataArray_[r][c];
                open += v == 1;
                fixed += v == 2;
                if (v != 0) {
                    ++inside;
                    r0 = std::min(r0, r), r1 = std::max(r1, r), c0 = std::min(c0, c), c1 = std::max(c1, c);
                }
            }
        }
        // The stored fill number counts open cells alone; fixed cells are already filled and stay
        // out of it.
        EXPECT_EQ(l.FillNumber, open);
        withFixed += fixed > 0;
        // Fewer cells than the bounding box holds means the figure has a notch or a hole: an L of
        // three cells in a 2 by 2 box gives 3 < 4.
        notRectangles += inside < (r1 - r0 + 1) * (c1 - c0 + 1);
        // The first level with a given piece count creates its entry as (0, 0), and both names
        // refer into the map, so the additions below stay there.
        auto& [levelsOfCount, openCells] = openCellsByPieceCount[static_cast<int>(pieces.size())];
        ++levelsOfCount;
        openCells += open;
    }
    EXPECT_EQ(previousPieces, 10);
    // Counts are limited to 2 to 10 above, so nine different keys mean that none is missing.
    EXPECT_EQ(openCellsByPieceCount.size(), 9u) << "every piece count from 2 to 10";
    double previousMean = 0;
    // The map runs from the smallest count up, so each mean is compared with that of the next
    // smaller count. An entry exists only once a level was added, so the division is never by
    // zero.
    for (const auto& [count, sums] : openCellsByPieceCount) {
        const double mean = static_cast<double>(sums.second) / sums.first;
        EXPECT_GT(mean, previousMean) << "figures grow with the piece count, at " << count << " pieces";
        previousMean = mean;
    }
    EXPECT_GE(withFixed, 100) << "the later levels carry fixed cells";
    EXPECT_GE(notRectangles, 300) << "most figures are more than rectangles";
}

// The fixed seed has to lead to the same levels again. A change to the shapes or the generator
// that alters any level fails here until the data file is written anew.
TEST_F(ShippedData, TheLevelFileIsReproducedByItsGenerator) {
    const auto set = levels::generateLevels(levels::spliceShapes(), levels::kLevelSeed, levels::kLevelCount);
    EXPECT_EQ(assetText("Splicedata.json"), levels::levelsJson(set));
}

namespace {
// Compares the cells in their listed order, so the caller has to write them as the catalogue does.
// An unknown shape gives -1, which the test rules out before using the number as an index.
int shapeId(const std::vector<levels::Shape>& all, levels::Shape s) {
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == s) return static_cast<int>(i);
    }
    return -1;
}
// '#' is an open cell, 'X' a fixed one and anything else lies outside. The width comes from the
// first row, so at least one row is needed and all should be equally long.
levels::Figure figure(std::vector<std::string> rows) {
    levels::Figure f{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
    for (const auto& r : rows) {
        std::vector<int> row;
        for (char ch : r) row.push_back(ch == '#' ? 1 : ch == 'X' ? 2 : 0);
        f.cells.push_back(row);
    }
    return f;
}
}  // namespace

TEST(SpliceSolver, CountsTilingsOnceWhateverTheOrderOfLikePieces) {
    const auto all = levels::spliceShapes();
    const int mono = shapeId(all, {{0, 0}});
    const int across = shapeId(all, {{0, 0}, {0, 1}});
    const int down = shapeId(all, {{0, 0}, {1, 0}});
    const int bar3 = shapeId(all, {{0, 0}, {0, 1}, {0, 2}});
    ASSERT_GE(mono, 0);
    ASSERT_GE(across, 0);
    ASSERT_GE(down, 0);
    ASSERT_GE(bar3, 0);

    // Swapping two like pieces is not a new tiling: two dominoes across fill a 2 by 2 square in
    // one way. A single and a bar of three fill a row of four in two ways, with the single at
    // either end, whichever piece is listed first.
    struct Case {
        std::vector<std::string> rows;
        std::vector<int> pieces;
        long long solutions;
    };
    const std::vector<Case> cases = {
        {{"##", "##"}, {across, across}, 1},
        {{"##", "##"}, {down, down}, 1},
        {{"##", "##"}, {across, down}, 0},
        {{"##", "##"}, {mono, mono, mono, mono}, 1},
        {{"####"}, {mono, bar3}, 2},
        {{"####"}, {bar3, mono}, 2},
        {{"#X#"}, {mono, mono}, 1},
        {{"#X#"}, {across}, 0},
        {{"###"}, {across}, 0},  // cell counts differ
        {{"## ", " ##"}, {across, across}, 1},
    };
    for (const auto& c : cases) {
        const auto f = figure(c.rows);
        // The limit of 10 is above the counts expected here, so it does not cut them short.
        const auto r = levels::solve(f, all, c.pieces, 10);
        EXPECT_EQ(r.solutions, c.solutions) << c.rows[0];
        if (r.solutions > 0) {
            // The solver's placements follow the order of the pieces passed in, so they can go
            // straight to the verifier.
            EXPECT_TRUE(levels::verifySolution(f, all, c.pieces, r.firstSolution, nullptr));
        }
    }
    // the cap stops the count
    EXPECT_EQ(levels::solve(figure({"######"}), all, {mono, mono, mono, mono, across}, 1).solutions, 1);
}

// Each bad solution breaks one rule, and the text in why has to name that rule. Placements are
// column first: {0, 1} puts the second domino on row 1, which completes the figure.
TEST(SpliceSolver, VerifyRejectsBrokenSolutions) {
    const auto all = levels::spliceShapes();
    const int across = shapeId(all, {{0, 0}, {0, 1}});
    const auto f = figure({"##X", "##X"});
    std::string why;
    EXPECT_TRUE(levels::verifySolution(f, all, {across, across}, {{0, 0}, {0, 1}}, &why));
    EXPECT_FALSE(levels::verifySolution(f, all, {across, across}, {{0, 0}, {0, 0}}, &why));
    EXPECT_NE(why.find("covered twice"), std::string::npos);
    // Column 1 of row 1 makes the domino reach the fixed cell in column 2.
    EXPECT_FALSE(levels::verifySolution(f, all, {across, across}, {{0, 0}, {1, 1}}, &why));
    EXPECT_NE(why.find("not open"), std::string::npos);
    // Row 2 lies below the two-row figure, so the domino is outside the grid.
    EXPECT_FALSE(levels::verifySolution(f, all, {across, across}, {{0, 0}, {0, 2}}, &why));
    EXPECT_NE(why.find("leaves the figure"), std::string::npos);
    EXPECT_FALSE(levels::verifySolution(f, all, {across}, {{0, 0}}, &why));
    EXPECT_NE(why.find("uncovered"), std::string::npos);
    // Two pieces with a single placement must fail too; the wording is left open here.
    EXPECT_FALSE(levels::verifySolution(f, all, {across, across}, {{0, 0}}, &why));
}
