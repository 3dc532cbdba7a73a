#pragma once
// An image ready to draw. The pixels are decoded at once (so sizes are known without a GL
// context, as in logic tests) and sent to GL on first use; they are kept, so a later context
// (a new window, the next test) can upload them again.

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/render/CoverMesh.h"
#include "engine/render/Image.h"

namespace engine {

class Texture2D : public Ref {
public:
    // From decoded pixels; nullptr when the image is empty.
    static Texture2D* createWithImage(Image image);
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // The GL name, uploading the pixels first if needed; 0 without a current GL context.
    unsigned int getName();
    // Replaces the pixels of a rectangle at (x, y) (from the top-left) with `part`, on the GPU
    // too when it is there already; what lies outside the texture is cut off.
    void updatePixels(int x, int y, const Image& part);
    // Linear filtering (the default) or nearest.
    void setAntiAliasTexParameters(bool linear);
    // Non-premultiplied: the renderer blends with SRC_ALPHA.
    bool hasPremultipliedAlpha() const { return false; }
    // Every pixel fully opaque: a quad of it hides what is below.
    bool isOpaque() const { return opaque_; }
    // Whether a live GL name belongs to an opaque texture (the renderer sees only names).
    static bool isOpaqueName(unsigned int name);
    // Whether a live GL name belongs to a texture of white, opaque pixels only.
    static bool isWhiteName(unsigned int name);
    // Rectangles of the texture where every pixel is opaque, in texture coordinates (v from the
    // top), for the renderer to drop what such a part of a quad hides. A picture of its own
    // finds its largest one as it is made; a sheet is told one for each of its pictures.
    struct OpaqueArea {
        float u0, v0, u1, v1;
    };
    void addOpaqueArea(int x, int y, int width, int height);
    // Finds the largest opaque area within a part of the kept pixels (a frame of a sheet).
    void findOpaqueArea(int x, int y, int width, int height);
    const std::vector<OpaqueArea>& opaqueAreas() const { return opaqueAreas_; }
    // Those of a live GL name; nullptr when it has none.
    static const std::vector<OpaqueArea>* opaqueAreasOfName(unsigned int name);
    // Square tiles of the texture (rows from the top) whose pixels cannot show: all zero alpha,
    // a pixel around them too. Found as the texture is made and kept up to date with its pixels.
    struct ClearTiles {
        int tileSize = 0, columns = 0, rows = 0;
        int pixelsWide = 0, pixelsHigh = 0;
        std::vector<uint8_t> clear;  // row by row, 1 for a clear tile
        bool isClear(int column, int row) const {
            return clear[static_cast<size_t>(row) * static_cast<size_t>(columns) +
                         static_cast<size_t>(column)] != 0;
        }
    };
    // Those of a live GL name; nullptr when it has no clear tile.
    static const ClearTiles* clearTilesOfName(unsigned int name);
    // A few triangles over what can show of a rectangle of the pixels (texels from the top-left)
    // of a live GL name, kept until those pixels change: nullptr before it is made; empty where
    // the rectangle is outside the texture or its outline too complex for a mesh.
    static const std::optional<CoverMesh>* knownCoverMeshOfName(unsigned int name, int x, int y, int width,
                                                                int height);
    // Makes it (a few milliseconds for a large picture); nullptr for a name of no live texture.
    static const std::optional<CoverMesh>* makeCoverMeshOfName(unsigned int name, int x, int y, int width,
                                                               int height);
    // Where it came from (a full path, or a made-up key for generated textures).
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }

    // The views report their context's life: textures upload into the newest live context, and
    // GL names from a lost one are never reused. onContextCreated() returns the context's id.
    static unsigned int onContextCreated();
    static void onContextLost(unsigned int contextId);
    // The live context's id; 0 while there is none.
    static unsigned int currentContextId();

private:
    Texture2D() = default;
    Image pending_;
    int width_ = 0, height_ = 0;
    unsigned int name_ = 0;
    unsigned int generation_ = 0;
    bool linear_ = true;
    bool opaque_ = false;
    bool white_ = false;
    std::vector<OpaqueArea> opaqueAreas_;
    ClearTiles clearTiles_;
    struct CoverMeshOf {
        int x, y, width, height;
        std::optional<CoverMesh> mesh;
    };
    mutable std::vector<CoverMeshOf> coverMeshes_;
    bool anyClearTile_ = false;
    std::string path_;
};

}  // namespace engine
