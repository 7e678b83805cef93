#pragma once
// Every shader the renderer draws with, in one place (shaders.cpp), with the numbers that the GLSL and
// the C++ side share. Each pass of Renderer::draw names the programs it uses:
//
//   shadows      mesh vertex + depth fragment, from a lamp toward the shadow casters
//   meshes       mesh vertex + depth fragment (depth first), then mesh vertex + mesh fragment (colour),
//                or + shadowed mesh fragment for the meshes that a shadowing lamp reaches
//   sprites      sprite vertex + sprite fragment (billboards and particles)
//   finish       full-screen vertex + antialias fragment (FXAA, stretched to the window)
//   interface    interface vertex + interface fragment
//   brightness   full-screen vertex + brightness fragment
#define HEX_MESH_TABLE_ROW 13     // texels (four floats each) per mesh in the frame's table
#define HEX_MESH_TABLE_WIDTH 1024 // texels in a row of the table's texture
#define HEX_PICTURE_LIGHTS 64     // lights one picture can use, over all its meshes
#define HEX_SHADOW_MAPS 1         // lamps that cast the shadow casters' shadows at once

namespace hex::shaders {

constexpr int kMeshTableRow = HEX_MESH_TABLE_ROW;
constexpr int kMeshTableWidth = HEX_MESH_TABLE_WIDTH;
constexpr int kPictureLights = HEX_PICTURE_LIGHTS;
constexpr int kShadowMaps = HEX_SHADOW_MAPS;
constexpr int kMeshLights = 8; // lights that reach one mesh

extern const char* const kMeshVertex;
extern const char* const kDepthFragment;
extern const char* const kMeshFragment;
extern const char* const kShadowedMeshFragment; // the same, with the shadow maps read
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kFullScreenVertex;
extern const char* const kAntialiasFragment;
extern const char* const kBrightnessFragment;

// The GLSL pieces a benchmark's raw scene shares with the meshes: `float fogKeep(vec3 world)` (with its
// uniforms uFogOn, uFogColor, uFogRange, uCameraPosition), `float lightFalloff(float distance, float range)`
// (a negative range: the even falloff) and `vec3 lampLight(...)`, the light of one lamp at a point.
extern const char* const kSurfaceLight;

// The lines every shader starts with on this target: the sources above have none of their own (no
// #version), so that a build for the browser can put "#version 300 es" and its precision lines first.
// Beyond them the sources keep to what OpenGL ES 3.0 also has (the frame's table of meshes is a float
// 2D texture, not a texture buffer, which it lacks).
extern const char* const kPrologue;

} // namespace hex::shaders
