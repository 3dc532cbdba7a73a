// A label whose text changes every frame (a score counter) lays out and fills its quads without
// allocating once its buffers have grown. In a program of its own, without GL: counting every
// allocation of the process is only safe where no driver library brings allocators of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/Label.h"
#include "engine/render/TextLayout.h"
#include "support/Harness.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* counted(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

// every plain form, so that what one form allocates the matching one frees
void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

const std::string kFont = std::string(POLYBLOCK_ASSETS_DIR) + "/fonts/DejaVuSans-Bold.ttf";

TEST(LabelAllocation, ACounterChangingEveryFrameAllocatesNothing) {
    testsupport::Harness harness;
    Label* counter = Label::createWithTTF("0", kFont, 32, Size(200, 0), TextHAlignment::RIGHT);
    ASSERT_NE(counter, nullptr);
    counter->retain();
    // every digit once, so that the atlas has them and the buffers have grown
    for (int v = 0; v < 10; ++v) counter->setString(std::to_string(1111111 * v));
    g_allocations = 0;
    for (int v = 10; v < 400; ++v) {
        const std::string text = std::to_string(1000000 + v * 7);  // short strings stay in place
        g_counting = true;
        counter->setString(text);
        g_counting = false;
    }
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_FALSE(counter->glyphQuads().empty());

    // the same for the layout alone, outlined
    FontFace* fill = FontFace::get(kFont, 24);
    FontFace* outline = FontFace::get(kFont, 24, 2);
    ASSERT_TRUE(fill && outline);
    TextStyle style;
    style.outlineSize = 2;
    TextLayout layout;
    layout.build("Score 0123456789", style, *fill, outline, GlyphAtlas::shared());
    g_allocations = 0;
    g_counting = true;
    layout.build("Score 1234567", style, *fill, outline, GlyphAtlas::shared());
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    counter->release();
}

}  // namespace
