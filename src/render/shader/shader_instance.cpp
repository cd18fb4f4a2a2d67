#include "render/shader/shader_instance.h"

#include "render/shader/global_register_file.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader.h"
#include "render/shader/shader_bytes.h"
#include "render/shader/shader_file_format.h"
#include "render/shader/shader_key.h"
#include "render/shader/shader_set.h"
#include "render/texture/texture.h"

#include "platform/gfx/resources.h"

#include "core/format.h"

namespace
{
uint32_t gNextInstanceId = 0;
const cShaderInstance* gLastApplied = nullptr;
/// Longest instance name kept whole.
constexpr uint32_t kWholeName = 1u << 20;
constexpr size_t kMinValueEntry = 4 + 4 + 4;

Pigmo2::cShaderRegisterData* FindGlobal(const std::string& name)
{
    cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    if (!globals)
        return nullptr;
    if (Pigmo2::cShaderRegisterData* f = globals->FindConstant(name, true))
        return f;
    return globals->FindSampler(name, true);
}

bool ServedByKind(uint32_t kind)
{
    return kind == uint32_t(eShaderRegisterKind::Float) || kind == uint32_t(eShaderRegisterKind::Sampler);
}
} // namespace

const cShaderInstance* LastAppliedInstance()
{
    return gLastApplied;
}

void ForgetAppliedInstance()
{
    gLastApplied = nullptr;
}

cShaderInstance::cShaderInstance() : mId(gNextInstanceId++) {}

cShaderInstance::cShaderInstance(std::string_view shaderName) : mId(gNextInstanceId++)
{
    cShaderManager* manager = ShaderManager();
    mShader = manager ? manager->FindShader(ShaderKey(shaderName)) : nullptr;
    char name[160];
    StrFormat(name, sizeof(name), "%p (%s)", static_cast<const void*>(this), std::string(shaderName).c_str());
    mName = name;
    if (!mShader)
        return;
    for (eShaderStage stage : {eShaderStage::Vertex, eShaderStage::Pixel})
        for (const sShaderRegisterDescriptor& d : mShader->Descriptors(stage))
        {
            if (!ServedByKind(d.mKind) || FindGlobal(d.mName))
                continue;
            auto value = Pigmo2::MakeShaderRegisterData(d.mKind, d.mRegisters);
            value->SetFresh(false);
            auto binding = std::make_unique<cShaderRegisterBinding>(d.mName);
            binding->SetValue(value.release(), true);
            binding->Set(d.mFirst, d.mRegisters, true);
            mBindings.Add(stage, std::move(binding));
        }
}

cShaderInstance::~cShaderInstance()
{
    if (gLastApplied == this)
        gLastApplied = nullptr;
}

bool cShaderInstance::Read(cShaderBytes& bytes, Pigmo2::cTextureManager* textures)
{
    mKey = bytes.ReadU32();
    mName = bytes.ReadCountedString(kWholeName);
    const std::string shaderKey = bytes.ReadCountedString(kInstanceKeyBuffer);
    if (bytes.Failed())
        return false;
    cShaderManager* manager = ShaderManager();
    mShader = manager ? manager->FindShader(shaderKey) : nullptr;
    return ReadValues(bytes, eShaderStage::Vertex, textures) && ReadValues(bytes, eShaderStage::Pixel, textures);
}

bool cShaderInstance::ReadValues(cShaderBytes& bytes, eShaderStage stage, Pigmo2::cTextureManager* textures)
{
    const uint32_t count = bytes.ReadU32();
    if (bytes.Failed() || size_t(count) * kMinValueEntry > bytes.Left())
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const std::string name = bytes.ReadCountedString(kRegisterNameBuffer);
        const uint32_t kind = bytes.ReadU32();
        if (bytes.Failed())
            return false;
        if (Pigmo2::cShaderRegisterData* global = FindGlobal(name))
        {
            // The global's own reader takes the bytes only when the entry is of its kind; any other entry
            // is stepped over by the kind the file gives, so the rest of the file stays in step.
            const bool ok = uint32_t(global->Kind()) == kind
                                ? global->ReadMaterialValue(bytes, textures)
                                : Pigmo2::cShaderRegisterData::SkipMaterialValue(bytes, kind);
            if (!ok)
                return false;
            continue;
        }
        if (!ServedByKind(kind))
        {
            if (!Pigmo2::cShaderRegisterData::SkipMaterialValue(bytes, kind))
                return false;
            continue;
        }
        auto value = Pigmo2::MakeShaderRegisterData(kind, 0);
        if (!value->ReadMaterialValue(bytes, textures))
            return false;
        auto binding = std::make_unique<cShaderRegisterBinding>(name);
        binding->SetValue(value.release(), true);
        if (mShader)
            if (sShaderRegisterDescriptor* d = mShader->FindDescriptor(stage, name))
            {
                binding->Set(d->mFirst, d->mRegisters, true);
                d->mServed = true;
            }
        mBindings.Add(stage, std::move(binding));
    }
    return true;
}

bool cShaderInstance::SamplesOnlyVouchedTextures() const
{
    bool vouched = true;
    mBindings.ForEach(eShaderStage::Pixel, [&](const cShaderRegisterBinding& binding) {
        const Pigmo2::cShaderRegisterData* value = binding.Value();
        if (!value || value->Kind() != eShaderRegisterKind::Sampler)
            return;
        const Pigmo2::cTexture* texture = static_cast<const Pigmo2::cShaderRegisterDataSampler*>(value)->Texture();
        const Gfx::cTexture* device = texture ? texture->DeviceTexture() : nullptr;
        // A file's texture gives up its memory copy once loaded; one the game paints keeps it to repaint.
        if (!device || !(device->OnlyOnDevice() || texture->AlphaWhole()))
            vouched = false;
    });
    return vouched;
}

bool cShaderInstance::Apply()
{
    if (!mShader)
        return false;
    // Programs set by other means (legacy drawing, built-ins) may have overwritten this instance's
    // registers: a shader that must be bound again takes the instance's values again too.
    const bool changed = !ShaderBindFilters().mInstance || gLastApplied != this || LastBoundShader() != mShader;
    gLastApplied = this;
    mShader->Bind();
    mBindings.Upload(changed);
    return true;
}
