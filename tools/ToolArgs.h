#pragma once
// The command line the picture generators share: [OUT_DIR] [--font FONT.ttf], defaulting to
// the source tree's assets and the shipped font.

#include <string>

struct ToolArgs {
    std::string out = POLYBLOCK_ASSETS_DIR;
    std::string font = std::string(POLYBLOCK_ASSETS_DIR) + "/fonts/DejaVuSans-Bold.ttf";

    ToolArgs(int argc, char** argv) {
        for (int i = 1; i < argc; ++i) {
            std::string a = argv[i];
            if (a == "--font" && i + 1 < argc)
                font = argv[++i];
            else
                out = a;
        }
    }
};
