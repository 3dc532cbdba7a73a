// fx: writes the particle emitters and the skeletons (with their atlases) of the game.
//   fx [OUT_DIR] [--font FONT.ttf]
#include <cstdio>

#include "fx.h"

int main(int argc, char** argv) {
  std::string out = POLYBLOCK_ASSETS_DIR;
  std::string font = std::string(POLYBLOCK_ASSETS_DIR) + "/fonts/DejaVuSans-Bold.ttf";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--font" && i + 1 < argc)
      font = argv[++i];
    else
      out = a;
  }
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
