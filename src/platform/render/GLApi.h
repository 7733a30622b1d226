#pragma once
// The GL entry points: through GLEW's loader on a desktop, straight from the browser's WebGL 2 (OpenGL ES
// 3.0) in a page. The renderer keeps to what both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glew.h>
#endif
