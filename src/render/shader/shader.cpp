#include "render/shader/shader.h"

#include "render/resources/current_device.h"
#include "render/shader/global_shader_registers.h"

#include "platform/gfx/device.h"

#include <algorithm>

namespace
{
sShaderBindFilters gFilters;
const cShader* gLastBound = nullptr;
const Gfx::cPixelProgram* gLastPixel = nullptr;
uint64_t gNextShaderSerial = 1;

auto ByName(std::vector<sShaderRegisterDescriptor>& table, std::string_view name)
{
    return std::lower_bound(table.begin(), table.end(), name,
                            [](const sShaderRegisterDescriptor& d, std::string_view key) { return d.mName < key; });
}
} // namespace

sShaderBindFilters& ShaderBindFilters()
{
    return gFilters;
}

const cShader* LastBoundShader()
{
    return gLastBound;
}

void ForgetBoundShader()
{
    gLastBound = nullptr;
    gLastPixel = nullptr;
}

cShader::cShader(std::string key) : mKey(std::move(key)), mSerial(gNextShaderSerial++) {}

cShader::~cShader()
{
    if (gLastBound == this)
        ForgetBoundShader();
}

sShaderRegisterDescriptor* cShader::FindDescriptor(eShaderStage stage, std::string_view name)
{
    auto& table = Table(stage);
    auto it = ByName(table, name);
    return it != table.end() && it->mName == name ? &*it : nullptr;
}

void cShader::AddDescriptor(eShaderStage stage, sShaderRegisterDescriptor descriptor)
{
    auto& table = Table(stage);
    auto it = ByName(table, descriptor.mName);
    if (it == table.end() || it->mName != descriptor.mName)
        table.insert(it, std::move(descriptor));
}

void cShader::SetPrograms(std::unique_ptr<Gfx::cVertexProgram> vertex, std::unique_ptr<Gfx::cPixelProgram> pixel,
                          std::string_view pixelSource)
{
    if (gLastBound == this)
        ForgetBoundShader();
    mValid = vertex && pixel;
    mVertexProgram = std::move(vertex);
    mPixelProgram = std::move(pixel);
    mPixelSource = mPixelProgram ? std::string(pixelSource) : std::string();
    mSwitchesNamed = PixelSwitchesNamed(mPixelSource);
    for (auto& variant : mPixelVariants)
        variant.reset();
    mVariantFailed.fill(false);
}

Gfx::cPixelProgram* cShader::PixelProgramFor(uint32_t switches)
{
    const uint32_t variant = switches & mSwitchesNamed;
    if (!variant || mVariantFailed[variant])
        return mPixelProgram.get();
    if (!mPixelVariants[variant])
    {
        Gfx::IDevice* device = CurrentGfxDevice();
        std::string source;
        for (uint32_t i = 0; i < uint32_t(ePixelSwitch::Count); ++i)
            if (variant & (1u << i))
                source += std::string("#define ") + PixelSwitchMacro(ePixelSwitch(i)) + " 1\n";
        source += mPixelSource;
        std::string log;
        mPixelVariants[variant] = device ? device->CreatePixelProgram(source, &log) : nullptr;
        if (!mPixelVariants[variant])
        {
            mVariantFailed[variant] = true;
            return mPixelProgram.get();
        }
    }
    return mPixelVariants[variant].get();
}

void cShader::Bind()
{
    Gfx::cPixelProgram* pixel = PixelProgramFor(PixelSwitches());
    const bool changed = !gFilters.mShader || gLastBound != this || gLastPixel != pixel;
    Gfx::IDevice* device = CurrentGfxDevice();
    if (changed && device)
    {
        device->SetVertexProgram(mVertexProgram.get());
        device->SetPixelProgram(pixel);
    }
    gLastBound = this;
    gLastPixel = pixel;
    mGlobalBindings.Upload(changed);
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
        globals->Update();
}
