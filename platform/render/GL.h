#pragma once
// The one place the renderer takes GL ES 2 from.

#include <GLES2/gl2.h>
