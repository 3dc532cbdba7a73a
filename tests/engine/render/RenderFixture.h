#pragma once
// A headless GL engine for drawing tests: the harness (fresh engine, fixed frame step) with a
// surfaceless EGL view of a small frame, pictures written as PNG files into a temporary asset
// directory, and pixel reads in design coordinates (y up, like the scene).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/GLViewHeadless.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/Harness.h"

namespace rendertest {

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;

    // Framebuffer pixels per design point.
    virtual int pixelScale() const { return 1; }

    void SetUp() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        testsupport::HarnessOptions options;
        const int k = pixelScale();
        options.frameSize = engine::Size(kWidth * k, kHeight * k);
        options.designSize = engine::Size(kWidth, kHeight);
        harness_ = std::make_unique<testsupport::Harness>(options);
        view_ = engine::GLViewHeadless::install(kWidth * k, kHeight * k);
        ASSERT_NE(view_, nullptr) << "no surfaceless EGL context";
        view_->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::FIXED_HEIGHT);
        engine::FileUtils::getInstance()->addSearchPath(harness_->writableDir());
        scene_ = harness_->runScene();
    }

    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        harness_.reset();
    }

    // One frame drawn; the pixels of it read back.
    void drawFrame() {
        harness_->step();
        pixels_ = view_->readPixels();
    }

    // A pixel of the last frame at a design point (x right, y up).
    Pixel at(float x, float y) const {
        const int k = pixelScale(), w = kWidth * k, h = kHeight * k;
        const int px = static_cast<int>(x * k + k / 2), py = h - 1 - static_cast<int>(y * k + k / 2);
        if (px < 0 || px >= w || py < 0 || py >= h || pixels_.empty()) return {};
        const uint8_t* p = &pixels_[(static_cast<size_t>(py) * w + px) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    // A PNG in the test's asset directory; `paint(x, y)` gives each pixel (y down, image rows).
    template <class Paint>
    std::string writeImage(const std::string& name, int w, int h, Paint paint) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const engine::Color4B c = paint(x, y);
                uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        }
        const std::string path = harness_->writableDir() + name;
        EXPECT_TRUE(engine::writePng(path, w, h, rgba));
        return path;
    }
    std::string writeSolid(const std::string& name, int w, int h, engine::Color4B c) {
        return writeImage(name, w, h, [c](int, int) { return c; });
    }
    std::string writeText(const std::string& name, const std::string& text) {
        const std::string path = harness_->writableDir() + name;
        EXPECT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, path));
        return path;
    }

    std::unique_ptr<testsupport::Harness> harness_;
    engine::GLViewHeadless* view_ = nullptr;
    engine::Scene* scene_ = nullptr;
    std::vector<uint8_t> pixels_;
};

}  // namespace rendertest
