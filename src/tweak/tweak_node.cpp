#include "tweak/tweak_node.h"

#include "tweak/enum_tweak_variable.h"
#include "tweak/tweak_text.h"

#include <algorithm>
#include <cstring>

namespace TweakVar
{
namespace
{

bool GetName(const void* user, int index, std::string& out)
{
    const char* const* names = static_cast<const char* const*>(user);
    if (index < 0 || index >= TweakEnum::CountNames(names))
        return false;
    out = names[index];
    return true;
}

struct sFloatListView
{
    const float* mValues;
    int mCount;
};

bool GetFloat(const void* user, int index, float& out)
{
    const auto* view = static_cast<const sFloatListView*>(user);
    if (index < 0 || index >= view->mCount)
        return false;
    out = view->mValues[index];
    return true;
}

} // namespace

void EnumTweakNode::Describe(NServer::TweakInterface& reply, const char* path, const char* name) const
{
    const char* current = "";
    if (*mValue >= 0 && *mValue < TweakEnum::CountNames(mNames))
        current = mNames[*mValue];
    reply.ReportEnumWithNames(path, name, GetName, mNames, current, -1);
}

void EnumTweakNode::SetEnum(NServer::TweakInterface&, const char*, int, const char* valueName, int)
{
    int count = TweakEnum::CountNames(mNames);
    for (int j = 0; j < count; ++j)
    {
        if (std::strcmp(mNames[j], valueName) == 0)
        {
            *mValue = TweakEnum::FirstAllowed(j, count, mAllowed);
            return;
        }
    }
}

void StringTweakNode::SetString(NServer::TweakInterface&, const char*, int, const char* text, int)
{
    TweakText::CopyBounded(mBuffer, mCapacity, text);
}

void FloatListTweakNode::Describe(NServer::TweakInterface& reply, const char* path, const char* name) const
{
    sFloatListView view{mValues, Count()};
    reply.ReportFloatListWithRange(path, name, mMin, mMax, view.mCount, GetFloat, &view);
}

void FloatListTweakNode::Resize(NServer::TweakInterface&, const char*, int count)
{
    if (!mCount)
        return;
    count = std::clamp(count, 0, mCapacity);
    for (int i = *mCount; i < count; ++i)
        mValues[i] = 0.0f;
    *mCount = count;
}

void FloatListTweakNode::SetFloat(NServer::TweakInterface&, const char*, int, float value, int index)
{
    if (index >= 0 && index < Count())
        mValues[index] = value;
}

} // namespace TweakVar
