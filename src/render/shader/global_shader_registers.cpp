#include "render/shader/global_shader_registers.h"

#include "render/shader/shader_bytes.h"

#include "core/debug_output.h"
#include "render/shader/shader_set.h"
#include "render/texture/texture.h"

#include <algorithm>

namespace
{
cGlobalShaderRegisters* gGlobalRegisters = nullptr;
uint64_t gLastSerial = 0;

template <typename V>
auto LowerBound(V& table, std::string_view name)
{
    return std::lower_bound(table.begin(), table.end(), name,
                            [](const auto& entry, std::string_view key) { return entry.mName < key; });
}

template <typename V>
auto Lookup(V& table, std::string_view name)
{
    auto it = LowerBound(table, name);
    return it != table.end() && it->mName == name ? it : table.end();
}

/// Inserts or replaces; false when a new name would overflow the table.
template <typename V, typename P>
bool InsertNamed(V& table, std::string_view name, P value, size_t capacity, const char* what)
{
    auto it = LowerBound(table, name);
    if (it != table.end() && it->mName == name)
    {
        it->mValue = std::move(value);
        return true;
    }
    if (table.size() >= capacity)
    {
        DebugPrintf("global shader %s table full, '%s' dropped\n", what, std::string(name).c_str());
        return false;
    }
    table.insert(it, {std::string(name), std::move(value)});
    return true;
}

// A sampler set by one part of the game (a track's cloud shadow, the static shadows under a race's bikes) is
// uploaded by every shader that names it, long after that part has gone: the menus' models draw with it after
// the race has unloaded. A texture that goes must leave no sampler behind.
void ForgetGoneTexture(const Pigmo2::cTexture* texture)
{
    if (gGlobalRegisters)
        gGlobalRegisters->ForgetTexture(texture);
}
} // namespace

cGlobalShaderRegisters* GlobalShaderRegisters()
{
    return gGlobalRegisters;
}

cGlobalShaderRegisters::cGlobalShaderRegisters() : mSerial(++gLastSerial)
{
    gGlobalRegisters = this;
    Pigmo2::SetTextureGoneListener(&ForgetGoneTexture);
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(kGlobalRegisterFilePath, bytes, false) && !Load(bytes, kGlobalRegisterFilePath))
        ReportDamagedShaderFile(kGlobalRegisterFilePath, "damaged");
}

cGlobalShaderRegisters::cGlobalShaderRegisters(std::span<const uint8_t> fileBytes) : mSerial(++gLastSerial)
{
    gGlobalRegisters = this;
    Pigmo2::SetTextureGoneListener(&ForgetGoneTexture);
    Load(fileBytes, "global register bytes");
}

cGlobalShaderRegisters::~cGlobalShaderRegisters()
{
    mVertexBound.clear();
    mPixelBound.clear();
    if (gGlobalRegisters == this)
    {
        gGlobalRegisters = nullptr;
        Pigmo2::SetTextureGoneListener(nullptr);
    }
}

void cGlobalShaderRegisters::ForgetTexture(const Pigmo2::cTexture* texture)
{
    // A null texture uploads as the default one, and stays safe while the default texture itself goes. A
    // cube sampler falls back to the default cube: a cube lookup in a 2D texture reads opaque black. While
    // the default cube itself goes, DefaultCubeTexture() is already null.
    if (!texture)
        return;
    for (auto& sampler : mSamplers)
        if (sampler.mValue->Texture() == texture)
            sampler.mValue->SetTexture(texture->IsCube() ? Pigmo2::DefaultCubeTexture() : nullptr);
}

bool cGlobalShaderRegisters::Load(std::span<const uint8_t> bytes, const char* source)
{
    sGlobalRegisterFile file;
    std::string reason;
    const bool whole = ReadGlobalRegisterFile(bytes, file, &reason);
    if (!whole)
        DebugPrintf("%s: %s; registers after it are missing\n", source, reason.c_str());
    mFloats.reserve(file.mFloats.size());
    for (const sGlobalFloatRecord& r : file.mFloats)
    {
        auto value = std::make_unique<Pigmo2::cShaderRegisterDataFloat>(r.mRegisters);
        value->SetFresh(false);
        Pigmo2::cShaderRegisterDataFloat* raw = value.get();
        if (!InsertNamed(mFloats, r.mName, std::move(value), kMaxGlobalFloatRegisters, "constant"))
            continue;
        AddBound(mVertexBound, r.mName, raw, r.mVertex, r.mRegisters);
        AddBound(mPixelBound, r.mName, raw, r.mPixel, r.mRegisters);
    }
    for (const std::string& name : file.mSamplers)
    {
        auto value = std::make_unique<Pigmo2::cShaderRegisterDataSampler>();
        value->SetFresh(false);
        InsertNamed(mSamplers, name, std::move(value), kMaxGlobalSamplerRegisters, "sampler");
    }
    return whole;
}

