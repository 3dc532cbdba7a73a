/*
 * Reads optional edge, centre and percent rules from JSON and turns them into a position and size
 * inside a parent of W by H. Sizes are settled first, because the position on each axis depends on
 * the final scaled size. The two axes are independent, and an axis without rules keeps the values
 * it came with.
 */
#include "engine/ui/EdgeLayout.h"

#include <cmath>
#include <cstring>

namespace engine {

// The stretch flags are not tested, since they do nothing without both opposite edges.
bool EdgeLayout::empty() const {
    return !left && !right && !hCenter && !xPercent && !bottom && !top && !vCenter && !yPercent &&
           !widthPercent && !heightPercent;
}

EdgeLayout EdgeLayout::parse(const rapidjson::Value& v, std::vector<std::string>* warnings) {
    EdgeLayout e;
    if (!v.IsObject()) {
        if (warnings) warnings->push_back("layout is not an object");
        return e;
    }
    // Pairs a JSON name with the optional it fills. A new numeric rule needs an entry here, a test
    // in empty() and a step in applyEdgeLayout.
    struct Field {
        const char* name;
        std::optional<float> EdgeLayout::*member;
    };
    static const Field fields[] = {
        {"left", &EdgeLayout::left},       {"right", &EdgeLayout::right},
        {"hCenter", &EdgeLayout::hCenter}, {"xPercent", &EdgeLayout::xPercent},
        {"bottom", &EdgeLayout::bottom},   {"top", &EdgeLayout::top},
        {"vCenter", &EdgeLayout::vCenter}, {"yPercent", &EdgeLayout::yPercent},
        {"widthPercent", &EdgeLayout::widthPercent}, {"heightPercent", &EdgeLayout::heightPercent},
    };
    for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
        const char* name = it->name.GetString();
        bool known = false;
        for (const auto& f : fields) {
            if (std::strcmp(name, f.name) == 0) {
                known = true;
                if (it->value.IsNumber())
                    e.*(f.member) = it->value.GetFloat();
                else if (warnings)
                    warnings->push_back(std::string("layout member [") + name + "] is not a number");
            }
        }
        if (std::strcmp(name, "stretchWidth") == 0) {
            known = true;
            e.stretchWidth = it->value.IsBool() && it->value.GetBool();
        } else if (std::strcmp(name, "stretchHeight") == 0) {
            known = true;
            e.stretchHeight = it->value.IsBool() && it->value.GetBool();
        }
        // Names that start with an underscore pass without a warning, which leaves room for notes
        // in the file.
        if (!known && warnings && name[0] != '_')
            warnings->push_back(std::string("unknown layout member [") + name + "]");
    }
    return e;
}

EdgeBox applyEdgeLayout(const EdgeLayout& e, EdgeBox b, float W, float H) {
    // a zero scale would make sizes infinite; such a node keeps its size
    auto safeDiv = [](float v, float s, float fallback) { return std::fabs(s) > 1e-6f ? v / s : fallback; };

    // The percent values are fractions: 0.5 of a parent 800 wide gives 400, or a width of 200 at
    // scale 2.
    if (e.widthPercent) b.width = safeDiv(*e.widthPercent * W, b.scaleX, b.width);
    if (e.heightPercent) b.height = safeDiv(*e.heightPercent * H, b.scaleY, b.height);
    // Comes after the percent rule and so overrides it. With W 800, left 20, right 30 and scale 2
    // the width is 750 / 2 = 375. Edges that leave no room give 0 rather than a negative width.
    if (e.stretchWidth && e.left && e.right)
        b.width = std::fmax(0.0f, safeDiv(W - *e.left - *e.right, b.scaleX, b.width));
    if (e.stretchHeight && e.top && e.bottom)
        b.height = std::fmax(0.0f, safeDiv(H - *e.top - *e.bottom, b.scaleY, b.height));

    float w = b.width * b.scaleX;
    float h = b.height * b.scaleY;
    // The first rule present wins, so left beats right when both are set. The anchor term turns an
    // edge into an anchor position: with W 800, right 10, a scaled width of 100 and anchor 0, x is
    // 690. xPercent places the anchor point itself and takes no account of the width.
    if (e.left)
        b.x = *e.left + b.anchorX * w;
    else if (e.right)
        b.x = W - *e.right - (1 - b.anchorX) * w;
    else if (e.hCenter)
        b.x = W / 2 + *e.hCenter + (b.anchorX - 0.5f) * w;
    else if (e.xPercent)
        b.x = *e.xPercent * W;

    if (e.bottom)
        b.y = *e.bottom + b.anchorY * h;
    else if (e.top)
        b.y = H - *e.top - (1 - b.anchorY) * h;
    else if (e.vCenter)
        b.y = H / 2 + *e.vCenter + (b.anchorY - 0.5f) * h;
    else if (e.yPercent)
        b.y = *e.yPercent * H;
    return b;
}

}  // namespace engine
