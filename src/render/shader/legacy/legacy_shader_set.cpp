#include "render/shader/legacy/legacy_shader_set.h"

#include "render/legacy/legacy_texture_stages.h"
#include "render/legacy/legacy_transforms.h"
#include "render/resources/current_device.h"
#include "render/shader/legacy/legacy_mesh.h"
#include "render/shader/legacy/legacy_shader_source.h"
#include "render/shader/shader.h"
#include "render/shader/shader_bytes.h"

#include "core/fatal_error.h"
#include "core/format.h"
#include "platform/gfx/device.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Legacy
{

namespace
{
/// Stage 0's mode that draws with the device's own texture stages instead of a pixel shader.
constexpr uint32_t kStageModeFixed = 20;
constexpr uint32_t kConstantBit = 0x40;

Gfx::sVertexElement Element(eLegacyElement e, uint16_t& offset, uint8_t& texCoords)
{
    using Gfx::eElementType;
    using Gfx::eElementUsage;
    Gfx::sVertexElement out;
    out.mOffset = offset;
    auto set = [&](eElementType type, eElementUsage usage, uint8_t index, uint16_t bytes) {
        out.mType = type;
        out.mUsage = usage;
        out.mUsageIndex = index;
        offset = uint16_t(offset + bytes);
    };
    switch (e)
    {
    case eLegacyElement::kP: set(eElementType::Float3, eElementUsage::Position, 0, 12); break;
    case eLegacyElement::kP4: set(eElementType::Float4, eElementUsage::Position, 0, 16); break;
    case eLegacyElement::kN: set(eElementType::Float3, eElementUsage::Normal, 0, 12); break;
    case eLegacyElement::kCol: set(eElementType::Colour, eElementUsage::Colour, 0, 4); break;
    case eLegacyElement::kBI: set(eElementType::UByte4, eElementUsage::BlendIndices, 0, 4); break;
    case eLegacyElement::kBW: set(eElementType::Colour, eElementUsage::BlendWeight, 0, 4); break;
    case eLegacyElement::kT2: set(eElementType::Float2, eElementUsage::TexCoord, texCoords++, 8); break;
    case eLegacyElement::kF1Tex0: set(eElementType::Float1, eElementUsage::TexCoord, 0, 4); break;
    case eLegacyElement::kF1Tex1: set(eElementType::Float1, eElementUsage::TexCoord, 1, 4); break;
    case eLegacyElement::kF1Weight: set(eElementType::Float1, eElementUsage::BlendWeight, 0, 4); break;
    case eLegacyElement::kColTex0: set(eElementType::Colour, eElementUsage::TexCoord, 0, 4); break;
    }
    return out;
}

std::string ReadShaderFile(const char* name, eLegacyShaderKind kind)
{
    std::vector<uint8_t> bytes;
    const std::string path = LegacyShaderPath(name, kind);
    if (!ReadWholeFile(path.c_str(), bytes, true))
        return {};
    return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), uint8_t(0)));
}

std::string Checked(cLegacyShaderSet::SourceFn source, const char* name, eLegacyShaderKind kind)
{
    std::string text = source(name, kind);
    if (text.empty())
        FatalErrorFormat("Legacy shader file '%s' is missing or empty", LegacyShaderPath(name, kind).c_str());
    return text;
}

template <typename T>
auto ById(const std::vector<T>& table, uint32_t id)
{
    auto it = std::lower_bound(table.begin(), table.end(), id, [](const T& e, uint32_t key) { return e.mId < key; });
    return it != table.end() && it->mId == id ? &*it : nullptr;
}
} // namespace

std::string LegacyShaderPath(const char* name, eLegacyShaderKind kind)
{
    char path[160];
    StrFormat(path, sizeof(path), "root_archive|legacyshader/%s.%cso", name,
              kind == eLegacyShaderKind::Pixel ? 'p' : 'v');
    return path;
}

cLegacyShaderSet::cLegacyShaderSet() = default;

cLegacyShaderSet::~cLegacyShaderSet()
{
    if (LegacyShaders() == this)
        SetLegacyShaders(nullptr);
    SetActiveLegacyShaderSet(nullptr);
}

