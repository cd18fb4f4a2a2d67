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

void cShaderRegisterBinding::UploadChanged(eShaderStage stage, uint32_t& uploaded, bool force) const
{
    if (!mValue || (!force && mValue->Version() == uploaded))
        return;
    uploaded = mValue->Version();
    if (!mBound)
        return;
    if (stage == eShaderStage::Vertex)
        mValue->UploadVertex(mFirst, mRegisters);
    else
        mValue->UploadPixel(mFirst, mRegisters);
}

void cShaderRegisterBindings::Upload(bool force)
{
    for (eShaderStage stage : {eShaderStage::Vertex, eShaderStage::Pixel})
        for (sEntry& entry : List(stage))
            entry.mBinding->UploadChanged(stage, entry.mUploaded, force);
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
