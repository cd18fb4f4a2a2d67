#include "render/shader/legacy/legacy_shader_source.h"

#include "core/format.h"

#include <algorithm>

namespace Legacy
{

namespace
{
constexpr uint32_t kStages = 4;

// Mode-byte layout: the low five bits name the operation, bit 5 takes alpha from elsewhere (the vertex on
// stage 0, the texture's blend on later stages), bit 6 multiplies by a pixel constant, bit 7 asks for fog.
constexpr uint32_t kOperationMask = 0x1F;
constexpr uint32_t kAlphaBit = 0x20;
constexpr uint32_t kConstantBit = 0x40;

enum eStageOperation : uint32_t
{
    kNone = 0,
    kTexture = 1,
    kMul = 2,
    kMul2 = 3,
    kScreen = 4,
    kAdd = 5,
    kAlphaMul = 7,
    kMulShadow = 12,
    kGlass = 13,
    kWet = 14,
    kSunny = 15,
};

uint32_t StageByte(uint32_t word, uint32_t stage)
{
    return (word >> (8 * stage)) & 0xFF;
}

std::string Line(const char* format, uint32_t a = 0, uint32_t b = 0)
{
    char text[256];
    StrFormat(text, sizeof(text), format, a, b);
    return text;
}

/// Stage 0: the vertex colour alone, or twice the texture times the vertex colour (grey 128 is neutral);
/// alpha is never doubled. The gouraud-alpha bit of stage 0 (the mode of all 2D drawing) takes the vertex
/// alpha together with the texture's, so that glyphs and pictures keep their shapes.
std::string FirstStage(uint32_t mode)
{
    if ((mode & kOperationMask) == kNone)
        return "    vec4 c = kvColour0;\n";
    std::string s = "    vec4 t0 = texture(kvSampler0, kvTex0.xy);\n";
    return s + "    vec4 c = vec4(2.0 * t0.rgb * kvColour0.rgb, t0.a * kvColour0.a);\n";
}

std::string LaterStage(uint32_t stage, uint32_t mode)
{
    std::string s = Line("    vec4 t%u = texture(kvSampler%u, ", stage, stage) + Line("kvTex%u.xy);\n", stage);
    const std::string t = Line("t%u", stage);
    switch (mode & kOperationMask)
    {
    case kTexture:
        if (mode & kAlphaBit)
            return s + "    c.rgb = mix(c.rgb, " + t + ".rgb, " + t + ".a);\n";
        return s + "    c.a *= " + t + ".a;\n";
    case kMul2: return s + "    c.rgb *= 2.0 * " + t + ".rgb;\n";
    case kScreen: return s + "    c.rgb = 1.0 - (1.0 - c.rgb) * (1.0 - " + t + ".rgb);\n";
    case kAdd: return s + "    c.rgb = min(c.rgb + " + t + ".rgb, 1.0);\n";
    case kAlphaMul: return s + "    c *= " + t + ";\n";
    case kGlass:
    case kWet:
    case kSunny: return s + "    c.rgb = min(c.rgb + " + t + ".rgb * " + t + ".a, 1.0);\n";
    default: return s + "    c.rgb *= " + t + ".rgb;\n";
    }
}
} // namespace

std::string LegacyPixelSource(uint32_t modeWord)
{
    uint32_t stages = 1;
    for (uint32_t stage = 1; stage < kStages; ++stage)
        if (StageByte(modeWord, stage))
            stages = stage + 1;
    std::string s;
    for (uint32_t stage = 0; stage < stages; ++stage)
        if (stage > 0 || (StageByte(modeWord, 0) & kOperationMask) != kNone)
            s += Line("uniform sampler2D kvSampler%u;\n", stage);
    s += "void main()\n{\n" + FirstStage(StageByte(modeWord, 0));
    for (uint32_t stage = 1; stage < stages; ++stage)
        if (StageByte(modeWord, stage))
            s += LaterStage(stage, StageByte(modeWord, stage));
    // Stages with the constant bit take the colour constants in turn: c0, then c1.
    uint32_t constant = 0;
    for (uint32_t stage = 0; stage < stages && constant < 2; ++stage)
        if (StageByte(modeWord, stage) & kConstantBit)
            s += Line("    c *= kvPC[%u];\n", constant++);
    return s + "    kvOut = c;\n}\n";
}

std::string LegacyVertexSource(const sLegacyVertexShaderEntry& shader)
{
    const auto kind = eLegacyVertexKind(shader.mId & 0xFF);
    const uint32_t textures = std::min<uint32_t>((shader.mId >> 8) & 0xFF, kStages);
    const uint32_t selected = (shader.mId >> 16) & 0xFF;
    bool colour = false, normal = false;
    uint32_t coordinates = 0;
    for (uint32_t i = 0; i < shader.mElementCount; ++i)
        switch (shader.mElements[i])
        {
        case eLegacyElement::kCol: colour = true; break;
        case eLegacyElement::kN: normal = true; break;
        case eLegacyElement::kT2:
        case eLegacyElement::kF1Tex0:
        case eLegacyElement::kColTex0: ++coordinates; break;
        default: break;
        }
    const bool lit = normal && (kind == eLegacyVertexKind::Lit || kind == eLegacyVertexKind::Spec ||
                                kind == eLegacyVertexKind::Bike || kind == eLegacyVertexKind::Animated ||
                                kind == eLegacyVertexKind::Toon || kind == eLegacyVertexKind::AnimatedToon ||
                                kind == eLegacyVertexKind::Glass);
    const bool generated = kind == eLegacyVertexKind::GouraudGenerated || kind == eLegacyVertexKind::WetGenerated ||
                           kind == eLegacyVertexKind::SunnyGenerated;

    std::string s = "void main()\n{\n";
    s += Line("    gl_Position = vec4(kvInPosition.xyz, 1.0) * kvRows(%u);\n", kLegacyWorldViewProj);
    s += colour ? "    vec4 colour = kvInColour0;\n" : "    vec4 colour = vec4(1.0);\n";
    if (lit)
        s += Line("    float lambert = max(dot(kvInNormal.xyz, kvVC[%u].xyz), 0.0);\n", kLegacyLightDir) +
             Line("    colour.rgb *= kvVC[%u].rgb + kvVC[%u].rgb * lambert;\n", kLegacyAmbient, kLegacyDiffuse);
    s += "    kvColour0 = colour;\n";
    for (uint32_t stage = 0; stage < textures; ++stage)
    {
        if (generated && stage == selected)
        {
            // Coordinates made from the position, scaled by the texture's own factor.
            s += Line("    kvTex%u = vec4(kvInPosition.xz * kvVC[%u].xy, 0.0, 1.0);\n", stage, kLegacyGenerated);
            continue;
        }
        if (coordinates == 0)
            break;
        // Stages beyond the stored sets share the last one.
        const uint32_t source = std::min(stage, coordinates - 1);
        s += Line("    kvTex%u = kvInTexCoord%u;\n", stage, source);
    }
    return s + "}\n";
}

} // namespace Legacy
