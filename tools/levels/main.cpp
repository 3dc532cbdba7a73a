// Writes the game data files: the two shape catalogues and the 400 splice levels.
//   levels [OUT_DIR]          (default: the source tree's assets/data)
//   levels --check [FILE]     solves every level of a level file and reports its solutions
// The level set is generated once and committed; its seed is fixed so a re-run reproduces it.

#include <rapidjson/document.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Generator.h"
#include "Shapes.h"

namespace {
// The result is tested only after close, because closing flushes the buffer and a full disk may
// not show up earlier. Callers get false and can go on with the other files.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "levels: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("levels: wrote %s\n", path.c_str());
    return true;
}
}  // namespace

// Every level solvable, its stored solution exact, and the number of solutions (up to 10).
int check(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.IsArray()) {
        std::fprintf(stderr, "levels: %s is not a level file\n", path.c_str());
        return 1;
    }
    const auto shapes = levels::spliceShapes();
    // Splits on one separator and reads each part with atoi, so "3_0_12" gives 3, 0, 12, and a
    // part that is not a number becomes 0. An empty string gives an empty list.
    auto ints = [](const std::string& s, char sep) {
        std::vector<int> out;
        std::stringstream ss(s);
        std::string piece;
        while (std::getline(ss, piece, sep)) out.push_back(std::atoi(piece.c_str()));
        return out;
    };
    int bad = 0, unique = 0;
    for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
        const auto& l = doc[i];
        levels::Figure f{l["Width_"].GetInt(), l["Height_"].GetInt(), {}};
        f.cells.assign(f.height, std::vector<int>(f.width, 0));
        for (int x = 0; x < f.width; ++x) {
            // The file stores the grid column first while Figure wants rows first, so the indices
            // swap here: DataArray_[2][0] lands in cells[0][2].
            for (int y = 0; y < f.height; ++y) f.cells[y][x] = l["DataArray_"][x][y].GetInt();
        }
        const auto pieces = ints(l["SelectModes_"].GetString(), '_');
        std::vector<levels::Placement> stored;
        std::stringstream ss(l["SelectBlockStartXY"].GetString());
        std::string entry;
        while (std::getline(ss, entry, '_')) {
            const auto xy = ints(entry, ',');
            // A missing coordinate becomes -1, which is no column or row of the figure, and the
            // short entry still takes its place, so later placements stay matched to their pieces.
            stored.push_back({xy.size() > 0 ? xy[0] : -1, xy.size() > 1 ? xy[1] : -1});
        }
        std::string why;
        const bool ok = levels::verifySolution(f, shapes, pieces, stored, &why);
        // The search runs even when the stored solution fails, so the report tells a wrong stored
        // solution apart from a level with none. The limit of 10 caps the count, hence "at least"
        // below when it is reached.
        const auto r = levels::solve(f, shapes, pieces, 10);
        unique += r.solutions == 1;
        if (!ok || r.solutions == 0) ++bad;
        std::printf("level %u: %zu pieces, %s%lld solution%s%s%s\n", i + 1, pieces.size(),
                    r.solutions >= 10 ? "at least " : "", r.solutions, r.solutions == 1 ? "" : "s",
                    ok ? "" : ", stored solution wrong: ", ok ? "" : why.c_str());
    }
    std::printf("levels: %u levels, %d with a single solution, %d broken\n", doc.Size(), unique, bad);
    return bad == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--check") {
        return check(argc > 2 ? argv[2] : std::string(POLYBLOCK_ASSETS_DIR) + "/data/Splicedata.json");
    }
    const std::string dir = argc > 1 ? argv[1] : std::string(POLYBLOCK_ASSETS_DIR) + "/data";
    const auto main = levels::mainShapes();
    const auto splice = levels::spliceShapes();
    bool ok = writeFile(dir + "/ModesRowCol.json", levels::mainShapesJson(main));
    // The write comes before `&& ok`; the other way round, an earlier failure would skip it
    // through short-circuiting.
    ok = writeFile(dir + "/SpliceRowCol.json", levels::spliceShapesJson(splice)) && ok;
    const auto set = levels::generateLevels(splice, levels::kLevelSeed, levels::kLevelCount);
    int unique = 0;
    for (size_t i = 0; i < set.size(); ++i) {
        unique += set[i].solutionCount == 1;
        // An empty piece list marks a level that could not be generated. The loop goes on so that
        // each such level is named, and the exit code becomes 1.
        if (set[i].pieces.empty()) {
            std::fprintf(stderr, "levels: level %zu could not be generated\n", i + 1);
            ok = false;
        }
    }
    std::printf("levels: %zu levels, %d with a single solution\n", set.size(), unique);
    ok = writeFile(dir + "/Splicedata.json", levels::levelsJson(set)) && ok;
    return ok ? 0 : 1;
}
