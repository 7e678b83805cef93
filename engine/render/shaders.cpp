#include "engine/render/shaders.h"

#include <string>

namespace hex::shaders {

namespace {
#define HEX_TEXT(x) #x
#define HEX_TEXT_OF(x) HEX_TEXT(x)

// Linear fog by distance from the camera, shared by the scene's shaders.
#define HEX_FOG_GLSL                                                                                         \
    "uniform int uFogOn; uniform vec3 uFogColor; uniform vec2 uFogRange; uniform vec3 uCameraPosition;\n"    \
    "float fogKeep(vec3 world) {\n"                                                                          \
    "  if (uFogOn == 0) return 1.0;\n"                                                                       \
    "  float span = max(uFogRange.y - uFogRange.x, 1e-4);\n"                                                 \
    "  return clamp((uFogRange.y - distance(world, uCameraPosition)) / span, 0.0, 1.0);\n"                   \
    "}\n"

// A lamp's light goes down with the square of the distance (one world unit from the lamp it is half of
// what it is at the bulb), and smoothly to nothing at its range, so that a lamp lights a pool round it and
// leaves the corners of its room dark. An even light (its range given as a negative number) keeps about
// its strength until near its range.
#define HEX_FALLOFF_GLSL                                                                                     \
    "float lightFalloff(float dist, float range) {\n"                                                        \
    "  float r = dist / max(abs(range), 1e-4);\n"                                                            \
    "  if (range < 0.0) { float even = clamp(1.0 - r * r, 0.0, 1.0); return even * even; }\n"                \
    "  float edge = clamp(1.0 - r * r * r * r, 0.0, 1.0);\n"                                                 \
    "  return edge * edge / (1.0 + dist * dist);\n"                                                          \
    "}\n"

// The light one lamp gives a point of a surface (world, its normal n toward the eye), `lit` of it reaching
// the point past the shadow casters. type 0 point, 1 spot, 2 directional; colour: colour times intensity,
// w the range (negative: the even falloff); direction: where it shines, w the cosine of half a spot's cone.
#define HEX_LAMP_GLSL                                                                                        \
    "vec3 lampLight(int type, vec3 position, vec4 colour, vec4 direction, vec3 world, vec3 n, float lit) "   \
    "{\n"                                                                                                    \
    "  vec3 toLight;\n"                                                                                      \
    "  float strength = 1.0;\n"                                                                              \
    "  if (type == 2) {\n"                                                                                   \
    "    toLight = -direction.xyz;\n"                                                                        \
    "  } else {\n"                                                                                           \
    "    vec3 d = position - world;\n"                                                                       \
    "    float dist = length(d);\n"                                                                          \
    "    toLight = d / max(dist, 1e-4);\n"                                                                   \
    "    strength = lightFalloff(dist, colour.w);\n"                                                         \
    "    if (type == 1) {\n"                                                                                 \
    "      float edge = direction.w;\n"                                                                      \
    "      strength *= smoothstep(edge, mix(edge, 1.0, 0.25), dot(-toLight, direction.xyz));\n"              \
    "    }\n"                                                                                                \
    "  }\n"                                                                                                  \
    "  return colour.rgb * max(dot(n, toLight), 0.0) * (strength * lit);\n"                                  \
    "}\n"
} // namespace

#ifdef __EMSCRIPTEN__
// WebGL 2 (OpenGL ES 3.0), with the precisions it has no default for or defaults too low: the table's
// floats and the shadow maps' depths are read in full.
const char* const kPrologue = "#version 300 es\n"
                              "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
                              "precision highp sampler2DArray;\nprecision highp sampler2DShadow;\n";
#else
const char* const kPrologue = "#version 330 core\n";
#endif
const char* const kSurfaceLight = HEX_FOG_GLSL HEX_FALLOFF_GLSL HEX_LAMP_GLSL;

// Every mesh of the picture is drawn from one buffer: its vertices carry the number of its row in a
// table (a float texture, TABLE_WIDTH texels wide and filled row after row) that holds its pose and its look
// for the frame, and the lights reaching it are numbers into the picture's table of lights. Positions are
// computed the same way in the depth pass (which draws the same vertex shader with a fragment shader that
// does nothing) and the colour pass, so each pixel is shaded once, by the surface that ends up in front. The
// shadow pass draws the shadow casters with the same shaders, from a lamp.
const char* const kMeshVertex = "#define TABLE_ROW " HEX_TEXT_OF(
    HEX_MESH_TABLE_ROW) "\n#define TABLE_WIDTH " HEX_TEXT_OF(HEX_MESH_TABLE_WIDTH) R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aRow;
uniform sampler2D uMeshes;
vec4 tableTexel(int i) { return texelFetch(uMeshes, ivec2(i % TABLE_WIDTH, i / TABLE_WIDTH), 0); }
uniform mat4 uViewProjection;
invariant gl_Position;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vEmission;   // rgb; w: unlit
flat out vec2 vTexture;    // x: textured; y: layer
flat out int vLightCount;
flat out ivec4 vLightsA;
flat out ivec4 vLightsB;
void main() {
  int row = int(aRow) * TABLE_ROW;
  mat4 model = mat4(tableTexel(row), tableTexel(row + 1), tableTexel(row + 2),
                    tableTexel(row + 3));
  mat3 normalMatrix = mat3(tableTexel(row + 4).xyz, tableTexel(row + 5).xyz,
                           tableTexel(row + 6).xyz);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalMatrix * aNormal;
  vec4 look = tableTexel(row + 9);
  vUv = aUv * look.xy;
  vTexture = look.zw;
  vColor = tableTexel(row + 7);
  vEmission = tableTexel(row + 8);
  vec4 lights = tableTexel(row + 10);
  vLightCount = int(lights.x);
  vLightsA = ivec4(tableTexel(row + 11));
  vLightsB = ivec4(tableTexel(row + 12));
  gl_Position = uViewProjection * world;
}
)";

