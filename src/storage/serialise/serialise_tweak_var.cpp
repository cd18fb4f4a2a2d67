#include "storage/serialise/serialise_tweak_var.h"

#include "core/format.h"
#include "core/maths/bin_curve.h"
#include "core/str.h"
#include "core/utf8.h"
#include "tweak/tweak_interface.h"
#include "tweak/tweak_tree.h"

#include <new>

namespace TweakVar
{
namespace
{
bool TableName(const void* user, int index, std::string& out)
{
    const cIdNameTable* table = static_cast<const cIdNameTable*>(user);
    if (!table || index < 0 || index >= table->Count())
        return false;
    out = (*table)[index].mName ? (*table)[index].mName : "";
    return true;
}
} // namespace

template <typename T>
void StringEnumTweakNode<T>::Describe(NServer::TweakInterface& reply, const char* path, const char* name) const
{
    const int32_t index = mTable ? mTable->FindById(static_cast<int32_t>(*mValue)) : -1;
    const char* current = index >= 0 && (*mTable)[index].mName ? (*mTable)[index].mName : "";
    reply.ReportEnumWithNames(path, name, TableName, mTable, current, -1);
}

template <typename T>
void StringEnumTweakNode<T>::SetEnum(NServer::TweakInterface&, const char*, int, const char* valueName, int)
{
    const int32_t index = mTable && valueName ? mTable->FindByName(valueName, false) : -1;
    *mValue = index >= 0 ? static_cast<T>((*mTable)[index].mId) : T(0);
}

template class StringEnumTweakNode<int>;
} // namespace TweakVar

