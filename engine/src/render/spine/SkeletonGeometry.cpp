/*
 * Turns a posed skeleton into a list of textured triangle meshes, in draw order. buildDrawList
 * walks the pose's slots, asks slotDrawn which ones show, and takes positions from regionVertices
 * for quads or worldVertices for meshes. A clipping attachment sends its world polygon through
 * triangulate, and the resulting triangles cut the meshes of the following slots until the clip's
 * end slot has been handled. Positions come from the bones' world matrices, so the pose's world
 * transforms must be up to date before this runs.
 */
#include "engine/render/spine/SkeletonGeometry.h"

#include <cmath>

namespace engine::spine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Twice the signed area of triangle a, b, c: positive when c lies left of the line a to b, zero
// when the three are in line. (0,0), (1,0), (0,1) gives 1; swapping the last two gives -1.
float cross(float ax, float ay, float bx, float by, float cx, float cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

struct ClipVertex {
    float x, y, u, v;
};

// Sutherland-Hodgman: `poly` cut by the counter-clockwise triangle `tri` (6 numbers).
std::vector<ClipVertex> clipByTriangle(std::vector<ClipVertex> poly, const float* tri) {
    // Each edge cuts what the previous edge left over, so the loop can stop once nothing remains.
    for (int e = 0; e < 3 && !poly.empty(); ++e) {
        const float ax = tri[e * 2], ay = tri[e * 2 + 1];
        const float bx = tri[((e + 1) % 3) * 2], by = tri[((e + 1) % 3) * 2 + 1];
        std::vector<ClipVertex> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const ClipVertex& p = poly[i];
            const ClipVertex& q = poly[(i + 1) % poly.size()];
            const float sp = cross(ax, ay, bx, by, p.x, p.y), sq = cross(ax, ay, bx, by, q.x, q.y);
            // A point exactly on the edge counts as inside, so a mesh that just touches the clip
            // border keeps its corners.
            if (sp >= 0) out.push_back(p);
            if ((sp >= 0) != (sq >= 0)) {
                // The signs differ here, so the divisor cannot be zero. With sp = 3 and sq = -1, t
                // is 0.75: the crossing lies three quarters of the way to q. The UVs use the same
                // t, which keeps the texture in place on the cut mesh.
                const float t = sp / (sp - sq);
                out.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t});
            }
        }
        poly = std::move(out);
    }
    return poly;
}

// The mesh cut by the clip's triangles: every piece fan-triangulated.
void clip(SlotMesh& mesh, const std::vector<float>& clipTriangles) {
    // The copy carries over slot, region, blend and color; just the geometry is rebuilt.
    SlotMesh out = mesh;
    out.xy.clear(), out.uv.clear(), out.triangles.clear();
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        std::vector<ClipVertex> tri;
        for (size_t k = 0; k < 3; ++k) {
            const size_t i = mesh.triangles[t + k];
            tri.push_back({mesh.xy[i * 2], mesh.xy[i * 2 + 1], mesh.uv[i * 2], mesh.uv[i * 2 + 1]});
        }
        for (size_t c = 0; c + 5 < clipTriangles.size(); c += 6) {
            const std::vector<ClipVertex> piece = clipByTriangle(tri, &clipTriangles[c]);
            // Fewer than three corners enclose no area, and the fan below needs three.
            if (piece.size() < 3) continue;
            // Pieces share no vertices, so the indices of a piece start at the number of vertices
            // written before it.
            const auto base = static_cast<unsigned short>(out.xy.size() / 2);
            for (const ClipVertex& v : piece) {
                out.xy.push_back(v.x), out.xy.push_back(v.y);
                out.uv.push_back(v.u), out.uv.push_back(v.v);
            }
            // A triangle cut by a triangle is convex, so a fan from its first corner covers it.
            // Five corners give (0,1,2), (0,2,3) and (0,3,4), each shifted by base.
            for (size_t k = 1; k + 1 < piece.size(); ++k) {
                out.triangles.push_back(base);
                out.triangles.push_back(static_cast<unsigned short>(base + k));
                out.triangles.push_back(static_cast<unsigned short>(base + k + 1));
            }
        }
    }
    mesh = std::move(out);
}

}  // namespace

