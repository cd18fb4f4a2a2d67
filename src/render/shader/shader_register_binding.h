#pragma once
// Bindings attach register values to the registers of one shader stage, and upload them when their
// version moved.

#include "render/shader/shader_register_data.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class eShaderStage : uint8_t
{
    Vertex,
    Pixel,
};

class cShaderRegisterBinding
{
public:
    explicit cShaderRegisterBinding(std::string name) : mName(std::move(name)) {}
    ~cShaderRegisterBinding();
    cShaderRegisterBinding(const cShaderRegisterBinding&) = delete;
    cShaderRegisterBinding& operator=(const cShaderRegisterBinding&) = delete;

    /// Ignored when the binding holds a value of another kind; an owned old value is deleted first.
    void SetValue(Pigmo2::cShaderRegisterData* value, bool owns);
    void Reset() { Set(0, 1, false); }
    void Set(uint32_t first, uint32_t registers, bool bound);

    const std::string& Name() const { return mName; }
    Pigmo2::cShaderRegisterData* Value() const { return mValue; }
    uint32_t First() const { return mFirst; }
    uint32_t Registers() const { return mRegisters; }
    bool IsBound() const { return mBound; }
    /// Sends the value to its registers of the stage when its version differs from uploaded (always with
    /// force), and records the version in uploaded; a binding that is not bound records it and sends nothing.
    void UploadChanged(eShaderStage stage, uint32_t& uploaded, bool force = false) const;

private:
    std::string mName;
    Pigmo2::cShaderRegisterData* mValue = nullptr;
    uint32_t mRegisters = 0;
    uint32_t mFirst = 0;
    bool mBound = false;
    bool mOwns = false;
};

class cShaderRegisterBindings
{
public:
    cShaderRegisterBindings() = default;
    ~cShaderRegisterBindings() { Release(); }
    cShaderRegisterBindings(const cShaderRegisterBindings&) = delete;
    cShaderRegisterBindings& operator=(const cShaderRegisterBindings&) = delete;

    cShaderRegisterBinding& Add(eShaderStage stage, std::unique_ptr<cShaderRegisterBinding> binding);
    /// Sends every bound value whose version moved since its last upload, or all of them when forced.
    void Upload(bool force);
    void Release();
    /// The binding of that name, searched in the vertex list and then in the pixel list.
    cShaderRegisterBinding* Find(const std::string& name) const;
    cShaderRegisterBinding* Find(eShaderStage stage, const std::string& name) const;
    size_t Count(eShaderStage stage) const { return List(stage).size(); }
    template <typename Fn>
    void ForEach(eShaderStage stage, Fn&& fn) const
    {
        for (const sEntry& entry : List(stage))
            fn(*entry.mBinding);
    }

private:
    struct sEntry
    {
        std::unique_ptr<cShaderRegisterBinding> mBinding;
        uint32_t mUploaded = 0; ///< Version last sent
    };
    std::vector<sEntry>& List(eShaderStage stage) { return stage == eShaderStage::Vertex ? mVertex : mPixel; }
    const std::vector<sEntry>& List(eShaderStage stage) const
    {
        return stage == eShaderStage::Vertex ? mVertex : mPixel;
    }

    std::vector<sEntry> mVertex;
    std::vector<sEntry> mPixel;
};
