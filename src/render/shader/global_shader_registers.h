#pragma once
// The global shader registers: named values shared by every shader, made once from the global register
// file. Some have one fixed register for a whole stage and are uploaded apart from any shader.

#include "render/shader/global_register_file.h"
#include "render/shader/shader_register_binding.h"
#include "render/shader/shader_register_data.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class cGlobalShaderRegisters
{
public:
    /// Becomes the global table and loads the global register file; a missing file leaves the tables empty.
    cGlobalShaderRegisters();
    /// Becomes the global table, filled from the file's bytes (as the data builder wrote them).
    explicit cGlobalShaderRegisters(std::span<const uint8_t> fileBytes);
    ~cGlobalShaderRegisters();
    cGlobalShaderRegisters(const cGlobalShaderRegisters&) = delete;
    cGlobalShaderRegisters& operator=(const cGlobalShaderRegisters&) = delete;

    Pigmo2::cShaderRegisterDataFloat* FindConstant(std::string_view name, bool quiet = false) const;
    Pigmo2::cShaderRegisterDataSampler* FindSampler(std::string_view name, bool quiet = false) const;
    /// Float first, then sampler.
    Pigmo2::cShaderRegisterData* FindRegister(std::string_view name, bool quiet = false) const;
    /// Insert or replace; false (with a debug line) when the table is full.
    bool AddConstant(std::string_view name, std::unique_ptr<Pigmo2::cShaderRegisterDataFloat> value);
    bool AddSampler(std::string_view name, std::unique_ptr<Pigmo2::cShaderRegisterDataSampler> value);
    const cShaderRegisterBinding* FindVertexBinding(std::string_view name) const;
    const cShaderRegisterBinding* FindPixelBinding(std::string_view name) const;
    const cShaderRegisterBinding* FindStageBinding(eShaderStage stage, std::string_view name) const;

    /// Points every sampler that holds the texture at the default one; called as a texture is destroyed.
    void ForgetTexture(const Pigmo2::cTexture* texture);
    /// Uploads the stage-wide registers whose value changed since they were last sent.
    void Update();
    /// Makes every stage-wide register count as unsent, for a device that lost its register arrays.
    void Invalidate();

    size_t FloatCount() const { return mFloats.size(); }
    size_t SamplerCount() const { return mSamplers.size(); }
    /// Different for every table made: what was bound to one table's registers tells by it that the table
    /// it was bound to is gone (an address can come back for the next one).
    uint64_t Serial() const { return mSerial; }

private:
    template <typename T>
    struct sNamed
    {
        std::string mName;
        std::unique_ptr<T> mValue;
    };
    struct sBound
    {
        std::string mName;
        std::unique_ptr<cShaderRegisterBinding> mBinding;
        uint32_t mUploaded = 0;
    };

    /// False when the file is damaged; the registers before the damage are kept.
    bool Load(std::span<const uint8_t> bytes, const char* source);
    static void AddBound(std::vector<sBound>& list, const std::string& name, Pigmo2::cShaderRegisterData* value,
                         int32_t first, uint32_t registers);
    static void Upload(std::vector<sBound>& list, eShaderStage stage);

    std::vector<sNamed<Pigmo2::cShaderRegisterDataFloat>> mFloats;     ///< By name
    std::vector<sNamed<Pigmo2::cShaderRegisterDataSampler>> mSamplers; ///< By name
    std::vector<sBound> mVertexBound;                                  ///< By name
    std::vector<sBound> mPixelBound;                                   ///< By name
    uint64_t mSerial = 0;
};

/// Null outside the renderer's lifetime.
cGlobalShaderRegisters* GlobalShaderRegisters();
