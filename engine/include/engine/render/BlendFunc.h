#pragma once
// Source and destination factors of the blend equation, as GL enum values, so that values read
// from particle files (770, 771, 1, ...) can be used as they stand.

namespace engine {

struct BlendFunc {
    unsigned int src;
    unsigned int dst;

    bool operator==(const BlendFunc&) const = default;

    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_PREMULTIPLIED;      // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;                 // SRC_ALPHA, ONE
    static const BlendFunc DISABLE;                  // ONE, ZERO
};

}  // namespace engine
