#pragma once
// Edge-relative placement of a layout node against its parent's size (the "layout" object of a
// layout file, see engine/docs/layout-format.md). Plain math over plain data.

#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace engine {

struct EdgeLayout {
    std::optional<float> left, right, hCenter, xPercent;
    std::optional<float> bottom, top, vCenter, yPercent;
    std::optional<float> widthPercent, heightPercent;
    bool stretchWidth = false;
    bool stretchHeight = false;

    bool empty() const;
    // Unknown members are reported in `warnings`.
    static EdgeLayout parse(const rapidjson::Value& layout, std::vector<std::string>* warnings = nullptr);
};

// A node's placement: position of the anchor point, content size, anchor and scale.
struct EdgeBox {
    float x = 0, y = 0;
    float width = 0, height = 0;
    float anchorX = 0, anchorY = 0;
    float scaleX = 1, scaleY = 1;
};

// The box placed (and maybe resized) inside a parent of the given size.
EdgeBox applyEdgeLayout(const EdgeLayout& layout, EdgeBox box, float parentWidth, float parentHeight);

}  // namespace engine