namespace Pemm
{
namespace
{
constexpr float kWideRange = 100.0f;

/// Unbounded ranges become -100 to 100, which a tool can show.
void FloatRange(float& min, float& max)
{
    if (min == max)
    {
        min = -kWideRange;
        max = kWideRange;
        return;
    }
    if (min == -kFloatMax)
        min = -kWideRange;
    if (max == kFloatMax)
        max = kWideRange;
}

/// The protected fields of a bin curve that its tweak node edits in place.
struct sBinCurveFields : Tallix::cBinCurve1D
{
    static constexpr float* cBinCurve1D::*kSamples = &sBinCurveFields::mSamples;
    static constexpr int cBinCurve1D::*kCount = &sBinCurveFields::mCount;
    static constexpr float cBinCurve1D::*kRange = &sBinCurveFields::mRange;
    static constexpr float cBinCurve1D::*kScale = &sBinCurveFields::mScale;
};
} // namespace

cSerialiseTweakVar::cSerialiseTweakVar(const char* prefix, uint32_t options, uint32_t flags, float expectedVersion,
                                       const cXMLNode* templateElement)
    : cSerialise(&mNullFile, flags, expectedVersion), mTemplate(templateElement), mOptions(options)
{
    mKind = eSerialiseKind::TweakVar;
    mPath = prefix ? prefix : "";
    mPath += "/";
    if (mPath.size() >= kPathSize)
        mPath = "/";
}

bool cSerialiseTweakVar::Begin()
{
    cSerialise::Begin();
    if (mTemplate)
        mCursor = mTemplate->FirstChild("Root", false);
    return true;
}

bool cSerialiseTweakVar::End()
{
    cSerialise::End();
    EchoLog();
    return true;
}

void cSerialiseTweakVar::AppendComponent(const char* name)
{
    const size_t length = static_cast<size_t>(StrLength(name));
    if (mPath.size() + length + 1 < kPathSize)
    {
        mPath += name;
        mPath += "/";
    }
}

void cSerialiseTweakVar::RemoveComponent()
{
    // Cut after the '/' that comes before the final one; a path of one component stays as it is.
    if (mPath.size() < 2)
        return;
    const size_t previous = mPath.find_last_of('/', mPath.size() - 2);
    if (previous != std::string::npos)
        mPath.resize(previous + 1);
}

bool cSerialiseTweakVar::BeginNode(const char* name, eNodeKind)
{
    if (mTemplate)
    {
        const cXMLNode* child = mCursor ? mCursor->FirstChild(name, false) : nullptr;
        if (!child)
            return false;
        mCursor = child;
    }
    mCounter = 0;
    if (name)
        AppendComponent(name);
    return true;
}

bool cSerialiseTweakVar::EndNode(const char*)
{
    mCounter = 0;
    RemoveComponent();
    if (mTemplate && mCursor)
        mCursor = mCursor->Parent();
    return true;
}

bool cSerialiseTweakVar::FirstNode(const char* name)
{
    EndNode();
    return BeginNode(name);
}

bool cSerialiseTweakVar::NextNode(const char* name)
{
    EndNode();
    return BeginNode(name);
}

std::string cSerialiseTweakVar::LeafPath(const char* name)
{
    std::string path = mPath;
    if (mOptions & TweakVarOption::kNumberValues)
    {
        char number[16];
        StrFormat(number, "%02d;", mCounter++);
        path += number;
    }
    path += name ? name : "";
    return path;
}

bool cSerialiseTweakVar::TemplateHasValue(const char* name) const
{
    if (!mTemplate)
        return true;
    return mCursor && mCursor->Type() == eXMLNodeType::Element &&
           static_cast<const cXMLElement*>(mCursor)->FindAttribute(name);
}

bool cSerialiseTweakVar::TemplateHasChild(const char* name) const
{
    if (!mTemplate)
        return true;
    return mCursor && mCursor->FirstChild(name, false);
}

template <typename Bind>
bool cSerialiseTweakVar::BindValue(const char* name, Bind&& bind)
{
    if (!TemplateHasValue(name))
        return false;
    const std::string path = LeafPath(name);
    if (!Registering())
    {
        TweakVar::Unregister(path);
        return true;
    }
    return bind(path);
}

bool cSerialiseTweakVar::SerialiseInt(const char* name, int32_t& value, int32_t min, int32_t max)
{
    return BindValue(name, [&](const std::string& path) {
        return TweakVar::RegisterInt(path, &value, min == kIntMin ? -100 : min, max == kIntMax ? 100 : max) != nullptr;
    });
}

bool cSerialiseTweakVar::SerialiseUInt(const char* name, uint32_t& value, uint32_t min, uint32_t max)
{
    const int32_t low = min > static_cast<uint32_t>(kIntMax) ? kIntMax : static_cast<int32_t>(min);
    const int32_t high =
        max == kUIntMax ? 100 : (max > static_cast<uint32_t>(kIntMax) ? kIntMax : static_cast<int32_t>(max));
    return BindValue(
        name, [&](const std::string& path) { return TweakVar::RegisterUInt(path, &value, low, high) != nullptr; });
}

bool cSerialiseTweakVar::SerialiseFloat(const char* name, float& value, float min, float max)
{
    FloatRange(min, max);
    return BindValue(
        name, [&](const std::string& path) { return TweakVar::RegisterFloat(path, &value, min, max) != nullptr; });
}

bool cSerialiseTweakVar::SerialiseBool(const char* name, bool& value)
{
    return BindValue(name, [&](const std::string& path) { return TweakVar::RegisterBool(path, &value) != nullptr; });
}

bool cSerialiseTweakVar::SerialiseEnum(const char* name, int32_t& value, const cIdNameTable* table)
{
    if (!table)
        return SerialiseInt(name, value, kIntMin, kIntMax);
    return BindValue(name, [&](const std::string& path) {
        auto* node = new (std::nothrow) TweakVar::StringEnumTweakNode<int>(&value, table);
        return node && TweakVar::RegisterNode(path, node) != nullptr;
    });
}

bool cSerialiseTweakVar::SerialiseFloatList(const char* name, Core::cVector<float>& list, float min, float max)
{
    if (!TemplateHasChild(name))
        return false;
    const std::string path = LeafPath(name);
    if (!Registering())
    {
        TweakVar::Unregister(path);
        return true;
    }
    FloatRange(min, max);
    // The tool edits the elements the list holds; its length is the list's own business.
    return TweakVar::RegisterFloatList(path, list.Data(), nullptr, static_cast<int>(list.Count()), min, max) != nullptr;
}

bool cSerialiseTweakVar::SerialiseColour(const char* name, float* values, float, float)
{
    if (!TemplateHasChild(name))
        return false;
    const std::string path = LeafPath(name);
    if (Registering())
        TweakVar::RegisterColour(path, &values[0], &values[1], &values[2]);
    else
        TweakVar::UnregisterColour(path);
    return true;
}

bool cSerialiseTweakVar::SerialiseBinCurve(const char* name, Tallix::cBinCurve1D& curve, float min, float max)
{
    if (!TemplateHasChild(name))
        return false;
    const std::string path = LeafPath(name);
    if (!Registering())
    {
        TweakVar::UnregisterBinCurve(path);
        return true;
    }
    FloatRange(min, max);
    int& count = curve.*sBinCurveFields::kCount;
    TweakVar::RegisterBinCurve(path, curve.*sBinCurveFields::kSamples, &count, count, min, max,
                               &(curve.*sBinCurveFields::kRange), &(curve.*sBinCurveFields::kScale));
    return true;
}

bool cSerialiseTweakVar::SerialiseDataCurve(const char*, Tallix::cDataCurve&, const Tallix::sCurveDescriptor*)
{
    return false;
}

bool cSerialiseTweakVar::SerialiseVector3(const char* name, float* values, float min, float max)
{
    if (!(mOptions & TweakVarOption::kVectorAsFloats))
        return cSerialise::SerialiseVector3(name, values, min, max);
    static const char kAxes[] = {'x', 'y', 'z'};
    const cXMLElement* axes = nullptr;
    if (mTemplate)
    {
        const cXMLNode* child = mCursor ? mCursor->FirstChild(name, false) : nullptr;
        if (!child || child->Type() != eXMLNodeType::Element)
            return false;
        axes = static_cast<const cXMLElement*>(child);
    }
    bool ok = true;
    for (int32_t i = 0; i < 3; ++i)
    {
        const char upper[2] = {static_cast<char>(kAxes[i] - 'a' + 'A'), 0};
        if (axes && !axes->FindAttribute(upper))
            continue;
        char leaf[160];
        StrFormat(leaf, "%s.%c", name, static_cast<int32_t>(kAxes[i]));
        const std::string path = LeafPath(leaf);
        if (!Registering())
            TweakVar::Unregister(path);
        else
        {
            float low = min, high = max;
            if (!axes)
                FloatRange(low, high);
            ok = TweakVar::RegisterFloat(path, &values[i], low, high) != nullptr && ok;
        }
    }
    return ok;
}

bool cSerialiseTweakVar::SerialiseTextBuffer(const char* name, char* buffer, size_t capacity)
{
    return BindValue(
        name, [&](const std::string& path) { return TweakVar::RegisterString(path, buffer, capacity) != nullptr; });
}

bool cSerialiseTweakVar::SerialiseAction(const char* name, bool& flag)
{
    if (!TemplateHasValue(name))
        return false;
    const std::string path = LeafPath(name);
    if (Registering())
        TweakVar::RegisterBoolAction(path, &flag);
    else
        TweakVar::UnregisterAction(path);
    return true;
}
} // namespace Pemm