// Picks the atlas name for the frame a slot shows. Without a sequence it is the plain path. A
// negative sequenceIndex means no timeline has chosen a frame, so the setup frame is used. An
// index past the end is held at the last frame: with count 4, index 9 becomes 3.
std::string regionName(const Attachment& a, const SlotPose& slot) {
    if (a.sequence.count <= 0) return a.path;
    int index = slot.sequenceIndex < 0 ? a.sequence.setup : slot.sequenceIndex;
    if (index >= a.sequence.count) index = a.sequence.count - 1;
    return a.sequence.regionName(a.path, index);
}

// Writes the four world corners of a region quad in the order (x0,y0), (x1,y0), (x0,y1), (x1,y1),
// which buildDrawList's UVs and triangles rely on. The attachment's size spans the original image,
// while the quad covers just the packed part. With width 100, original width 50, offset 5, packed
// width 40 and scale 1, rsx is 2, so x runs from -40 to 40.
void regionVertices(const SkeletonPose& pose, int slot, const Attachment& a, const AtlasRegion& region, float out[8]) {
    const float ow = region.originalWidth > 0 ? static_cast<float>(region.originalWidth) : static_cast<float>(region.width);
    const float oh = region.originalHeight > 0 ? static_cast<float>(region.originalHeight) : static_cast<float>(region.height);
    // Atlas pixels to attachment units. A region without a size gets factor 0 instead of a
    // division by zero.
    const float rsx = ow > 0 ? a.width / ow * a.scaleX : 0, rsy = oh > 0 ? a.height / oh * a.scaleY : 0;
    const float x0 = -a.width / 2 * a.scaleX + region.offsetX * rsx;
    const float y0 = -a.height / 2 * a.scaleY + region.offsetY * rsy;
    const float x1 = x0 + region.width * rsx, y1 = y0 + region.height * rsy;
    const float r = a.rotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
    const float local[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    const BonePose& b = pose.bones[static_cast<size_t>(pose.data().slots[static_cast<size_t>(slot)].bone)];
    for (int i = 0; i < 4; ++i) {
        const float lx = local[i * 2], ly = local[i * 2 + 1];
        // The attachment's own rotation and offset come first, in bone space; the bone's matrix
        // then takes the point to the world.
        const float ax = a.x + cs * lx - sn * ly, ay = a.y + sn * lx + cs * ly;
        out[i * 2] = b.a * ax + b.b * ay + b.worldX;
        out[i * 2 + 1] = b.c * ax + b.d * ay + b.worldY;
    }
}

// Fills `out` with vertexCount world points as x, y pairs. Unweighted vertices follow the slot's
// bone; weighted ones blend several bones. Points the attachment has no data for stay at 0 from
// the assign.
void worldVertices(const SkeletonPose& pose, int slot, const Attachment& a, std::vector<float>& out) {
    const SlotPose& s = pose.slots[static_cast<size_t>(slot)];
    out.assign(static_cast<size_t>(a.vertexCount) * 2, 0);
    if (!a.weighted) {
        // For unweighted vertices the deform holds complete positions and replaces the setup ones.
        // A deform of another size does not fit this attachment and is ignored.
        const std::vector<float>& v = s.deform.size() == a.vertices.size() ? s.deform : a.vertices;
        const BonePose& b = pose.bones[static_cast<size_t>(pose.data().slots[static_cast<size_t>(slot)].bone)];
        for (size_t i = 0; i + 1 < v.size() && i + 1 < out.size(); i += 2) {
            out[i] = b.a * v[i] + b.b * v[i + 1] + b.worldX;
            out[i + 1] = b.c * v[i] + b.d * v[i + 1] + b.worldY;
        }
        return;
    }
    // Per vertex, the weighted sum of its position as seen by each of its bones.
    const bool deformed = s.deform.size() == a.vertices.size() / 3 * 2;
    size_t bi = 0, vi = 0, fi = 0;
    for (size_t n = 0; n < out.size() / 2 && bi < a.bones.size(); ++n) {
        // The bones list is a run per vertex: a count, then that many bone indices. {2, 0, 3, 1,
        // 5} blends bones 0 and 3 for the first vertex and uses bone 5 for the second.
        const int count = a.bones[bi++];
        float wx = 0, wy = 0;
        for (int k = 0; k < count && bi < a.bones.size() && vi + 2 < a.vertices.size(); ++k, vi += 3, fi += 2) {
            const size_t bone = static_cast<size_t>(a.bones[bi++]);
            // The loop header still advances vi and fi, so the remaining influences stay matched
            // to their data. A negative index turns into a huge size_t and is caught here too.
            if (bone >= pose.bones.size()) continue;
            const BonePose& b = pose.bones[bone];
            const float vx = a.vertices[vi] + (deformed ? s.deform[fi] : 0);
            const float vy = a.vertices[vi + 1] + (deformed ? s.deform[fi + 1] : 0);
            const float w = a.vertices[vi + 2];
            wx += (b.a * vx + b.b * vy + b.worldX) * w;
            wy += (b.c * vx + b.d * vy + b.worldY) * w;
        }
        out[n * 2] = wx, out[n * 2 + 1] = wy;
    }
}

// Tells whether a slot yields a mesh: it needs a region or mesh attachment, an active bone, a
// combined alpha above zero and a matching atlas region. Clipping attachments fail the type test,
// and a true result guarantees that attachment and region are not null.
bool slotDrawn(const SkeletonPose& pose, const TextureAtlas& atlas, int slot) {
    const SlotPose& s = pose.slots[static_cast<size_t>(slot)];
    const Attachment* a = s.attachment;
    if (!a || (a->type != AttachmentType::kRegion && a->type != AttachmentType::kMesh)) return false;
    if (!pose.bones[static_cast<size_t>(pose.data().slots[static_cast<size_t>(slot)].bone)].active) return false;
    if (s.color[3] * a->color[3] <= 0) return false;
    return atlas.findRegion(regionName(*a, s)) != nullptr;
}

// Cuts a simple polygon, given as x, y pairs, into triangles and returns indices into its points.
// Fewer than three points give an empty result.
std::vector<unsigned short> triangulate(const std::vector<float>& polygon) {
    std::vector<unsigned short> out;
    const size_t n = polygon.size() / 2;
    if (n < 3) return out;
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        // Shoelace sum, twice the signed area; its sign tells the winding.
        area += polygon[i * 2] * polygon[j * 2 + 1] - polygon[j * 2] * polygon[i * 2 + 1];
    }
    std::vector<unsigned short> left;
    // A clockwise polygon is walked backwards, so four points become 3, 2, 1, 0 and the tests
    // below can assume counter-clockwise order.
    for (size_t i = 0; i < n; ++i) left.push_back(static_cast<unsigned short>(area >= 0 ? i : n - 1 - i));
    auto px = [&](unsigned short i) { return polygon[i * 2u]; };
    auto py = [&](unsigned short i) { return polygon[i * 2u + 1]; };
    // Ear clipping on the counter-clockwise order; a degenerate rest is dropped.
    size_t guard = 0;
    while (left.size() > 3 && guard < n * n) {
        ++guard;
        bool cut = false;
        for (size_t i = 0; i < left.size(); ++i) {
            const unsigned short a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
            // A reflex or straight corner cannot be cut off as an ear.
            if (cross(px(a), py(a), px(b), py(b), px(c), py(c)) <= 0) continue;
            bool inside = false;
            for (unsigned short p : left) {
                if (p == a || p == b || p == c) continue;
                // A remaining point inside the candidate or on its border blocks it, because the
                // cut would run across the polygon.
                if (cross(px(a), py(a), px(b), py(b), px(p), py(p)) >= 0 && cross(px(b), py(b), px(c), py(c), px(p), py(p)) >= 0 &&
                    cross(px(c), py(c), px(a), py(a), px(p), py(p)) >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            // The ear's tip b leaves the outline while its neighbours stay. The square 0, 1, 2, 3
            // first loses corner 0 as triangle (3,0,1), and (1,2,3) remains for the end.
            out.push_back(a), out.push_back(b), out.push_back(c);
            left.erase(left.begin() + static_cast<long>(i));
            cut = true;
            break;
        }
        if (!cut) break;
    }
    if (left.size() == 3) out.insert(out.end(), left.begin(), left.end());
    return out;
}

std::vector<SlotMesh> buildDrawList(const SkeletonPose& pose, const TextureAtlas& atlas) {
    std::vector<SlotMesh> list;
    const SkeletonData& data = pose.data();
    std::vector<float> clipTriangles;  // counter-clockwise, 6 numbers each
    // Slot index at which the running clip stops, or -1 when no clip is running.
    int clipEnd = -1;
    std::vector<float> world;
    for (int slot : pose.drawOrder) {
        const SlotPose& s = pose.slots[static_cast<size_t>(slot)];
        const Attachment* a = s.attachment;
        const bool boneActive = pose.bones[static_cast<size_t>(data.slots[static_cast<size_t>(slot)].bone)].active;
        // One clip runs at a time: a second clipping attachment met before the first has ended
        // starts nothing and draws nothing.
        if (a && boneActive && a->type == AttachmentType::kClipping && clipEnd < 0) {
            worldVertices(pose, slot, *a, world);
            clipTriangles.clear();
            const std::vector<unsigned short> tris = triangulate(world);
            for (size_t t = 0; t + 2 < tris.size(); t += 3) {
                float tri[6];
                for (size_t k = 0; k < 3; ++k) tri[k * 2] = world[tris[t + k] * 2u], tri[k * 2 + 1] = world[tris[t + k] * 2u + 1];
                // triangulate takes its last three corners without a winding test. clipByTriangle
                // keeps what lies left of each edge, so a clockwise triangle would cut away the
                // whole mesh.
                if (cross(tri[0], tri[1], tri[2], tri[3], tri[4], tri[5]) < 0) {
                    std::swap(tri[2], tri[4]);
                    std::swap(tri[3], tri[5]);
                }
                clipTriangles.insert(clipTriangles.end(), tri, tri + 6);
            }
            clipEnd = a->endSlot >= 0 ? a->endSlot : slot;
            if (clipEnd == slot) clipEnd = -1, clipTriangles.clear();
            continue;
        }
        if (slotDrawn(pose, atlas, slot)) {
            SlotMesh m;
            m.slot = slot;
            m.region = atlas.findRegion(regionName(*a, s));
            m.blend = data.slots[static_cast<size_t>(slot)].blend;
            for (int c = 0; c < 4; ++c) m.color[c] = s.color[c] * a->color[c];
            if (a->type == AttachmentType::kRegion) {
                m.xy.resize(8);
                regionVertices(pose, slot, *a, *m.region, m.xy.data());
                // Matches the corner order of regionVertices. Here v is 0 at the y0 side and grows
                // with local y, which is why the mesh branch flips its v.
                m.uv = {0, 0, 1, 0, 0, 1, 1, 1};
                m.triangles = {0, 1, 2, 2, 1, 3};
            } else {
                worldVertices(pose, slot, *a, m.xy);
                // Mesh UVs cover the original image (v down); the packed pixels sit inside it.
                const AtlasRegion& r = *m.region;
                const float ow = r.originalWidth > 0 ? static_cast<float>(r.originalWidth) : static_cast<float>(r.width);
                const float oh = r.originalHeight > 0 ? static_cast<float>(r.originalHeight) : static_cast<float>(r.height);
                m.uv.resize(a->uvs.size());
                for (size_t i = 0; i + 1 < a->uvs.size(); i += 2) {
                    // From the original image to the packed pixels: with original width 50, offset
                    // 5 and packed width 40, u 0.5 becomes (25 - 5) / 40 = 0.5, and u 0.1 becomes
                    // 0.
                    m.uv[i] = r.width > 0 ? (a->uvs[i] * ow - static_cast<float>(r.offsetX)) / static_cast<float>(r.width) : 0;
                    m.uv[i + 1] = r.height > 0 ? ((1 - a->uvs[i + 1]) * oh - static_cast<float>(r.offsetY)) / static_cast<float>(r.height) : 0;
                }
                for (unsigned short t : a->triangles)
                    if (t < m.xy.size() / 2) m.triangles.push_back(t);
                m.triangles.resize(m.triangles.size() / 3 * 3);
            }
            if (!clipTriangles.empty()) clip(m, clipTriangles);
            // A mesh that lies wholly outside the clip has no triangles left and is not listed.
            if (!m.triangles.empty()) list.push_back(std::move(m));
        }
        // Tested after the slot was drawn, so the end slot itself is still clipped.
        if (slot == clipEnd) {
            clipEnd = -1;
            clipTriangles.clear();
        }
    }
    return list;
}

}  // namespace engine::spine
