#pragma once
// The one place the GL ES 2 headers come in; extension constants are spelled out when a
// platform header lacks them.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#ifndef GL_DEPTH24_STENCIL8_OES
#define GL_DEPTH24_STENCIL8_OES 0x88F0
#endif
