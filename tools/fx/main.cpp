// fx: writes the particle emitters and the skeletons (with their atlases) of the game.
//   fx [OUT_DIR] [--font FONT.ttf]
#include <cstdio>

#include "../ToolArgs.h"
#include "fx.h"

int main(int argc, char** argv) {
    const ToolArgs args(argc, argv);
    const std::string& out = args.out;
    const std::string& font = args.font;
    fx::Out o(out, font);
    if (!o.fonts.ok()) {
        std::fprintf(stderr, "fx: cannot open font %s\n", font.c_str());
        return 1;
    }
    fx::makeParticles(o);
    fx::makeSkeletons(o);
    std::printf("fx: particles and skeletons written to %s\n", out.c_str());
    return o.failures ? 1 : 0;
}
