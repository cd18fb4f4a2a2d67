#pragma once
// The materials of one model or material set, read from "<name>.shaderinst" and found by material key.

#include "render/shader/shader_instance.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Pigmo2
{

class cMaterialComboManager
{
public:
    cMaterialComboManager(std::string_view name, Pigmo2::cTextureManager* textures);
    /// Filled from a material file's bytes already in memory.
    cMaterialComboManager(std::string_view name, std::span<const uint8_t> bytes, Pigmo2::cTextureManager* textures);
    ~cMaterialComboManager();
    cMaterialComboManager(const cMaterialComboManager&) = delete;
    cMaterialComboManager& operator=(const cMaterialComboManager&) = delete;

    /// Reads "<name>.shaderinst"; a missing or foreign file leaves the table empty.
    void Load(std::string_view name, Pigmo2::cTextureManager* textures);
    cShaderInstance* Find(uint32_t key) const;
    /// The key of one of this table's instances; false for an instance it does not hold.
    bool KeyOf(const cShaderInstance* instance, uint32_t& key) const;
    /// The first instance of that name in key order.
    cShaderInstance* FindByName(std::string_view name) const;

    const std::string& Name() const { return mName; }
    size_t Count() const { return mInstances.size(); }
    /// In key order.
    cShaderInstance& At(size_t index) const { return *mInstances[index].mInstance; }

private:
    void Read(std::span<const uint8_t> bytes, Pigmo2::cTextureManager* textures, const char* source);
    void Insert(std::unique_ptr<cShaderInstance> instance);

    struct sEntry
    {
        uint32_t mKey;
        std::unique_ptr<cShaderInstance> mInstance;
    };
    std::string mName;
    std::vector<sEntry> mInstances; ///< By key
};

} // namespace Pigmo2