const char* const kDepthFragment = R"(void main() {}
)";

// A light's kind and its shadow map share uLightPosition's w: kind + 4 * (map + 1), kind 0 point,
// 1 spot, 2 directional; map -1 for none. A shadow map holds the depth of the shadow casters seen from
// its lamp; a point outside its view is not in their shadow, one beyond them is. The shadows are read in
// a version of this shader of their own, drawn only for the meshes that a shadowing lamp reaches: a
// software renderer runs every line of a shader for every pixel, the branches not taken included.
namespace {
const std::string kMeshFragmentBody =
    std::string("#define PICTURE_LIGHTS " HEX_TEXT_OF(HEX_PICTURE_LIGHTS) "\n#define SHADOW_MAPS ") +
    HEX_TEXT_OF(HEX_SHADOW_MAPS) "\n" HEX_FOG_GLSL HEX_FALLOFF_GLSL HEX_LAMP_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vEmission;
flat in vec2 vTexture;
flat in int vLightCount;
flat in ivec4 vLightsA;
flat in ivec4 vLightsB;
uniform sampler2DArray uTextures;
uniform vec3 uAmbient;
uniform vec4 uLightPosition[PICTURE_LIGHTS];  // xyz; w: kind and shadow map (above)
uniform vec4 uLightColor[PICTURE_LIGHTS];     // colour times intensity; w: range (negative: even falloff)
uniform vec4 uLightDirection[PICTURE_LIGHTS]; // xyz: where it shines; w: cosine of half the spot cone
out vec4 fragColor;
#if SHADOWS
uniform sampler2DShadow uShadows;             // the shadow maps side by side, SHADOW_MAPS of them
uniform mat4 uShadowMatrix[SHADOW_MAPS];      // world to each shadow map's 0..1 cube
float litFraction(int map, vec3 world, vec3 n) {
  vec4 p = uShadowMatrix[map] * vec4(world + n * 0.03, 1.0);
  vec3 q = p.xyz / max(p.w, 1e-6);
  float inside = p.w > 0.0 && q.x >= 0.0 && q.y >= 0.0 && q.x <= 1.0 && q.y <= 1.0 ? 1.0 : 0.0;
  float lit = texture(uShadows, vec3((clamp(q.x, 0.0, 1.0) + float(map)) / float(SHADOW_MAPS), q.y, min(q.z, 1.0)));
  return mix(1.0, lit, inside);
}
#endif
void main() {
  vec4 base = vColor;
  if (vTexture.x != 0.0) base *= texture(uTextures, vec3(vUv, vTexture.y));
  vec3 colour = base.rgb;
  if (vEmission.w == 0.0) {
    vec3 n = normalize(vNormal);
    if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n; // both sides of thin things are lit
#if SHADOWS
    float lit[SHADOW_MAPS];
    for (int m = 0; m < SHADOW_MAPS; ++m) lit[m] = litFraction(m, vWorld, n);
#endif
    vec3 light = uAmbient;
    for (int i = 0; i < vLightCount; ++i) {
      int k = i < 4 ? vLightsA[i] : vLightsB[i - 4];
      int code = int(uLightPosition[k].w + 0.5);
      float reaching = 1.0;
#if SHADOWS
      int map = (code >> 2) - 1;
      if (map >= 0) reaching = lit[map];
#endif
      light += lampLight(code & 3, uLightPosition[k].xyz, uLightColor[k], uLightDirection[k], vWorld, n, reaching);
    }
    colour *= light;
  }
  colour += vEmission.rgb;
  fragColor = vec4(mix(uFogColor, colour, fogKeep(vWorld)), base.a);
}
)";
const std::string kPlainMesh = "#define SHADOWS 0\n" + kMeshFragmentBody;
const std::string kShadowedMesh = "#define SHADOWS 1\n" + kMeshFragmentBody;
} // namespace

