#include "tweak/tweak_variable.h"

#include "tweak/tweak_text.h"

#include "core/debug_output.h"
#include "core/utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

// The table of every registered variable. Made on first use and never destroyed, so that variables in
// any translation unit can register and unregister during static construction and destruction.
class cTweakVariableTable
{
public:
    static cTweakVariableTable& Get()
    {
        static cTweakVariableTable* table = new cTweakVariableTable;
        return *table;
    }

    void Add(TweakVariable* variable)
    {
        if (mSlots.size() - mHoles >= TweakVar::kMaxVariables)
        {
            DebugPrintf("tweak: table full, \"%s\" is not registered\n", variable->mName);
            return;
        }
        if (mSlots.empty())
            mSlots.reserve(4096);
        variable->mTableIndex = static_cast<uint32_t>(mSlots.size());
        mSlots.push_back(variable);
        mUnsorted = true;
    }

    // Leaves a hole that the next lookup or walk closes, so destroying many variables stays linear.
    void Remove(TweakVariable* variable)
    {
        if (variable->mTableIndex >= mSlots.size() || mSlots[variable->mTableIndex] != variable)
            return;
        mSlots[variable->mTableIndex] = nullptr;
        variable->mTableIndex = UINT32_MAX;
        ++mHoles;
    }

    TweakVariable* Find(std::string_view path)
    {
        Prepare();
        size_t lo = 0;
        size_t hi = mSlots.size();
        while (lo < hi)
        {
            size_t mid = lo + (hi - lo) / 2;
            int order = TweakVar::ComparePathToName(path, mSlots[mid]->mName);
            if (order == 0)
                return mSlots[mid];
            if (order < 0)
                hi = mid;
            else
                lo = mid + 1;
        }
        return nullptr;
    }

    uint32_t Count()
    {
        CloseHoles();
        return static_cast<uint32_t>(mSlots.size());
    }

    TweakVariable* At(uint32_t index)
    {
        CloseHoles();
        return index < mSlots.size() ? mSlots[index] : nullptr;
    }

private:
    void CloseHoles()
    {
        if (mHoles == 0)
            return;
        // Erasing keeps the order, so the sorted front stays sorted, short by its own holes.
        mSorted -= static_cast<size_t>(std::count(mSlots.begin(), mSlots.begin() + mSorted, nullptr));
        std::erase(mSlots, nullptr);
        mHoles = 0;
        Renumber();
    }

    // Lookups come between registrations all through loading: only the variables added since the last
    // lookup are sorted, then merged into the sorted front, rather than sorting the whole table again.
    void Prepare()
    {
        CloseHoles();
        if (!mUnsorted)
            return;
        const auto byName = [](const TweakVariable* a, const TweakVariable* b) {
            return TweakVar::CompareNames(a->mName, b->mName) < 0;
        };
        const auto middle = mSlots.begin() + mSorted;
        std::sort(middle, mSlots.end(), byName);
        std::inplace_merge(mSlots.begin(), middle, mSlots.end(), byName);
        mSorted = mSlots.size();
        mUnsorted = false;
        Renumber();
    }

    void Renumber()
    {
        for (size_t i = 0; i < mSlots.size(); ++i)
            mSlots[i]->mTableIndex = static_cast<uint32_t>(i);
    }

    std::vector<TweakVariable*> mSlots;
    size_t mSorted = 0; ///< Leading slots in name order
    size_t mHoles = 0;
    bool mUnsorted = false;
};

TweakVariable::TweakVariable(const char* name) : mName(name)
{
    if (name)
        cTweakVariableTable::Get().Add(this);
}

TweakVariable::~TweakVariable()
{
    if (mTableIndex != UINT32_MAX)
        cTweakVariableTable::Get().Remove(this);
}

void TweakVariable::FormatRange(std::string& out) const
{
    out.clear();
}

void TweakVariable::FormatAnnotation(std::string& low, std::string& high) const
{
    low.clear();
    high.clear();
}

void TweakVariable::Blend(float, const char*, const char*) {}

namespace
{

constexpr size_t kAnnotationValueBytes = 512;

struct sAnnotation
{
    char mKind = 0;
    eTweakAnnotation mType = eTweakAnnotation::None;
    std::string mLow;
    std::string mHigh;
};

// Reads the text after "#!": kind letter, one skipped character, type word, low value, high value.
// Returns false when the annotation is invalid; mKind and mType may be set all the same.
bool ParseAnnotation(const char* p, sAnnotation& out)
{
    p = TweakText::SkipBlanks(p);
    if (*p == 0)
        return false;
    out.mKind = TweakText::LowerAscii(*p);
    ++p;
    if (*p == 0 || p[1] == 0)
        return false;
    ++p;
    p = TweakText::SkipBlanks(p);
    if (*p == 0)
        return false;
    char a = TweakText::LowerAscii(p[0]);
    char b = TweakText::LowerAscii(p[1]);
    if (a == 'c' && b == 'a')
        out.mType = eTweakAnnotation::Ca;
    else if (a == 'b' && b == 't')
        out.mType = eTweakAnnotation::Bt;
    else if (a == 't' && b == 'h')
        out.mType = eTweakAnnotation::Th;
    else if (a == 't' && b == 'r')
        out.mType = eTweakAnnotation::Tr;
    else
        out.mType = eTweakAnnotation::None;
    if (out.mType == eTweakAnnotation::None)
        return false;
    for (int i = 0; i < 3; ++i)
    {
        if (*p == 0)
            return false;
        ++p;
    }
    p = TweakText::SkipBlanks(p);
    if (*p == 0)
        return false;
    const char* end = nullptr;
    if (*p == '[' || *p == '(')
    {
        const char* close = std::strchr(p, *p == '[' ? ']' : ')');
        if (!close)
            return false;
        end = close + 1;
    }
    else
    {
        const char* space = std::strchr(p, ' ');
        if (!space)
            return false;
        end = space;
    }
    out.mLow.assign(p, TweakText::CutUtf8(p, static_cast<size_t>(end - p), kAnnotationValueBytes - 1));
    p = TweakText::SkipBlanks(end);
    if (*p == 0)
        return false;
    out.mHigh.assign(p, TweakText::CutUtf8(p, std::strlen(p), kAnnotationValueBytes - 1));
    return true;
}

} // namespace

