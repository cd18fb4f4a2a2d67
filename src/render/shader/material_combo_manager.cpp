#include "render/shader/material_combo_manager.h"

#include "render/shader/shader.h"
#include "render/shader/shader_bytes.h"
#include "render/shader/shader_file_format.h"

#include "core/debug_output.h"

#include <algorithm>

namespace Pigmo2
{

namespace
{
/// What a material whose shader is missing or broken draws with.
constexpr const char* kErrorShader = "error";
constexpr size_t kMinInstanceRecord = 4 + 4 + 4 + 4 + 4;
} // namespace

cMaterialComboManager::cMaterialComboManager(std::string_view name, Pigmo2::cTextureManager* textures) : mName(name)
{
    Load(name, textures);
}

cMaterialComboManager::cMaterialComboManager(std::string_view name, std::span<const uint8_t> bytes,
                                             Pigmo2::cTextureManager* textures)
    : mName(name)
{
    Read(bytes, textures, mName.c_str());
}

cMaterialComboManager::~cMaterialComboManager() = default;

void cMaterialComboManager::Load(std::string_view name, Pigmo2::cTextureManager* textures)
{
    const std::string path = std::string(name) + "." + kShaderInstanceExtension;
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(path.c_str(), bytes, true))
        Read(bytes, textures, path.c_str());
}

void cMaterialComboManager::Read(std::span<const uint8_t> bytes, Pigmo2::cTextureManager* textures, const char* source)
{
    cShaderBytes in(bytes);
    if (in.ReadU32() != kShaderInstanceTag || in.ReadU32() != kShaderInstanceVersion)
        return;
    in.ReadU32(); // chunk tag, not compared
    const uint32_t count = in.ReadU32();
    if (in.Failed() || size_t(count) * kMinInstanceRecord > in.Left())
    {
        DebugPrintf("%s: material count exceeds the file\n", source);
        return;
    }
    mInstances.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        auto instance = std::make_unique<cShaderInstance>();
        if (!instance->Read(in, textures))
        {
            DebugPrintf("%s: material %u of %u damaged; the rest is not read\n", source, i + 1, count);
            return;
        }
        if (!instance->Shader() || !instance->Shader()->IsValid())
        {
            const uint32_t key = instance->Key();
            instance = std::make_unique<cShaderInstance>(kErrorShader);
            instance->SetKey(key);
        }
        Insert(std::move(instance));
    }
    in.ReadU32();
}

void cMaterialComboManager::Insert(std::unique_ptr<cShaderInstance> instance)
{
    const uint32_t key = instance->Key();
    auto it = std::lower_bound(mInstances.begin(), mInstances.end(), key,
                               [](const sEntry& e, uint32_t k) { return e.mKey < k; });
    if (it != mInstances.end() && it->mKey == key)
        return;
    mInstances.insert(it, {key, std::move(instance)});
}

cShaderInstance* cMaterialComboManager::Find(uint32_t key) const
{
    auto it = std::lower_bound(mInstances.begin(), mInstances.end(), key,
                               [](const sEntry& e, uint32_t k) { return e.mKey < k; });
    return it != mInstances.end() && it->mKey == key ? it->mInstance.get() : nullptr;
}

bool cMaterialComboManager::KeyOf(const cShaderInstance* instance, uint32_t& key) const
{
    for (const sEntry& entry : mInstances)
        if (entry.mInstance.get() == instance)
        {
            key = entry.mKey;
            return true;
        }
    return false;
}

cShaderInstance* cMaterialComboManager::FindByName(std::string_view name) const
{
    for (const sEntry& e : mInstances)
        if (e.mInstance->Name() == name)
            return e.mInstance.get();
    return nullptr;
}

} // namespace Pigmo2
