#include "tweak/enum_tweak_variable.h"

#include "tweak/tweak_text.h"

#include <cstring>

namespace
{

bool IsIdentifierChar(char c)
{
    char l = TweakText::LowerAscii(c);
    return (l >= 'a' && l <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool SameNoCase(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (TweakText::LowerAscii(a[i]) != TweakText::LowerAscii(b[i]))
            return false;
    return true;
}

// True when one ";"-separated alternative of name is the identifier (n characters) without regard to case.
bool NameMatches(const char* name, const char* identifier, size_t n)
{
    const char* p = name;
    while (true)
    {
        const char* end = std::strchr(p, ';');
        size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (length == n && SameNoCase(p, identifier, n))
            return true;
        if (!end)
            return false;
        p = end + 1;
    }
}

template <typename GetName>
int LookUpIdentifier(const char* text, int count, GetName get)
{
    size_t n = 0;
    while (IsIdentifierChar(text[n]))
        ++n;
    if (n == 0)
        return -1;
    for (int j = 0; j < count; ++j)
    {
        const char* name = get(j);
        if (name && NameMatches(name, text, n))
            return j;
    }
    return -1;
}

template <typename GetName>
uint32_t ReadMaskWith(const char* text, int count, GetName get, uint32_t keep)
{
    const char* p = std::strchr(text, '(');
    if (!p)
        return keep;
    uint32_t mask = 0;
    while (*p)
    {
        if (!IsIdentifierChar(*p))
        {
            ++p;
            continue;
        }
        int found = LookUpIdentifier(p, count, get);
        if (found >= 0)
            mask |= 1u << (static_cast<unsigned>(found) % 32u);
        while (IsIdentifierChar(*p))
            ++p;
    }
    return mask;
}

int BoolCount()
{
    return 2;
}

const char* BoolName(int index)
{
    return index == 0 ? "false;no;off;n;0" : "true;yes;on;y;1";
}

} // namespace

namespace TweakEnum
{

int LookUp(const char* text, int count, NameFunction name)
{
    return LookUpIdentifier(text, count, name);
}

int LookUp(const char* text, const char* const* names)
{
    return LookUpIdentifier(text, CountNames(names), [names](int j) { return names[j]; });
}

uint32_t ReadMask(const char* text, int count, NameFunction name, uint32_t keep)
{
    return ReadMaskWith(text, count, name, keep);
}

uint32_t ReadMask(const char* text, const char* const* names, uint32_t keep)
{
    return ReadMaskWith(
        text, CountNames(names), [names](int j) { return names[j]; }, keep);
}

int FirstAllowed(int start, int count, uint32_t allowed)
{
    if (count <= 0)
        return 0;
    int i = (start >= 0 && start < count) ? start : 0;
    for (int tries = 0; tries < count; ++tries)
    {
        if (allowed & (1u << (static_cast<unsigned>(i) % 32u)))
            return i;
        i = (i + 1 < count) ? i + 1 : 0;
    }
    return 0;
}

void FormatAllowed(std::string& out, int count, NameFunction name, uint32_t allowed)
{
    out.clear();
    out += "( ";
    bool first = true;
    for (int j = 0; j < count; ++j)
    {
        if (!(allowed & (1u << (static_cast<unsigned>(j) % 32u))))
            continue;
        if (!first)
            out += ", ";
        out += name(j);
        first = false;
    }
    out += " )";
}

void AppendFirstName(std::string& out, const char* name)
{
    if (!name)
        return;
    const char* end = std::strchr(name, ';');
    out.append(name, end ? static_cast<size_t>(end - name) : std::strlen(name));
}

int CountNames(const char* const* names)
{
    int n = 0;
    while (names && names[n])
        ++n;
    return n;
}

} // namespace TweakEnum

BoolTweakVariable::BoolTweakVariable(bool initial, const char* name)
    : EnumTweakVariableWorker<bool>(initial, name, BoolCount, BoolName)
{
    if (name)
        mNode = TweakVar::RegisterBool(name, mValue);
    mNodePath = name;
}

BoolTweakVariable::BoolTweakVariable(const char* name, bool* bound)
    : EnumTweakVariableWorker<bool>(name, bound, BoolCount, BoolName)
{
    if (name)
        mNode = TweakVar::RegisterBool(name, mValue);
    mNodePath = name;
}

BoolTweakVariable::BoolTweakVariable(bool initial, const char* name, sNoNode)
    : EnumTweakVariableWorker<bool>(initial, name, BoolCount, BoolName)
{
}

BoolTweakVariable::BoolTweakVariable(const char* name, bool* bound, sNoNode)
    : EnumTweakVariableWorker<bool>(name, bound, BoolCount, BoolName)
{
}

BoolTweakVariable::~BoolTweakVariable()
{
    if (mNode)
        TweakVar::UnregisterIfLeaf(mNodePath, mNode);
}

ReadOnlyDirectoryTweakVariable::ReadOnlyDirectoryTweakVariable(bool initial, const char* directory)
    : BoolTweakVariable(initial, directory, sNoNode{})
{
    RegisterNode();
}

ReadOnlyDirectoryTweakVariable::ReadOnlyDirectoryTweakVariable(const char* directory, bool* bound)
    : BoolTweakVariable(directory, bound, sNoNode{})
{
    RegisterNode();
}

void ReadOnlyDirectoryTweakVariable::RegisterNode()
{
    if (!mName)
        return;
    mNodePath = TweakVar::KeepName(std::string(mName) + "_readonly");
    mNode = TweakVar::RegisterBool(mNodePath, mValue);
    TweakVar::MarkReadOnlyDirectory(mName, "_readonly");
}

Kv2EnumTweakVariableWorker::Kv2EnumTweakVariableWorker(int initial, const char* name, const char* const* names,
                                                       uint32_t allowed)
    : TweakVariable(name), mValue(initial), mNames(names), mAllowed(allowed)
{
    if (name)
        mNode = TweakVar::RegisterEnum(name, &mValue, names, allowed);
}

Kv2EnumTweakVariableWorker::~Kv2EnumTweakVariableWorker()
{
    if (mNode)
        TweakVar::UnregisterIfLeaf(mName, mNode);
}

int Kv2EnumTweakVariableWorker::NextAllowed(int value) const
{
    return TweakEnum::FirstAllowed(value, TweakEnum::CountNames(mNames), mAllowed);
}

void Kv2EnumTweakVariableWorker::FormatValue(std::string& out) const
{
    out.clear();
    if (mValue >= 0 && mValue < TweakEnum::CountNames(mNames))
        TweakEnum::AppendFirstName(out, mNames[mValue]);
}

void Kv2EnumTweakVariableWorker::FormatRange(std::string& out) const
{
    const char* const* names = mNames;
    // The name function form needs a plain function; format through a small loop instead.
    out.clear();
    out += "( ";
    bool first = true;
    for (int j = 0; names && names[j]; ++j)
    {
        if (!(mAllowed & (1u << (static_cast<unsigned>(j) % 32u))))
            continue;
        if (!first)
            out += ", ";
        out += names[j];
        first = false;
    }
    out += " )";
}

void Kv2EnumTweakVariableWorker::Parse(float, const char*, const char* high)
{
    mAllowed = TweakEnum::ReadMask(high, mNames, mAllowed);
    int found = TweakEnum::LookUp(high, mNames);
    if (found >= 0)
        mValue = NextAllowed(found);
}
