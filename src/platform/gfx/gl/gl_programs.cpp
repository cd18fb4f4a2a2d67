#include "platform/gfx/gl/gl_programs.h"

#include <vector>

namespace Gfx::Gl
{
namespace
{

const char* const kVertexHeader = R"(#version 330 core
layout(location = 0) in vec4 kvInPosition;
layout(location = 1) in vec4 kvInBlendWeight;
layout(location = 2) in vec4 kvInBlendIndices;
layout(location = 3) in vec4 kvInNormal;
layout(location = 4) in vec4 kvInColour0;
layout(location = 5) in vec4 kvInColour1;
layout(location = 6) in vec4 kvInTangent;
layout(location = 7) in vec4 kvInBinormal;
layout(location = 8) in vec4 kvInTexCoord0;
layout(location = 9) in vec4 kvInTexCoord1;
layout(location = 10) in vec4 kvInTexCoord2;
layout(location = 11) in vec4 kvInTexCoord3;
layout(location = 12) in vec4 kvInTexCoord4;
layout(location = 13) in vec4 kvInTexCoord5;
layout(location = 14) in vec4 kvInTexCoord6;
layout(location = 15) in vec4 kvInTexCoord7;
out vec4 kvColour0;
out vec4 kvColour1;
out vec4 kvTex0;
out vec4 kvTex1;
out vec4 kvTex2;
out vec4 kvTex3;
out vec4 kvTex4;
out vec4 kvTex5;
out vec4 kvTex6;
out vec4 kvTex7;
uniform vec4 kvVC[256];
uniform ivec4 kvVI[16];
uniform bool kvVB[16];
uniform vec4 kvScreenFix;
mat4 kvRows(int first) { return mat4(kvVC[first], kvVC[first + 1], kvVC[first + 2], kvVC[first + 3]); }
)";

// Pictures are drawn upside down into their targets, so that row 0 of every target is the top of the
// picture: y is negated (which also reverses the winding), half a pixel moves the pixel centres onto whole
// coordinates, and depth goes from 0..w to -w..w. The window, whose rows run from the bottom, is drawn the
// right way up: kvScreenFix.w is -1 there and 1 elsewhere.
const char* const kVertexEpilogue = R"(
void main()
{
    kvColour0 = vec4(1.0);
    kvColour1 = vec4(0.0);
    kvTex0 = vec4(0.0, 0.0, 0.0, 1.0);
    kvTex1 = kvTex0; kvTex2 = kvTex0; kvTex3 = kvTex0; kvTex4 = kvTex0; kvTex5 = kvTex0; kvTex6 = kvTex0;
    kvTex7 = kvTex0;
    kvUserMain();
    vec4 p = gl_Position;
    gl_Position = vec4(p.x + kvScreenFix.x * p.w, kvScreenFix.w * (-p.y + kvScreenFix.y * p.w), 2.0 * p.z - p.w, p.w);
}
)";

const char* const kPixelHeader = R"(#version 330 core
in vec4 kvColour0;
in vec4 kvColour1;
in vec4 kvTex0;
in vec4 kvTex1;
in vec4 kvTex2;
in vec4 kvTex3;
in vec4 kvTex4;
in vec4 kvTex5;
in vec4 kvTex6;
in vec4 kvTex7;
layout(location = 0) out vec4 kvOut;
uniform vec4 kvPC[224];
uniform ivec4 kvPI[16];
uniform bool kvPB[16];
uniform float kvAlphaRef;
)";

const char* const kCompareText[] = {"false", "<", "==", "<=", ">", "!=", ">=", "true"};

void StripVersion(std::string_view body, std::string& out)
{
    size_t at = 0;
    while (at < body.size())
    {
        size_t end = body.find('\n', at);
        if (end == std::string_view::npos)
            end = body.size();
        std::string_view line = body.substr(at, end - at);
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos && line.substr(first).starts_with("#version"))
            out += "\n";
        else
        {
            out += line;
            out += "\n";
        }
        at = end + 1;
    }
}

void AppendBody(std::string_view body, std::string& out)
{
    out += "#define main kvUserMain\n#line 1\n";
    StripVersion(body, out);
    out += "#undef main\n";
}

} // namespace

const char* const kPassThroughVertexBody = R"(
void main()
{
    gl_Position = kvInPosition;
    kvColour0 = kvInColour0;
    kvTex0 = kvInTexCoord0;
    kvTex1 = kvInTexCoord1;
}
)";

const char* const kTextureStagesPixelBody = R"(
uniform sampler2D kvSampler0;
uniform sampler2D kvSampler1;
uniform ivec4 kvStageOps;       // colour and alpha of stage 0, then of stage 1
uniform ivec2 kvStageProjected;

vec4 kvSample(int stage)
{
    if (stage == 0)
        return kvStageProjected.x != 0 ? textureProj(kvSampler0, kvTex0) : texture(kvSampler0, kvTex0.xy);
    return kvStageProjected.y != 0 ? textureProj(kvSampler1, kvTex1) : texture(kvSampler1, kvTex1.xy);
}

vec4 kvApply(int op, vec4 texel, vec4 current)
{
    if (op == 1) return texel;
    if (op == 3) return texel * current;
    if (op == 4) return min(2.0 * texel * current, vec4(1.0));
    return current;
}

void main()
{
    vec4 current = kvColour0;
    for (int stage = 0; stage < 2; ++stage)
    {
        int colourOp = stage == 0 ? kvStageOps.x : kvStageOps.z;
        int alphaOp = stage == 0 ? kvStageOps.y : kvStageOps.w;
        if (colourOp == 0)
            break;
        vec4 texel = kvSample(stage);
        vec3 rgb = kvApply(colourOp, texel, current).rgb;
        float a = kvApply(alphaOp == 0 ? 2 : alphaOp, texel, current).a;
        current = vec4(rgb, a);
    }
    kvOut = current;
}
)";

std::string ComposeVertexSource(std::string_view body)
{
    std::string out = kVertexHeader;
    AppendBody(body, out);
    out += kVertexEpilogue;
    return out;
}

std::string ComposePixelSource(std::string_view body, uint32_t alphaVariant)
{
    std::string out = kPixelHeader;
    AppendBody(body, out);
    out += "void main()\n{\n    kvOut = vec4(0.0);\n    kvUserMain();\n";
    if (alphaVariant > 0 && alphaVariant < kAlphaVariants)
    {
        // Compared in steps of 1/255, as the reference is given.
        out += "    float kvAlpha = floor(clamp(kvOut.a, 0.0, 1.0) * 255.0 + 0.5);\n";
        const uint32_t func = alphaVariant - 1;
        if (func == uint32_t(eCompare::Never))
            out += "    discard;\n";
        else
        {
            out += "    if (!(kvAlpha ";
            out += kCompareText[func];
            out += " kvAlphaRef))\n        discard;\n";
        }
    }
    out += "}\n";
    return out;
}

GLuint CompileShader(GLenum stage, const std::string& source, std::string* log)
{
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    if (log)
    {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(size_t(length) + 1, 0);
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        *log = text.data();
    }
    glDeleteShader(shader);
    return 0;
}

GLuint LinkProgram(GLuint vertex, GLuint pixel, std::string* log)
{
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, pixel);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    glDetachShader(program, vertex);
    glDetachShader(program, pixel);
    if (ok)
        return program;
    if (log)
    {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(size_t(length) + 1, 0);
        glGetProgramInfoLog(program, length, nullptr, text.data());
        *log = text.data();
    }
    glDeleteProgram(program);
    return 0;
}

} // namespace Gfx::Gl
