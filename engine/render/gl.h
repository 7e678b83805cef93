#pragma once
// The OpenGL API the renderer calls: libepoxy's loader natively, WebGL 2's (OpenGL ES 3.0) header in
// the browser build, where emscripten provides the functions themselves.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
