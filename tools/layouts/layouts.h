#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "json.h"

namespace lay {

struct Out {
    std::string root;
    int failures = 0;
    void write(const std::string& name, const J& file) {
        std::filesystem::path p = std::filesystem::path(root) / "res" / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream f(p, std::ios::binary);
        f << file.dump();
        if (!f) ++failures;
    }
};

// Stretch to the parent, for nodes anchored at their middle.
inline N& fillCentred(N& n) {
    return n.layout({{"widthPercent", 1}, {"heightPercent", 1}, {"xPercent", 0.5}, {"yPercent", 0.5}});
}
// Stretch to the parent, for nodes anchored at their lower-left corner (Node, Panel).
inline N& fillCorner(N& n) {
    return n.layout({{"widthPercent", 1}, {"heightPercent", 1}, {"left", 0}, {"bottom", 0}});
}

// A dialog title: ribbon with a word on it.
inline void ribbon(N& parent, const std::string& word, double x, double y) {
    parent.add(image("ribbon", "enginegame/ui/ribbon.png", x, y));
    parent.add(image("title", word, x, y + 10));
}

void makeCells(Out& o);
void makeMain(Out& o);
void makeSplice(Out& o);
void makeScreens(Out& o);
void makeDialogs(Out& o);

}  // namespace lay
