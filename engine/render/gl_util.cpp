/*
 * Builds shader programs, remembers their uniform locations and uploads RGBA images as textures. A
 * program has to be built before it is used, and use must come before set, because the glUniform
 * calls write to the program currently in use. The destructor calls OpenGL too, so a built program
 * must be destroyed while its context is current.
 */
#include "engine/render/gl_util.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/shaders.h"

namespace hex {

namespace {
// A source after the target's first lines (its #version).
GLuint compile(GLenum kind, const char* source, std::string& log) {
    GLuint s = glCreateShader(kind);
    // OpenGL joins the two strings into one source; with no lengths given, both must end in a zero
    // byte.
    const char* parts[] = {shaders::kPrologue, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetShaderInfoLog(s, sizeof text, nullptr, text);
        log = text;
        glDeleteShader(s);
        // 0 is never the name of a real shader, so build takes it as failure and reads the reason
        // from `log`.
        return 0;
    }
    return s;
}
} // namespace

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

bool ShaderProgram::build(const char* name, const char* vertexSource, const char* fragmentSource,
                          std::string& error) {
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string("shader ") + name + " (vertex): " + log;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        // No program owns the vertex shader yet, so it is released here.
        glDeleteShader(vs);
        error = std::string("shader ") + name + " (fragment): " + log;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Deleting attached shaders only marks them: they live until the program itself is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetProgramInfoLog(id_, sizeof text, nullptr, text);
        error = std::string("shader ") + name + " (link): " + text;
        // id_ keeps the unlinked program, and the destructor deletes it.
        return false;
    }
    return true;
}

GLint ShaderProgram::location(const char* uniform) {
    auto it = locations_.find(std::string_view(uniform));
    if (it != locations_.end()) return it->second;
    const GLint l = glGetUniformLocation(id_, uniform);
    // A name the program doesn't have is remembered as -1, which the glUniform calls silently
    // ignore.
    locations_.emplace(uniform, l);
    return l;
}

void ShaderProgram::set(const char* uniform, const Mat4& m) {
    // glm stores matrices by columns as OpenGL expects, so nothing is transposed.
    glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}
void ShaderProgram::set(const char* uniform, const glm::mat3& m) {
    glUniformMatrix3fv(location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

void updateTexture(GLuint texture, const ImageData& image, bool tiled) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are read as tightly packed. This is context state and stays set for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    const GLint wrap = tiled ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (tiled) {
        // Mipmaps are made from the pixels just uploaded, so this has to follow glTexImage2D.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    } else {
        // Must be set, since the default filter expects mipmaps and a texture without them would
        // be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
}

// The caller owns the returned texture, which is left bound.
GLuint uploadTexture(const ImageData& image, bool tiled) {
    GLuint t = 0;
    glGenTextures(1, &t);
    updateTexture(t, image, tiled);
    return t;
}

} // namespace hex
