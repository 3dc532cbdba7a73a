/*
 * Holds the GLSL sources of the renderer and turns a pair of them into a linked GL program.
 * build() compiles both stages, fixes the attribute locations, links, and leaves program_ at 0 on
 * any failure. The class owns the program, so building, releasing and destroying need the GL
 * context current.
 */
#include "render/ShaderProgram.h"

#include <vector>
#include "engine/Log.h"

namespace engine::render_detail {

// a_add goes to the fragment stage with its alpha, which there selects how the added colour is
// weighted.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute vec4 a_add;
uniform mat4 u_projection;
varying lowp vec4 v_color;
varying lowp vec4 v_add;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_add = a_add;
    v_texCoord = a_texCoord;
}
)";

// With v_add.a at 0 the added colour counts in full; at 1 it is multiplied by c.a, so a fragment
// of alpha 0.5 gets half of it and a transparent one none.
const char* const kTextureFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_color;
varying lowp vec4 v_add;  // alpha 1: the colour is weighted by the fragment's alpha (premultiplied)
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    gl_FragColor = vec4(c.rgb + v_add.rgb * mix(1.0, c.a, v_add.a), c.a);
}
)";

// Used while drawing a clipping stencil: transparent texels must not mark the stencil.
const char* const kAlphaTestFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    if (c.a <= u_alphaThreshold) discard;
    gl_FragColor = c;
}
)";

// Two opaque pictures in one pass: the second over the first with the second colour's alpha.
const char* const kMixVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute vec4 a_add;
attribute vec2 a_texCoord2;
attribute vec4 a_color2;
uniform mat4 u_projection;
varying lowp vec4 v_color;
varying lowp vec4 v_color2;
varying lowp vec3 v_add;
varying mediump vec2 v_texCoord;
varying mediump vec2 v_texCoord2;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_color2 = a_color2;
    v_add = a_add.rgb;
    v_texCoord = a_texCoord;
    v_texCoord2 = a_texCoord2;
}
)";

// v_color2.a runs from 0, showing the first picture, to 1, showing the second. The result keeps
// the first picture's alpha, and the second texture's own alpha is not read.
const char* const kMixFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_color;
varying lowp vec4 v_color2;
varying lowp vec3 v_add;
varying mediump vec2 v_texCoord;
varying mediump vec2 v_texCoord2;
uniform sampler2D u_texture;
uniform sampler2D u_texture2;
void main() {
    vec4 below = texture2D(u_texture, v_texCoord) * v_color;
    vec3 above = texture2D(u_texture2, v_texCoord2).rgb * v_color2.rgb;
    gl_FragColor = vec4(mix(below.rgb, above, v_color2.a) + v_add, below.a);
}
)";

namespace {

// Returns 0 on failure, with the reason logged and the shader object already deleted.
GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so that the log call gets a terminated string even when the
        // driver reports no text.
        std::vector<char> text(static_cast<size_t>(len > 0 ? len : 1));
        glGetShaderInfoLog(shader, len, nullptr, text.data());
        log("shader compile failed: %s", text.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() { release(); }

void ShaderProgram::release() {
    if (program_) glDeleteProgram(program_);
    // Zeroing makes a repeated release() harmless, such as the one from the destructor.
    program_ = 0;
}

bool ShaderProgram::build(const char* vertexSource, const char* fragmentSource) {
    // The old program goes first, so a failed rebuild leaves none rather than the previous one.
    release();
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages were compiled before this test, so errors in either get logged; the one that
    // succeeded must still be deleted.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Locations take effect at linking, so they are bound before it. Binding a name that the
    // shader lacks is allowed, which lets one list serve all the programs.
    glBindAttribLocation(program_, kAttribPosition, "a_position");
    glBindAttribLocation(program_, kAttribColor, "a_color");
    glBindAttribLocation(program_, kAttribTexCoord, "a_texCoord");
    glBindAttribLocation(program_, kAttribAdd, "a_add");
    glBindAttribLocation(program_, kAttribTexCoord2, "a_texCoord2");
    glBindAttribLocation(program_, kAttribColor2, "a_color2");
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        log("shader link failed");
        release();
        return false;
    }
    return true;
}

// Gives -1 for a name that is not an active uniform. Locations belong to one link, so ask again
// after each build().
GLint ShaderProgram::uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace engine::render_detail
