// The mesh over what can show of a picture: it covers every point where a filtered sample can
// have alpha, its triangles never overlap, it stays inside the part asked for, and it is small.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/CoverMesh.h"

using namespace engine;

namespace {

using Alpha = std::function<uint8_t(int, int)>;

Image paint(int w, int h, const Alpha& alpha) {
    Image image;
    image.width = w, image.height = h;
    image.pixels.assign(static_cast<size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.pixels[(static_cast<size_t>(y) * w + x) * 4 + 3] = alpha(x, y);
    return image;
}

// Which side of a->b the point p is on, times two the triangle's area.
double side(CoverMesh::Point a, CoverMesh::Point b, double px, double py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// 1 strictly inside, 0 on the boundary, -1 outside.
int where(const CoverMesh& m, size_t t, double x, double y) {
    const CoverMesh::Point a = m.points[m.triangles[t]], b = m.points[m.triangles[t + 1]],
                           c = m.points[m.triangles[t + 2]];
    double d[3] = {side(a, b, x, y), side(b, c, x, y), side(c, a, x, y)};
    if (side(a, b, c.x, c.y) < 0)
        for (double& v : d) v = -v;
    if (d[0] < 0 || d[1] < 0 || d[2] < 0) return -1;
    return d[0] > 0 && d[1] > 0 && d[2] > 0 ? 1 : 0;
}

const float kPi = 3.14159265f;

}  // namespace

TEST(CoverMesh, CoversWhatCanShowAndLittleElse) {
    const Alpha wedges = [](int x, int y) -> uint8_t {
        const float dx = x + 0.5f - 48, dy = y + 0.5f - 48, r = std::hypot(dx, dy);
        const float turn = std::atan2(dy, dx) / (2 * kPi) * 12;
        return r < 46 && turn - std::floor(turn) < 0.5f ? static_cast<uint8_t>(1 + 120 * (1 - r / 46)) : 0;
    };
    const Alpha ring = [](int x, int y) -> uint8_t {
        const float r = std::hypot(x + 0.5f - 48, y + 0.5f - 48);
        return r > 24 && r < 40 ? 200 : 0;
    };
    const Alpha blob = [](int x, int y) -> uint8_t { return std::hypot(x - 40.f, y - 56.f) < 30 ? 90 : 0; };
    const Alpha framed = [](int x, int y) -> uint8_t {  // a square with a square hole
        const bool outer = x >= 10 && x < 86 && y >= 10 && y < 86,
                   inner = x >= 30 && x < 66 && y >= 30 && y < 66;
        return outer && !inner ? 255 : 0;
    };
    const Alpha sheet = [](int x, int y) -> uint8_t {  // two pictures side by side, touching at x = 48
        return (x < 48 && y > 20) || (x >= 48 && std::hypot(x - 70.f, y - 48.f) < 16) ? 255 : 0;
    };
    const Alpha dots = [](int x, int y) -> uint8_t { return x % 12 == 3 && y % 12 == 5 ? 255 : 0; };
    const struct Case {
        const char* what;
        Alpha alpha;
        int x, y, w, h;       // the part of the 96 x 96 picture
        size_t maxTriangles;  // few
        double maxShare;      // of the part's area
    } cases[] = {
        {"wedges", wedges, 0, 0, 96, 96, 60, 0.7},
        {"ring", ring, 0, 0, 96, 96, 20, 0.64},  // its hole filled in
        {"blob", blob, 0, 0, 96, 96, 20, 0.37},
        {"fully opaque", [](int, int) -> uint8_t { return 255; }, 0, 0, 96, 96, 2, 1},
        {"fully clear", [](int, int) -> uint8_t { return 0; }, 0, 0, 96, 96, 0, 0},
        {"with a hole", framed, 0, 0, 96, 96, 2, 0.7},  // filled in
        {"the right one of two pictures side by side", sheet, 48, 10, 48, 76, 12, 0.34},
        {"dots", dots, 0, 0, 96, 96, 128, 0.18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image image = paint(96, 96, c.alpha);
        const auto mesh = buildCoverMesh(image, c.x, c.y, c.w, c.h);
        ASSERT_TRUE(mesh.has_value());
        EXPECT_LE(mesh->triangles.size() / 3, c.maxTriangles);
        EXPECT_LE(mesh->doubleArea / 2.0, c.maxShare * c.w * c.h);
        for (const CoverMesh::Point& p : mesh->points) {
            EXPECT_TRUE(p.x >= c.x && p.x <= c.x + c.w && p.y >= c.y && p.y <= c.y + c.h)
                << p.x << "," << p.y;
        }
        // Samples a quarter texel in from texel corners: a linear-filtered sample there reads the
        // texels whose middles lie within one texel, beyond the part too.
        double covered = 0;
        for (double sy = c.y + 0.25; sy < c.y + c.h; sy += 0.5) {
            for (double sx = c.x + 0.25; sx < c.x + c.w; sx += 0.5) {
                bool shows = false;
                for (int ty = static_cast<int>(std::floor(sy - 1.5)); ty <= sy + 0.5 && !shows; ++ty)
                    for (int tx = static_cast<int>(std::floor(sx - 1.5)); tx <= sx + 0.5 && !shows; ++tx)
                        shows = tx >= 0 && ty >= 0 && tx < 96 && ty < 96 && std::abs(tx + 0.5 - sx) < 1 &&
                                std::abs(ty + 0.5 - sy) < 1 && image.pixel(tx, ty)[3] != 0;
                int inside = 0, touching = 0;
                for (size_t t = 0; t < mesh->triangles.size(); t += 3) {
                    const int w = where(*mesh, t, sx, sy);
                    inside += w > 0;
                    touching += w >= 0;
                }
                ASSERT_LE(inside, 1) << "triangles overlap at " << sx << "," << sy;
                if (shows) {
                    ASSERT_GE(touching, 1) << "not covered: " << sx << "," << sy;
                }
                covered += touching > 0 ? 0.25 : 0;
            }
        }
        // the triangles' areas add up to what they cover: no overlap, no sliver left out
        EXPECT_NEAR(covered, mesh->doubleArea / 2.0, 0.05 * c.w * c.h);
    }
}
