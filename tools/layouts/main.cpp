// layouts: writes every layout file of the game into OUT_DIR/res (found through the "res"
// search path).   layouts [OUT_DIR]
// Also previews one layout without the engine: layouts --preview NAME.csb OUT.png [W H] [--demo]
// and draws layouts with the engine headless: layouts --shot OUT_DIR [W H] NAME.csb[:praise]...
// or the game's own main puzzle scene: layouts --game OUT.png [W H] [main|tutorial|tutorial2|8x8]
#include <cstdio>

#include "layouts.h"

namespace lay {
int preview(int argc, char** argv, const std::string& assets);
int shot(int argc, char** argv);
int gameShot(int argc, char** argv);
}  // namespace lay

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--preview")
        return lay::preview(argc, argv, POLYBLOCK_ASSETS_DIR);
    if (argc > 1 && std::string(argv[1]) == "--shot") return lay::shot(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--game") return lay::gameShot(argc, argv);
    lay::Out o{argc > 1 ? argv[1] : POLYBLOCK_ASSETS_DIR};
    lay::makeCells(o);
    lay::makeMain(o);
    lay::makeSplice(o);
    lay::makeScreens(o);
    lay::makeDialogs(o);
    std::printf("layouts: written to %s/res\n", o.root.c_str());
    return o.failures ? 1 : 0;
}
