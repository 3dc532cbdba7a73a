#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "render/GLInclude.h"

namespace engine {

namespace {
// Bumped when a GL context goes away, so textures re-upload in the next one.
// Ids of contexts as they are made; 0 while no context is live. The newest live context is the
// one drawn into (an old view may go away after its successor is made).
unsigned int g_lastContextId = 0;
unsigned int g_currentContext = 0;
// GL names of the opaque textures uploaded into the current context.
std::unordered_set<unsigned int>& opaqueNames() {
    static std::unordered_set<unsigned int> names;
    return names;
}

bool ownsLiveName(unsigned int name, unsigned int generation) {
    return name && g_currentContext != 0 && generation == g_currentContext;
}
}  // namespace

Texture2D* Texture2D::createWithImage(Image image) {
    if (image.empty()) return nullptr;
    auto* t = new Texture2D();
    t->width_ = image.width;
    t->height_ = image.height;
    t->opaque_ = true;
    for (size_t i = 3; i < image.pixels.size() && t->opaque_; i += 4) t->opaque_ = image.pixels[i] == 255;
    t->pending_ = std::move(image);
    t->autorelease();
    return t;
}

Texture2D::~Texture2D() {
    if (ownsLiveName(name_, generation_)) {
        opaqueNames().erase(name_);
        glDeleteTextures(1, &name_);
    }
}

bool Texture2D::isOpaqueName(unsigned int name) {
    return opaqueNames().count(name) != 0;
}

unsigned int Texture2D::onContextCreated() {
    g_currentContext = ++g_lastContextId;
    opaqueNames().clear();
    return g_currentContext;
}

void Texture2D::onContextLost(unsigned int contextId) {
    if (contextId == g_currentContext) {
        g_currentContext = 0;
        opaqueNames().clear();
    }
}

void Texture2D::updatePixels(int x, int y, const Image& part) {
    if (part.empty() || pending_.empty()) return;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + part.width, width_), y1 = std::min(y + part.height, height_);
    if (x0 >= x1 || y0 >= y1) return;
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * 4;
    for (int row = y0; row < y1; ++row)
        std::memcpy(&pending_.pixels[(static_cast<size_t>(row) * width_ + x0) * 4],
                    part.pixel(x0 - x, row - y), rowBytes);
    for (int row = y0; row < y1 && opaque_; ++row)
        for (int col = x0; col < x1 && opaque_; ++col) opaque_ = pending_.pixel(col, row)[3] == 255;
    if (!ownsLiveName(name_, generation_)) return;
    if (!opaque_) opaqueNames().erase(name_);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // whole rows of the kept pixels: ES 2 has no unpack row length
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, width_, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                    &pending_.pixels[static_cast<size_t>(y0) * width_ * 4]);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

unsigned int Texture2D::getName() {
    if (ownsLiveName(name_, generation_)) return name_;
    if (g_currentContext == 0 || pending_.empty()) return 0;
    // Uploading binds this texture; the renderer may have a batch waiting on the bound one.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &name_);
    generation_ = g_currentContext;
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pending_.pixels.data());
    const GLint filter = linear_ ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    if (opaque_) opaqueNames().insert(name_);
    return name_;
}

void Texture2D::setAntiAliasTexParameters(bool linear) {
    linear_ = linear;
    if (ownsLiveName(name_, generation_)) {
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, name_);
        const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    }
}

}  // namespace engine
