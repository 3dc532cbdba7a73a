/*
 * Reads a text atlas into pages and regions and looks regions up by name. parse goes through the
 * text line by line: a line without a colon opens a page or a region, and a line with one sets a
 * property of whatever is open. A blank line closes the block, so the next name is a page again.
 */
#include "engine/render/spine/TextureAtlas.h"

#include <cstdlib>
#include <sstream>
#include "engine/Log.h"

namespace engine::spine {

namespace {

// Strips both ends and keeps inner blanks. Including \r makes files with Windows line ends read
// the same.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// "a, b, c" -> up to 4 integers; returns how many were read.
int ints(const std::string& value, int* out) {
    int n = 0;
    std::stringstream ss(value);
    std::string part;
    while (n < 4 && std::getline(ss, part, ',')) {
        part = trim(part);
        char* end = nullptr;
        long v = std::strtol(part.c_str(), &end, 10);
        // Stops at the first part that does not start with a number: "10, x, 3" reads one.
        if (end == part.c_str()) break;
        out[n++] = static_cast<int>(v);
    }
    return n;
}

}  // namespace

// Replaces the former content, so pointers from findRegion do not survive it. Returns false when a
// region name comes before a page or when no page is found.
bool TextureAtlas::parse(const std::string& text) {
    pages.clear();
    regions.clear();
    std::stringstream in(text);
    std::string raw;
    AtlasRegion* region = nullptr;
    AtlasPage* page = nullptr;
    bool expectPage = true;  // the first name, and the first after a blank line, is a page
    while (std::getline(in, raw)) {
        const std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            region = nullptr;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (expectPage) {
                pages.push_back({line, 0, 0});
                page = &pages.back();
                region = nullptr;
                expectPage = false;
            } else {
                if (!page) return false;
                regions.push_back({});
                // Taken anew after each push_back, because a growing vector moves its elements.
                region = &regions.back();
                region->name = line;
                region->page = static_cast<int>(pages.size()) - 1;
            }
            continue;
        }
        const std::string key = trim(line.substr(0, colon));
        const std::string value = trim(line.substr(colon + 1));
        int v[4] = {0, 0, 0, 0};
        // Between a page name and its first region the keys describe the page; just its size is
        // kept.
        if (!region) {
            if (page && key == "size" && ints(value, v) == 2) {
                page->width = v[0];
                page->height = v[1];
            }
            expectPage = false;
            continue;
        }
        // A key that is unknown or has too few numbers matches no branch and leaves the region as
        // it is.
        if (key == "rotate") {
            region->rotate = value == "true" || value == "90";
        } else if (key == "xy" && ints(value, v) == 2) {
            region->x = v[0];
            region->y = v[1];
        } else if (key == "size" && ints(value, v) == 2) {
            region->width = v[0];
            region->height = v[1];
        } else if (key == "orig" && ints(value, v) == 2) {
            region->originalWidth = v[0];
            region->originalHeight = v[1];
        } else if (key == "offset" && ints(value, v) == 2) {
            region->offsetX = v[0];
            region->offsetY = v[1];
        } else if (key == "bounds" && ints(value, v) == 4) {
            // xy and size in one line: "2, 4, 30, 40" is a 30 by 40 region at (2, 4).
            region->x = v[0];
            region->y = v[1];
            region->width = v[2];
            region->height = v[3];
        } else if (key == "offsets" && ints(value, v) == 4) {
            region->offsetX = v[0];
            region->offsetY = v[1];
            region->originalWidth = v[2];
            region->originalHeight = v[3];
        }
    }
    for (AtlasRegion& r : regions) {
        // A region without an original size counts as untrimmed. Done after the loop, since the
        // size key may come at any point in the region.
        if (r.originalWidth == 0) r.originalWidth = r.width;
        if (r.originalHeight == 0) r.originalHeight = r.height;
    }
    if (pages.empty()) {
        log("atlas: no pages");
        return false;
    }
    return true;
}

// Scans from the front, so the first of two equal names wins; null when there is none.
const AtlasRegion* TextureAtlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& r : regions) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

}  // namespace engine::spine
