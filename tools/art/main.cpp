// art: draws every picture of the game into an asset root.
//   art [OUT_DIR] [--font FONT.ttf]
// Output is deterministic: running it twice gives identical files.
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <filesystem>

#include "../ToolArgs.h"
#include "ctx.h"

namespace art {

// The image goes into made even when the write fails, so later steps can still look it up by its
// relative path. The failure is only counted, and main turns the count into the exit code.
void Ctx::save(const std::string& rel, const Image& img) {
    std::filesystem::path p = std::filesystem::path(root) / rel;
    std::filesystem::create_directories(p.parent_path());
    if (!writePng(p.string(), img)) {
        std::fprintf(stderr, "art: cannot write %s\n", p.c_str());
        ++failures;
    }
    made[rel] = img;
}

void Ctx::saveJpg(const std::string& rel, const Image& img, int quality) {
    std::filesystem::path p = std::filesystem::path(root) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::vector<uint8_t> px = img.rgba8();
    // Flatten onto black: JPEG has no alpha.
    for (size_t i = 0; i < px.size(); i += 4) {
        // Scaling by alpha equals blending over black: a channel of 200 at alpha 128 becomes 200 *
        // 128 / 255 = 100.
        for (int c = 0; c < 3; ++c) px[i + c] = uint8_t(px[i + c] * px[i + 3] / 255);
        px[i + 3] = 255;
    }
    // The surface borrows the memory of px instead of copying it, so px must stay alive and
    // unresized until the surface is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), img.width(), img.height(), 32,
                                                        img.width() * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s || IMG_SaveJPG(s, p.c_str(), quality) != 0) {
        std::fprintf(stderr, "art: cannot write %s\n", p.c_str());
        ++failures;
    }
    if (s) SDL_FreeSurface(s);
    made[rel] = img;
}

}  // namespace art

int main(int argc, char** argv) {
    const ToolArgs args(argc, argv);
    const std::string& out = args.out;
    const std::string& font = args.font;
    art::Ctx c(out, font);
    if (!c.fonts.ok()) {
        std::fprintf(stderr, "art: cannot open font %s\n", font.c_str());
        return 1;
    }
    // The sheets come last because writeSheet fetches finished pictures from c.made with at(),
    // which throws for a name not saved yet.
    art::makeJewels(c);
    art::makeSpliceTiles(c);
    art::makeUi(c);
    art::makeScreens(c);
    art::makeDigits(c);
    art::makeSheets(c);
    std::printf("art: %zu pictures written to %s\n", c.made.size(), out.c_str());
    return c.failures ? 1 : 0;
}
