#include "render/shader/shader.h"

#include "render/resources/current_device.h"
#include "render/shader/global_shader_registers.h"

#include "platform/gfx/device.h"

#include <algorithm>

namespace
{
sShaderBindFilters gFilters;
const cShader* gLastBound = nullptr;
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
}

cShader::cShader(std::string key) : mKey(std::move(key)), mSerial(gNextShaderSerial++) {}

cShader::~cShader()
{
    if (gLastBound == this)
        gLastBound = nullptr;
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

void cShader::SetPrograms(std::unique_ptr<Gfx::cVertexProgram> vertex, std::unique_ptr<Gfx::cPixelProgram> pixel)
{
    mValid = vertex && pixel;
    mVertexProgram = std::move(vertex);
    mPixelProgram = std::move(pixel);
}

void cShader::Bind()
{
    const bool changed = !gFilters.mShader || gLastBound != this;
    Gfx::IDevice* device = CurrentGfxDevice();
    if (changed && device)
    {
        device->SetVertexProgram(mVertexProgram.get());
        device->SetPixelProgram(mPixelProgram.get());
    }
    gLastBound = this;
    mGlobalBindings.Upload(changed);
    if (cGlobalShaderRegisters* globals = GlobalShaderRegisters())
        globals->Update();
}
