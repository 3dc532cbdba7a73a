#pragma once
// What a posed skeleton draws: per slot, in draw order, triangles in skeleton space with their
// place on the atlas region, coloured, and cut by any clipping attachment in force. Plain data,
// so it is testable without a renderer.

#include <string>
#include <vector>

#include "engine/render/spine/SkeletonPose.h"
#include "engine/render/spine/TextureAtlas.h"

namespace engine::spine {

struct SlotMesh {
    int slot = 0;
    const AtlasRegion* region = nullptr;
    std::vector<float> xy;  // skeleton space, x y per vertex
    // Place on the region's packed pixels: 0..1 from its bottom-left corner, as drawn upright.
    std::vector<float> uv;
    std::vector<unsigned short> triangles;
    float color[4] = {1, 1, 1, 1};
    SlotBlend blend = SlotBlend::kNormal;
};

// The atlas region an attachment shows now: its sequence frame, else its path.
std::string regionName(const Attachment& attachment, const SlotPose& slot);
// Skeleton-space vertices of a region's corners (bottom-left, bottom-right, top-left,
// top-right; the original image's box, trimmed by the region) or of a vertex attachment.
void regionVertices(const SkeletonPose& pose, int slot, const Attachment& a, const AtlasRegion& region, float out[8]);
void worldVertices(const SkeletonPose& pose, int slot, const Attachment& a, std::vector<float>& out);
// Whether the slot's attachment is drawn: a region or mesh found on the atlas, on an active
// bone, not fully transparent.
bool slotDrawn(const SkeletonPose& pose, const TextureAtlas& atlas, int slot);
// Everything drawn, back to front.
std::vector<SlotMesh> buildDrawList(const SkeletonPose& pose, const TextureAtlas& atlas);

// A simple polygon (x y pairs, either winding) cut into triangles (index triples).
std::vector<unsigned short> triangulate(const std::vector<float>& polygon);

}  // namespace engine::spine