const char* const kMeshFragment = kPlainMesh.c_str();
const char* const kShadowedMeshFragment = kShadowedMesh.c_str();

const char* const kSpriteVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kSpriteFragment = HEX_FOG_GLSL R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAdditive;
out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTexture, vUv);
  float keep = fogKeep(vWorld);
  // Added light fades out in fog; blended sprites take the fog colour.
  c.rgb = uAdditive != 0 ? c.rgb * keep : mix(uFogColor, c.rgb, keep);
  fragColor = c;
}
)";

// The interface in as few draws as its pictures allow: each quad carries its command's colour, rect,
// corner radius and kind; text takes its coverage from the font (unit 1), pictures from unit 0.
const char* const kUiVertex = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRect;
layout(location = 4) in vec2 aShape; // x: corner radius; y: 0 plain rect, 1 image, 2 text
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vRect;
flat out vec2 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vRect = aRect;
  vShape = aShape;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vRect; // x, y, width, height in pixels from the bottom left
flat in vec2 vShape;
uniform sampler2D uTexture;
uniform sampler2D uFont;
out vec4 fragColor;
// Coverage of a rounded rectangle at this pixel, from its signed distance (smooth over one pixel).
float roundedCoverage() {
  vec2 halfSize = vRect.zw * 0.5;
  vec2 p = gl_FragCoord.xy - (vRect.xy + halfSize);
  float r = clamp(vShape.x, 0.0, min(halfSize.x, halfSize.y));
  vec2 q = abs(p) - halfSize + vec2(r);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  return clamp(0.5 - d, 0.0, 1.0);
}
void main() {
  vec4 c = vColor;
  int mode = int(vShape.y);
  if (mode == 1) c *= texture(uTexture, vUv);
  if (mode == 2) c.a *= texture(uFont, vUv).r;
  else c.a *= roundedCoverage();
  fragColor = c;
}
)";

// One triangle over the whole target, for the passes that work on a finished picture.
const char* const kFullScreenVertex = R"(void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Edges smoothed on the finished 3D picture (fast approximate antialiasing), pixel for pixel at the
// picture's own size (a smaller picture is stretched to the window after it). Where the light of the four
// diagonal neighbours changes across a pixel, the picture is read twice along the edge instead of once
// across it. Green stands for the light (it carries most of it). Flat parts (most of a dark house) keep
// the picture's own colour; on a software renderer every pixel reads its own and its neighbours (five
// plain reads) and the two along the edge (filtered), so it reads no more.
const char* const kAntialiasFragment = R"(
uniform sampler2D uPicture;
uniform vec2 uPictureTexel; // one pixel of the picture, in texture coordinates
uniform ivec2 uPictureLast; // the picture's last pixel
out vec4 fragColor;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec2 uv = gl_FragCoord.xy * uPictureTexel;
  vec3 m = texelFetch(uPicture, p, 0).rgb;
  float lNW = texelFetch(uPicture, clamp(p + ivec2(-1, 1), ivec2(0), uPictureLast), 0).g;
  float lNE = texelFetch(uPicture, clamp(p + ivec2(1, 1), ivec2(0), uPictureLast), 0).g;
  float lSW = texelFetch(uPicture, clamp(p + ivec2(-1, -1), ivec2(0), uPictureLast), 0).g;
  float lSE = texelFetch(uPicture, clamp(p + ivec2(1, -1), ivec2(0), uPictureLast), 0).g;
  float lMin = min(m.g, min(min(lNW, lNE), min(lSW, lSE)));
  float lMax = max(m.g, max(max(lNW, lNE), max(lSW, lSE)));
  if (lMax - lMin < max(1.0 / 48.0, lMax * 0.125)) {
    fragColor = vec4(m, 1.0);
    return;
  }
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * (0.25 / 8.0), 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uPictureTexel;
  fragColor = vec4(0.5 * (texture(uPicture, uv - dir / 6.0).rgb + texture(uPicture, uv + dir / 6.0).rgb), 1.0);
}
)";

// The brightness curve over the 3D picture (before the interface is drawn on it): each channel c becomes
// c^(1/gamma).
const char* const kBrightnessFragment = R"(uniform sampler2D uPicture;
uniform float uInverseGamma;
out vec4 fragColor;
void main() {
  vec3 c = texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0).rgb;
  fragColor = vec4(pow(c, vec3(uInverseGamma)), 1.0);
}
)";

#undef HEX_LAMP_GLSL
#undef HEX_FALLOFF_GLSL
#undef HEX_FOG_GLSL
#undef HEX_TEXT_OF
#undef HEX_TEXT

} // namespace hex::shaders
