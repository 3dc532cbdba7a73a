#pragma once
// Packs separate pictures into shared sheets as the game starts, so that sprites of different
// pictures use one texture and go out in one draw call. Every picture becomes a sprite frame
// named as the picture was (its file name), which is what layouts and sprites look up first;
// what asks for the picture by name then draws from the sheet, looking the same: each picture
// is padded with copies of its edge pixels, so filtering at its border samples what clamping
// its own texture did (or with clear pixels, for one that came from an artist's sheet).

#include <string>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SheetPacker {
public:
    explicit SheetPacker(int pageSize = 2048) : pageSize_(pageSize) {}

    // Keeps a decoded picture for the next pack; pictures added together are laid out together
    // (one screen's pictures on one sheet, as far as they fit). False when it cannot fit a page.
    bool add(const std::string& name, Image image);
    // The same for a picture that used to be drawn from an artist's sheet, where clear pixels
    // surround it: its border stays clear here too, so that it filters at its edge as it did.
    bool addWithClearBorder(const std::string& name, Image image);
    // Starts a new group: the groups are laid out in order, so pictures drawn together, added
    // in one group or in groups one after the other, share a sheet as far as they fit.
    void endGroup();
    // Lays the pictures out onto sheets and registers their sprite frames, all at once.
    void pack();
    // The same in steps: the layout, then each sheet (its texture and frames), then sending a
    // sheet to GL before its first use. A page past the last is nothing to do.
    void layOut();
    void makeSheet(int page);
    void uploadSheet(int page);

    const std::vector<RefPtr<Texture2D>>& sheets() const { return sheets_; }

private:
    struct Piece {
        std::string name;
        Image image;
        int group;
        int page = 0, x = 0, y = 0;
        int opaqueX = 0, opaqueY = 0, opaqueW = 0, opaqueH = 0;  // its largest opaque area, if any
        bool clearBorder = false;
    };
    static constexpr int kPad = 2;
    int pageSize_;
    int group_ = 0;
    std::vector<Piece> pieces_;
    std::vector<RefPtr<Texture2D>> sheets_;
};

}  // namespace engine
