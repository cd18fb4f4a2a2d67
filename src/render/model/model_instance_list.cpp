#include "render/model/model_instance_list.h"

#include "render/model/model_instance.h"

#include "core/debug_output.h"

#include <algorithm>

namespace
{
cModelInstanceList* gList = nullptr;
}

cModelInstanceList::cModelInstanceList(uint32_t capacity) : mCapacity(capacity)
{
    mInstances.reserve(capacity);
    gList = this;
}

cModelInstanceList::~cModelInstanceList()
{
    Free();
}

cModelInstanceList* cModelInstanceList::Get()
{
    return gList;
}

bool cModelInstanceList::Add(Model::cModelInstanceBase* instance)
{
    if (mInstances.size() >= mCapacity)
    {
        DebugPrintf("Model instance list full (%u): instance not added\n", mCapacity);
        return false;
    }
    mInstances.push_back(instance);
    return true;
}

void cModelInstanceList::Remove(Model::cModelInstanceBase* instance)
{
    auto it = std::find(mInstances.begin(), mInstances.end(), instance);
    if (it != mInstances.end())
        mInstances.erase(it);
}

void cModelInstanceList::ForEachUpdate(float timeStep)
{
    for (Model::cModelInstanceBase* instance : mInstances)
        instance->SetTransform(timeStep);
}

void cModelInstanceList::ForEachFlip()
{
    for (Model::cModelInstanceBase* instance : mInstances)
        instance->FlipBuffers();
}

void cModelInstanceList::Free()
{
    mInstances.clear();
    mInstances.shrink_to_fit();
    if (gList == this)
        gList = nullptr;
}