void TweakVariable::SetFromText(const char* text, bool markSave)
{
    if (IsLocked() || !text)
        return;
    sAnnotation annotation;
    bool annotated = false;
    const char* hash = std::strchr(text, '#');
    if (hash && hash[1] == '!')
        annotated = ParseAnnotation(hash + 2, annotation);
    mAnnotationKind = annotation.mKind;
    mAnnotationType = annotation.mType;
    if (annotated)
        Parse(TweakAnnotationWeight(annotation.mType), annotation.mLow.c_str(), annotation.mHigh.c_str());
    else
        Parse(0.0f, text, text);
    if (markSave)
        MarkForSave();
}

void TweakVariable::AdjustFromText(const char* lowDelta, const char* highDelta, bool markSave)
{
    if (IsLocked())
        return;
    Blend(TweakAnnotationWeight(mAnnotationType), lowDelta ? lowDelta : "", highDelta ? highDelta : "");
    if (markSave)
        MarkForSave();
}

void TweakVariable::Reblend()
{
    std::string low;
    std::string high;
    FormatAnnotation(low, high);
    low.resize(TweakText::CutUtf8(low.data(), low.size(), 255));
    high.resize(TweakText::CutUtf8(high.data(), high.size(), 255));
    Parse(TweakAnnotationWeight(mAnnotationType), low.c_str(), high.c_str());
}

float TweakAnnotationWeight(eTweakAnnotation)
{
    // Nothing in the game changes the weights, so every annotated value takes its low value.
    return 0.0f;
}

const char* TweakAnnotationTypeName(eTweakAnnotation type)
{
    switch (type)
    {
    case eTweakAnnotation::Ca: return "ca";
    case eTweakAnnotation::Bt: return "bt";
    case eTweakAnnotation::Th: return "th";
    case eTweakAnnotation::Tr: return "tr";
    default: return "n";
    }
}

TweakVariable* FindTweakVariable(std::string_view path)
{
    return cTweakVariableTable::Get().Find(path);
}

namespace TweakVar
{

uint32_t VariableCount()
{
    return cTweakVariableTable::Get().Count();
}

TweakVariable* VariableAt(uint32_t index)
{
    return cTweakVariableTable::Get().At(index);
}

const char* KeepName(std::string_view name)
{
    static auto* names = new std::set<std::string, std::less<>>;
    auto it = names->find(name);
    if (it == names->end())
        it = names->emplace(name).first;
    return it->c_str();
}

namespace
{

struct sLowerTable
{
    unsigned char mLower[256];
    constexpr sLowerTable() : mLower()
    {
        for (int c = 0; c < 256; ++c)
            mLower[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
};
constexpr sLowerTable kLower;

int CompareBeyondAscii(std::string_view a, std::string_view b)
{
    // Beyond ASCII, compare code points lower-cased; the rare case pays for the copies.
    int32_t order = Utf8CompareNoCase(std::string(a).c_str(), std::string(b).c_str());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

const char* FindNameRegisteredTwice()
{
    std::vector<const char*> names;
    names.reserve(VariableCount());
    for (uint32_t i = 0; i < VariableCount(); ++i)
        if (const TweakVariable* variable = VariableAt(i); variable && variable->Name())
            names.push_back(variable->Name());
    std::sort(names.begin(), names.end(), [](const char* a, const char* b) { return CompareNames(a, b) < 0; });
    for (size_t i = 1; i < names.size(); ++i)
        if (CompareNames(names[i - 1], names[i]) == 0)
            return names[i];
    return nullptr;
}

int ComparePaths(std::string_view a, std::string_view b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        unsigned char x = kLower.mLower[static_cast<unsigned char>(a[i])];
        unsigned char y = kLower.mLower[static_cast<unsigned char>(b[i])];
        if (x == y && x < 0x80)
            continue;
        if ((x | y) >= 0x80)
            return CompareBeyondAscii(a.substr(i), b.substr(i));
        return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int ComparePathToName(std::string_view key, const char* name)
{
    size_t i = 0;
    for (; i < key.size(); ++i)
    {
        unsigned char y = static_cast<unsigned char>(name[i]);
        if (y == 0)
            return 1;
        unsigned char lx = kLower.mLower[static_cast<unsigned char>(key[i])];
        unsigned char ly = kLower.mLower[y];
        if (lx == ly && lx < 0x80)
            continue;
        if ((lx | ly) >= 0x80)
            return CompareBeyondAscii(key.substr(i), name + i);
        return lx < ly ? -1 : 1;
    }
    return name[i] == 0 ? 0 : -1;
}

int CompareNames(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        unsigned char x = kLower.mLower[static_cast<unsigned char>(*a)];
        unsigned char y = kLower.mLower[static_cast<unsigned char>(*b)];
        if (x != y || x >= 0x80)
        {
            if ((x | y) >= 0x80)
                return CompareBeyondAscii(a, b);
            return x < y ? -1 : 1;
        }
        if (x == 0)
            return 0;
    }
}

} // namespace TweakVar
