#pragma once
// A linked GL program with the attribute layout of V2F_C4B_T2F.

#include <string>

#include "render/GLInclude.h"

namespace engine::render_detail {

// kAttribAdd: a colour added after texturing, from its own buffer; the second texture's
// coordinates and colour of the program that blends two pictures, from theirs.
enum Attribute : GLuint {
    kAttribPosition = 0,
    kAttribColor = 1,
    kAttribTexCoord = 2,
    kAttribAdd = 3,
    kAttribTexCoord2 = 4,
    kAttribColor2 = 5
};

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false (with a log line) when the driver rejects the sources.
    bool build(const char* vertexSource, const char* fragmentSource);
    void release();

    GLuint id() const { return program_; }
    GLint uniform(const char* name) const;

private:
    GLuint program_ = 0;
};

// Sources of the two programs the renderer uses.
extern const char* const kVertexShader;
extern const char* const kTextureFragmentShader;
extern const char* const kAlphaTestFragmentShader;
extern const char* const kMixVertexShader;
extern const char* const kMixFragmentShader;

}  // namespace engine::render_detail
