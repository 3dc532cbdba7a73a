// Writes the game data files: the two shape catalogues and the 400 splice levels.
//   levels [OUT_DIR]          (default: the source tree's assets/data)
// The level set is generated once and committed; its seed is fixed so a re-run reproduces it.

#include <cstdio>
#include <fstream>
#include <string>

#include "Generator.h"
#include "Shapes.h"

namespace {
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

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : std::string(POLYBLOCK_ASSETS_DIR) + "/data";
    const auto main = levels::mainShapes();
    const auto splice = levels::spliceShapes();
    bool ok = writeFile(dir + "/ModesRowCol.json", levels::mainShapesJson(main));
    ok = writeFile(dir + "/SpliceRowCol.json", levels::spliceShapesJson(splice)) && ok;
    const auto set = levels::generateLevels(splice, levels::kLevelSeed, levels::kLevelCount);
    int unique = 0;
    for (size_t i = 0; i < set.size(); ++i) {
        unique += set[i].solutionCount == 1;
        if (set[i].pieces.empty()) {
            std::fprintf(stderr, "levels: level %zu could not be generated\n", i + 1);
            ok = false;
        }
    }
    std::printf("levels: %zu levels, %d with a single solution\n", set.size(), unique);
    ok = writeFile(dir + "/Splicedata.json", levels::levelsJson(set)) && ok;
    return ok ? 0 : 1;
}
