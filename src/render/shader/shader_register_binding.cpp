#include "render/shader/shader_register_binding.h"

cShaderRegisterBinding::~cShaderRegisterBinding()
{
    if (mOwns)
        delete mValue;
}

void cShaderRegisterBinding::SetValue(Pigmo2::cShaderRegisterData* value, bool owns)
{
    if (mValue && value && mValue->Kind() != value->Kind())
        return;
    if (mValue && mOwns && mValue != value)
        delete mValue;
    mValue = value;
    mOwns = owns;
}

void cShaderRegisterBinding::Set(uint32_t first, uint32_t registers, bool bound)
{
    mFirst = first;
    mRegisters = registers;
    mBound = bound;
}

cShaderRegisterBinding& cShaderRegisterBindings::Add(eShaderStage stage,
                                                     std::unique_ptr<cShaderRegisterBinding> binding)
{
    auto& list = List(stage);
    list.push_back({std::move(binding), 0});
    return *list.back().mBinding;
}

void cShaderRegisterBindings::Upload(bool force)
{
    for (eShaderStage stage : {eShaderStage::Vertex, eShaderStage::Pixel})
        for (sEntry& entry : List(stage))
        {
            const Pigmo2::cShaderRegisterData* value = entry.mBinding->Value();
            if (!value || (!force && value->Version() == entry.mUploaded))
                continue;
            entry.mUploaded = value->Version();
            const cShaderRegisterBinding& b = *entry.mBinding;
            if (!b.IsBound())
                continue;
            if (stage == eShaderStage::Vertex)
                value->UploadVertex(b.First(), b.Registers());
            else
                value->UploadPixel(b.First(), b.Registers());
        }
}

void cShaderRegisterBindings::Release()
{
    mVertex.clear();
    mPixel.clear();
}

cShaderRegisterBinding* cShaderRegisterBindings::Find(const std::string& name) const
{
    if (cShaderRegisterBinding* b = Find(eShaderStage::Vertex, name))
        return b;
    return Find(eShaderStage::Pixel, name);
}

cShaderRegisterBinding* cShaderRegisterBindings::Find(eShaderStage stage, const std::string& name) const
{
    for (const sEntry& entry : List(stage))
        if (entry.mBinding->Name() == name)
            return entry.mBinding.get();
    return nullptr;
}
