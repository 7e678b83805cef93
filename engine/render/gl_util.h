#pragma once
// Small helpers over OpenGL: shader programs with cached uniform locations, and texture uploads.
// Only the renderer includes this, and only with a current GL context.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/gl.h"
#include "engine/ui/draw_list.h"

namespace hex {

class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with the compiler's message in `error`.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void use() const { glUseProgram(id_); }
    GLint location(const char* uniform);

    void set(const char* uniform, int v) { glUniform1i(location(uniform), v); }
    void set(const char* uniform, float v) { glUniform1f(location(uniform), v); }
    void set(const char* uniform, const Vec2& v) { glUniform2f(location(uniform), v.x, v.y); }
    void set(const char* uniform, const Vec3& v) { glUniform3f(location(uniform), v.x, v.y, v.z); }
    void set(const char* uniform, const Vec4& v) { glUniform4f(location(uniform), v.x, v.y, v.z, v.w); }
    void set(const char* uniform, const Color& c) { glUniform4f(location(uniform), c.r, c.g, c.b, c.a); }
    void set(const char* uniform, const Mat4& m);
    void set(const char* uniform, const glm::mat3& m);

  private:
    GLuint id_ = 0;
    std::map<std::string, GLint, std::less<>> locations_; // looked up by the name as given, without a copy
};

// Uploads RGBA pixels (rows from the bottom up) as a texture; `tiled` repeats it and builds mipmaps.
GLuint uploadTexture(const ImageData& image, bool tiled);
// Replaces the pixels of an existing texture of the same size, or reallocates it.
void updateTexture(GLuint texture, const ImageData& image, bool tiled);

} // namespace hex
