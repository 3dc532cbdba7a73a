/*
 * Builds two shape tables and turns either into JSON text. One table is drawn by hand as small
 * text pictures, the other is grown cell by cell from a single square. In both, a shape lists its
 * reference cell (0, 0) first and the remaining cells as offsets from it. A shape's position in
 * its vector is the id written to the JSON, so changing the order renumbers shapes for whoever
 * stores those ids.
 */
#include "Shapes.h"

#include <algorithm>
#include <set>

namespace levels {
namespace {

// Rows of a picture, '#' a cell, '@' the reference cell.
Shape fromPicture(std::initializer_list<const char*> rows) {
    // Two passes are needed because cells can come before '@' in reading order. For {" #", "@#"}
    // the reference is (1, 0), and the result is (0, 0), (-1, 1), (0, 1).
    Shape cells;
    Cell ref;
    int r = 0;
    for (const char* line : rows) {
        for (int c = 0; line[c] != '\0'; ++c) {
            if (line[c] == '@') {
                ref = {r, c};
            }
            if (line[c] == '#' || line[c] == '@') {
                cells.push_back({r, c});
            }
        }
        ++r;
    }
    Shape shape{{0, 0}};
    for (const Cell& c : cells) {
        if (!(c == ref)) {
            shape.push_back({c.row - ref.row, c.col - ref.col});
        }
    }
    return shape;
}

// Gives equal figures equal vectors, which is what lets a std::set drop duplicates. Sorting by
// row, then column, puts the top row's leftmost cell first, and subtracting it keeps the order:
// {(0, 0), (-1, 0)} becomes {(0, 0), (1, 0)}. The shape must not be empty.
Shape normalised(Shape s) {
    std::sort(s.begin(), s.end());
    const Cell first = s.front();
    for (Cell& c : s) {
        c = {c.row - first.row, c.col - first.col};
    }
    return s;
}

std::string cellsJson(int id, const Shape& s, bool yUp) {
    std::string out = "[" + std::to_string(id) + "," + std::to_string(s.size());
    // Column goes out before row, the reverse of Cell. With yUp the row is negated, so main shape
    // 2, a vertical pair, becomes [2,2,0,0,0,-1].
    for (const Cell& c : s) {
        out += "," + std::to_string(c.col) + "," + std::to_string(yUp ? -c.row : c.row);
    }
    return out + "]";
}

// The first entry holds only the shape count; the shapes follow, one per line.
std::string tableJson(const std::vector<Shape>& shapes, bool yUp) {
    std::string out = "[[" + std::to_string(shapes.size()) + "]";
    for (size_t i = 0; i < shapes.size(); ++i) {
        out += ",\n" + cellsJson(static_cast<int>(i), shapes[i], yUp);
    }
    return out + "\n]\n";
}

}  // namespace

std::vector<Shape> mainShapes() {
    return {
        /* 0 single cell, the fallback of a deal */ fromPicture({"@"}),
        /* 1 */ fromPicture({"@#"}),
        /* 2 */ fromPicture({"@", "#"}),
        /* 3 */ fromPicture({"@##"}),
        /* 4 */ fromPicture({"@", "#", "#"}),
        // 5: the step-1 tutorial piece; one quarter turn makes it fit the gap (4,4),(5,4),(5,5)
        /* 5 */ fromPicture({" #", "@#"}),
        /* 6 */ fromPicture({"@#", "# "}),
        /* 7 */ fromPicture({"@#", " #"}),
        /* 8 */ fromPicture({"@ ", "##"}),
        /* 9  L */ fromPicture({"@ ", "# ", "##"}),
        /* 10 L */ fromPicture({"@##", "#  "}),
        /* 11 L */ fromPicture({"@#", " #", " #"}),
        /* 12 L */ fromPicture({"  @", "###"}),
        /* 13 J */ fromPicture({" @", " #", "##"}),
        /* 14 J */ fromPicture({"@  ", "###"}),
        /* 15 J */ fromPicture({"@#", "# ", "# "}),
        /* 16 J */ fromPicture({"@##", "  #"}),
        // 17: the step-0 tutorial piece, reference at the bottom left so it drops on (5, 4)
        /* 17 */ fromPicture({"##", "@#"}),
        /* 18 */ fromPicture({"@##", "###", "###"}),
        /* 19 */ fromPicture({"@###"}),
        /* 20 */ fromPicture({"@", "#", "#", "#"}),
        /* 21 */ fromPicture({"@####"}),
        /* 22 */ fromPicture({"@", "#", "#", "#", "#"}),
        /* 23 big corner */ fromPicture({"@##", "#  ", "#  "}),
        /* 24 big corner */ fromPicture({"@##", "  #", "  #"}),
        /* 25 big corner */ fromPicture({"@  ", "#  ", "###"}),
        /* 26 T */ fromPicture({"@##", " # "}),
        /* 27 T */ fromPicture({" @ ", "###"}),
        /* 28 T */ fromPicture({"@ ", "##", "# "}),
        /* 29 T */ fromPicture({" @", "##", " #"}),
        /* 30 S */ fromPicture({" @#", "## "}),
        /* 31 Z */ fromPicture({"@# ", " ##"}),
        /* 32 S */ fromPicture({"@ ", "##", " #"}),
        /* 33 Z */ fromPicture({" @", "##", "# "}),
        // 34..37: the special shapes, dealt only at high scores or by remote switch
        /* 34 plus */ fromPicture({" @ ", "###", " # "}),
        /* 35 U */ fromPicture({"@ #", "###"}),
        /* 36 2x3 block */ fromPicture({"@##", "###"}),
        /* 37 long T */ fromPicture({"@##", " # ", " # "}),
        /* 38 big corner */ fromPicture({"  @", "  #", "###"}),
    };
}

// Each size is grown from the one below by trying the four neighbours of every cell. Removing a
// suitable cell from a connected shape leaves a smaller connected one, so none is missed. The
// sizes give 1, 2, 6, 19 and 63 shapes, 91 in total.
std::vector<Shape> spliceShapes() {
    // Slot 0 stays empty so that the index equals the cell count.
    std::vector<std::set<Shape>> bySize(6);
    bySize[1].insert(Shape{{0, 0}});
    for (int n = 2; n <= 5; ++n) {
        for (const Shape& s : bySize[n - 1]) {
            for (const Cell& c : s) {
                const Cell next[4] = {
                    {c.row - 1, c.col}, {c.row + 1, c.col}, {c.row, c.col - 1}, {c.row, c.col + 1}};
                for (const Cell& d : next) {
                    if (std::find(s.begin(), s.end(), d) != s.end()) {
                        continue;
                    }
                    Shape grown = s;
                    grown.push_back(d);
                    bySize[n].insert(normalised(grown));
                }
            }
        }
    }
    // Sets iterate in sorted order, so ids are the same on every run: 0 is the single cell, 1 the
    // horizontal pair, 2 the vertical pair.
    std::vector<Shape> all;
    for (int n = 1; n <= 5; ++n) {
        all.insert(all.end(), bySize[n].begin(), bySize[n].end());
    }
    return all;
}

std::string mainShapesJson(const std::vector<Shape>& shapes) {
    return tableJson(shapes, true);
}

std::string spliceShapesJson(const std::vector<Shape>& shapes) {
    return tableJson(shapes, false);
}

}  // namespace levels
