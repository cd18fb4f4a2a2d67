#pragma once
// Turning program sources into OpenGL shaders: the shared declarations in front, the epilogues behind (pixel
// centre and depth range for vertex programs, the alpha test for pixel programs), and linking pairs.

#include "platform/gfx/types.h"

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace Gfx::Gl
{

/// Alpha-test variants of a pixel program: 0 = no test, else 1 + eCompare.
constexpr uint32_t kAlphaVariants = 9;

inline uint32_t AlphaVariant(bool testOn, eCompare func)
{
    return testOn && func != eCompare::Always ? 1 + uint32_t(func) : 0;
}

std::string ComposeVertexSource(std::string_view body);
std::string ComposePixelSource(std::string_view body, uint32_t alphaVariant);

/// 0 on failure, with the compiler's log.
GLuint CompileShader(GLenum stage, const std::string& source, std::string* log);
GLuint LinkProgram(GLuint vertex, GLuint pixel, std::string* log);

/// The device's own programs: positions passed through, and the two texture stages.
extern const char* const kPassThroughVertexBody;
extern const char* const kTextureStagesPixelBody;

} // namespace Gfx::Gl