void cLegacyShaderSet::Load(bool pixelShaders, SourceFn source)
{
    if (!source)
        source = ReadShaderFile;
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!device)
        return;
    std::string log;
    // Files are opened in name order, as they lie in the archive.
    auto byName = [](const auto& a, const auto& b) { return std::string_view(a.mName) < std::string_view(b.mName); };
    if (pixelShaders)
    {
        std::vector<sLegacyPixelShaderEntry> order(LegacyPixelShaderTable().begin(), LegacyPixelShaderTable().end());
        std::sort(order.begin(), order.end(), byName);
        for (const sLegacyPixelShaderEntry& e : order)
        {
            auto program = device->CreatePixelProgram(Checked(source, e.mName, eLegacyShaderKind::Pixel), &log);
            if (!program)
                FatalErrorFormat("CreatePixelShader() failed: %s: %s", e.mName, log.c_str());
            mPixel.push_back({e.mId, std::move(program)});
        }
        mPixelFallback = LegacyPixelShaderTable()[0].mId;
    }
    std::vector<sLegacyVertexShaderEntry> order(LegacyVertexShaderTable().begin(), LegacyVertexShaderTable().end());
    std::sort(order.begin(), order.end(), byName);
    for (const sLegacyVertexShaderEntry& e : order)
    {
        std::vector<Gfx::sVertexElement> elements;
        uint16_t offset = 0;
        uint8_t texCoords = 0;
        for (uint32_t i = 0; i < e.mElementCount; ++i)
            elements.push_back(Element(e.mElements[i], offset, texCoords));
        auto layout = device->CreateVertexLayout(elements);
        if (!layout)
            FatalErrorFormat("CreateVertexDeclaration() failed: %s", e.mName);
        auto program = device->CreateVertexProgram(Checked(source, e.mName, eLegacyShaderKind::Vertex), &log);
        if (!program)
            FatalErrorFormat("CreateVertexShader() failed: %s: %s", e.mName, log.c_str());
        mVertex.push_back({e.mId, std::move(layout), std::move(program)});
    }
    mVertexFallback = LegacyVertexShaderTable()[0].mId;
    std::sort(mPixel.begin(), mPixel.end(), [](const sPixel& a, const sPixel& b) { return a.mId < b.mId; });
    std::sort(mVertex.begin(), mVertex.end(), [](const sVertex& a, const sVertex& b) { return a.mId < b.mId; });
    SetActiveLegacyShaderSet(this);
}

const cLegacyShaderSet::sVertex* cLegacyShaderSet::FindVertex(uint32_t id) const
{
    const sVertex* v = ById(mVertex, id);
    return v ? v : ById(mVertex, mVertexFallback);
}

const cLegacyShaderSet::sPixel* cLegacyShaderSet::FindPixel(uint32_t id) const
{
    const sPixel* p = ById(mPixel, id);
    return p ? p : ById(mPixel, mPixelFallback);
}

Gfx::cVertexProgram* cLegacyShaderSet::FindVertexProgram(uint32_t id) const
{
    const sVertex* v = ById(mVertex, id);
    return v ? v->mProgram.get() : nullptr;
}

Gfx::cPixelProgram* cLegacyShaderSet::FindPixelProgram(uint32_t id) const
{
    const sPixel* p = ById(mPixel, id);
    return p ? p->mProgram.get() : nullptr;
}

void cLegacyShaderSet::UploadVertexConstants(uint32_t id)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!device)
        return;
    const sLegacyTransforms& t = LegacyTransforms();
    const auto put = [&](uint32_t reg, float x, float y, float z, float w) {
        const float v[4] = {x, y, z, w};
        device->SetVertexFloats(reg, v, 1);
    };
    float rows[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            rows[r * 4 + c] = t.mWorldViewProjection[c][r];
    device->SetVertexFloats(kLegacyWorldViewProj, rows, 4);

    const auto kind = eLegacyVertexKind(id & 0xFF);
    const bool fog = ((id >> 24) & 0xFF) == 1;
    const bool lit = kind == eLegacyVertexKind::Lit || kind == eLegacyVertexKind::Spec ||
                     kind == eLegacyVertexKind::Bike || kind == eLegacyVertexKind::Animated;
    const bool toon = kind == eLegacyVertexKind::Toon || kind == eLegacyVertexKind::AnimatedToon;
    const bool eye = kind == eLegacyVertexKind::Sunny || kind == eLegacyVertexKind::SunnyGenerated ||
                     kind == eLegacyVertexKind::Glass || toon;
    if (eye)
        put(kLegacyEye, t.mEye.x, t.mEye.y, t.mEye.z, 1.0f);
    if (kind == eLegacyVertexKind::FaceMe)
    {
        // The camera's horizontal right axis, for quads that turn to face it.
        const float x = t.mView[0].x, z = t.mView[0].z;
        const float length = std::sqrt(x * x + z * z);
        put(kLegacyFaceMe, length > 0.0f ? x / length : 1.0f, 0.0f, length > 0.0f ? z / length : 0.0f, 1.0f);
    }
    if (lit || toon)
    {
        const sLegacyLight& light = LegacyLight();
        put(kLegacyAmbient, light.mAmbient[0] * light.mScales[1], light.mAmbient[1] * light.mScales[2],
            light.mAmbient[2] * light.mScales[3], 1.0f);
        put(kLegacyDiffuse, light.mDiffuse[0] * light.mScales[0], light.mDiffuse[1] * light.mScales[0],
            light.mDiffuse[2] * light.mScales[0], 0.0f);
        // Into object space through the world rotation, then pointing at the light.
        float d[3];
        for (int r = 0; r < 3; ++r)
            d[r] = light.mDirection[0] * t.mWorld[r].x + light.mDirection[1] * t.mWorld[r].y +
                   light.mDirection[2] * t.mWorld[r].z;
        const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const float scale = length > 0.0f ? -1.0f / length : 0.0f;
        put(kLegacyLightDir, d[0] * scale, d[1] * scale, d[2] * scale, 0.0f);
        put(kLegacyMisc, 0.5f, 0.25f, mMeshValue, 1.0f);
    }
    if (fog)
        put(kLegacyFog, 0.0f, 0.0f, 0.0f, 0.0f);
}

