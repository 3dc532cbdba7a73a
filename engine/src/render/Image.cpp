/*
 * Converts between image files and plain RGBA pixels, four bytes each, top row first and without
 * row padding. Both loaders decode through SDL_image and share one conversion step that fills the
 * Image. writePng() goes the other way with libpng, and every function reports failure by
 * returning false.
 */
#include "engine/render/Image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <png.h>

#include <cstring>
#include "engine/Log.h"

namespace engine {

namespace {

// Takes ownership of the loaded surface and frees it whether or not the conversion works. A null
// surface, meaning the decoder failed, returns false and leaves out unchanged.
bool fromSurface(SDL_Surface* loaded, Image& out) {
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch can be larger than width * 4, while out.pixels
    // has no padding.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&out.pixels[static_cast<size_t>(y) * rgba->w * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

bool Image::loadFile(const std::string& path) {
    if (!fromSurface(IMG_Load(path.c_str()), *this)) {
        log("image: cannot load %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

bool Image::loadMemory(const void* data, size_t size) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The argument 1 makes IMG_Load_RW() close rw itself, on failure too, so it must not be closed
    // again here.
    if (!rw || !fromSurface(IMG_Load_RW(rw, 1), *this)) {
        log("image: cannot decode %zu bytes: %s", size, IMG_GetError());
        return false;
    }
    return true;
}

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // The buffer must cover the full picture, as the row loop below does no checks: 2 by 2 pixels
    // need at least 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        log("png: cannot open %s for writing", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    // libpng reports errors by jumping back to this point, so a failure in any call below ends
    // here, where the structures and the file are released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * width * 4]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may only show up here, and it counts as a
    // failed write.
    const bool ok = std::fclose(file) == 0;
    return ok;
}

}  // namespace engine
