#pragma once

// The one place the renderer gets its GL declarations from: libepoxy's
// OpenGL 3.3 core on the desktop, the OpenGL ES 3.0 headers over WebGL2 in
// the browser. The renderer keeps to what both share, so only the shaders'
// version line differs.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define STARHOP_GLSL_VERSION "#version 300 es\nprecision highp float;\nprecision highp int;\n"
#else
#include <epoxy/gl.h>
#define STARHOP_GLSL_VERSION "#version 330 core\n"
#endif