void cLegacyShaderSet::SelectVertexShader(uint32_t id)
{
    UploadVertexConstants(id);
    if (int64_t(id) == mCurrentVertex)
        return;
    Gfx::IDevice* device = CurrentGfxDevice();
    const sVertex* shader = FindVertex(id);
    if (!device || !shader)
        return;
    ForgetBoundShader();
    device->SetVertexLayout(shader->mLayout.get());
    device->SetVertexProgram(shader->mProgram.get());
    mCurrentVertex = id;
}

void cLegacyShaderSet::UploadPixelConstants()
{
    uint32_t constantStages = 0;
    for (uint32_t stage = 0; stage < 4; ++stage)
        constantStages += (uint32_t(mCurrentPixel) >> (8 * stage) & kConstantBit) != 0;
    Gfx::IDevice* device = CurrentGfxDevice();
    if (device && constantStages && mCurrentPixel >= 0)
        device->SetPixelFloats(0, mPixelConstants.data(), std::min<uint32_t>(constantStages, 2));
    mPixelDirty = false;
}

void cLegacyShaderSet::SelectPixelShader(uint32_t modeWord)
{
    if (int64_t(modeWord) == mCurrentPixel)
    {
        if (mPixelDirty)
            UploadPixelConstants();
        return;
    }
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!device)
        return;
    ForgetBoundShader();
    mCurrentPixel = modeWord;
    if ((modeWord & 0xFF) == kStageModeFixed)
    {
        device->SetPixelProgram(nullptr);
        device->SetStageState(0, Gfx::eStageState::ColourOp, uint32_t(Gfx::eStageOp::ModulateTwice));
        device->SetStageState(0, Gfx::eStageState::AlphaOp, uint32_t(Gfx::eStageOp::Modulate));
        device->SetStageState(1, Gfx::eStageState::ColourOp, uint32_t(Gfx::eStageOp::Disable));
        return;
    }
    const sPixel* shader = FindPixel(modeWord);
    device->SetPixelProgram(shader ? shader->mProgram.get() : nullptr);
    UploadPixelConstants();
}

void cLegacyShaderSet::ResetFrameCaches()
{
    if (Gfx::IDevice* device = CurrentGfxDevice())
    {
        // c1.x is a negative quiet NaN, as the shaders expect of an unset register.
        const float base[8] = {0.0f, 1.0f, 2.0f, 768.0f, std::bit_cast<float>(0xFFC00000u), 0.0f, 0.0f, 0.0f};
        device->SetVertexFloats(0, base, 2);
        const float misc[4] = {0.5f, 0.25f, 0.0f, 0.0f};
        device->SetVertexFloats(kLegacyMisc, misc, 1);
    }
    mPixelConstants.fill(0.0f);
    mPixelDirty = false;
    mCurrentPixel = -1;
    mCurrentVertex = -1;
}

void cLegacyShaderSet::SetLegacyLight(float r, float g, float b, float a, uint32_t index)
{
    if (index > 1)
        return;
    const float values[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        mPixelConstants[index * 4 + i] = std::clamp(values[i], 0.0f, 1.0f);
    mPixelDirty = true;
}

} // namespace Legacy
