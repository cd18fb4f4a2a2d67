#pragma once
// How each format is stored and sent in OpenGL.

#include "platform/gfx/types.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace Gfx::Gl
{

struct sGlFormat
{
    GLenum mInternal = 0; ///< 0 = not available
    GLenum mFormat = 0;
    GLenum mType = 0;
    GLint mSwizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    bool mCompressed = false;
    bool mConverted = false; ///< The bytes are changed by ConvertLevel before they are sent
};

const sGlFormat& GlFormat(eFormat format);

/// For formats that OpenGL cannot take as stored: fills out with what GlFormat says it sends.
void ConvertLevel(eFormat format, const uint8_t* bits, size_t bytes, std::vector<uint8_t>& out);

} // namespace Gfx::Gl
