// fx: particles and skeletal animations.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "../common/raster.h"
#include "../common/text.h"

namespace fx {

// Carries the output root, the font cache and a failure count through the generators. Both writers
// go through path, which creates missing parent directories, and they count a failed write instead
// of stopping, so one bad file does not prevent the rest; the caller checks failures at the end.
struct Out {
    std::string root;
    raster::Fonts fonts;
    int failures = 0;

    Out(std::string r, std::string font) : root(std::move(r)), fonts(std::move(font)) {}
    std::filesystem::path path(const std::string& rel) {
        std::filesystem::path p = std::filesystem::path(root) / rel;
        std::filesystem::create_directories(p.parent_path());
        return p;
    }
    void png(const std::string& rel, const raster::Image& img) {
        if (!raster::writePng(path(rel).string(), img)) ++failures;
    }
    void text(const std::string& rel, const std::string& body) {
        std::ofstream f(path(rel), std::ios::binary);
        f << body;
        if (!f) ++failures;
    }
};

void makeParticles(Out& o);
void makeSkeletons(Out& o);

}  // namespace fx