void cGlobalShaderRegisters::AddBound(std::vector<sBound>& list, const std::string& name,
                                      Pigmo2::cShaderRegisterData* value, int32_t first, uint32_t registers)
{
    if (first < 0)
        return;
    auto it = LowerBound(list, name);
    if (it != list.end() && it->mName == name)
    {
        // The first record of a name keeps the register; a later record's value replaced the table entry,
        // so the binding follows it.
        it->mBinding->SetValue(value, false);
        return;
    }
    auto binding = std::make_unique<cShaderRegisterBinding>(name);
    binding->SetValue(value, false);
    binding->Set(uint32_t(first), registers, true);
    list.insert(it, {name, std::move(binding), 0});
}

Pigmo2::cShaderRegisterDataFloat* cGlobalShaderRegisters::FindConstant(std::string_view name, bool quiet) const
{
    auto it = Lookup(mFloats, name);
    if (it != mFloats.end())
        return it->mValue.get();
    if (!quiet)
        DebugPrintf("global shader constant '%s' not found\n", std::string(name).c_str());
    return nullptr;
}

Pigmo2::cShaderRegisterDataSampler* cGlobalShaderRegisters::FindSampler(std::string_view name, bool quiet) const
{
    auto it = Lookup(mSamplers, name);
    if (it != mSamplers.end())
        return it->mValue.get();
    if (!quiet)
        DebugPrintf("global shader sampler '%s' not found\n", std::string(name).c_str());
    return nullptr;
}

Pigmo2::cShaderRegisterData* cGlobalShaderRegisters::FindRegister(std::string_view name, bool quiet) const
{
    if (Pigmo2::cShaderRegisterData* f = FindConstant(name, true))
        return f;
    if (Pigmo2::cShaderRegisterData* s = FindSampler(name, true))
        return s;
    if (!quiet)
        DebugPrintf("global shader register '%s' not found, either as float or sampler\n", std::string(name).c_str());
    return nullptr;
}

bool cGlobalShaderRegisters::AddConstant(std::string_view name, std::unique_ptr<Pigmo2::cShaderRegisterDataFloat> value)
{
    // A replaced value may still be bound stage-wide under this name: keep its binding on the new value.
    Pigmo2::cShaderRegisterDataFloat* raw = value.get();
    if (!InsertNamed(mFloats, name, std::move(value), kMaxGlobalFloatRegisters, "constant"))
        return false;
    for (auto* list : {&mVertexBound, &mPixelBound})
    {
        auto it = Lookup(*list, name);
        if (it != list->end())
            it->mBinding->SetValue(raw, false);
    }
    return true;
}

bool cGlobalShaderRegisters::AddSampler(std::string_view name,
                                        std::unique_ptr<Pigmo2::cShaderRegisterDataSampler> value)
{
    return InsertNamed(mSamplers, name, std::move(value), kMaxGlobalSamplerRegisters, "sampler");
}

const cShaderRegisterBinding* cGlobalShaderRegisters::FindStageBinding(eShaderStage stage, std::string_view name) const
{
    const auto& list = stage == eShaderStage::Vertex ? mVertexBound : mPixelBound;
    auto it = Lookup(list, name);
    return it != list.end() ? it->mBinding.get() : nullptr;
}

const cShaderRegisterBinding* cGlobalShaderRegisters::FindVertexBinding(std::string_view name) const
{
    return FindStageBinding(eShaderStage::Vertex, name);
}

const cShaderRegisterBinding* cGlobalShaderRegisters::FindPixelBinding(std::string_view name) const
{
    return FindStageBinding(eShaderStage::Pixel, name);
}

void cGlobalShaderRegisters::Upload(std::vector<sBound>& list, eShaderStage stage)
{
    for (sBound& entry : list)
        entry.mBinding->UploadChanged(stage, entry.mUploaded);
}

void cGlobalShaderRegisters::Update()
{
    Upload(mVertexBound, eShaderStage::Vertex);
    Upload(mPixelBound, eShaderStage::Pixel);
}

void cGlobalShaderRegisters::Invalidate()
{
    for (auto* list : {&mVertexBound, &mPixelBound})
        for (sBound& entry : *list)
            entry.mUploaded = 0;
}
