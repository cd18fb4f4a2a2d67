#pragma once
// Enumerated tweak variables: a value index named by text, limited to a mask of allowed values.
// Value names list alternatives after ";" ("false;no;off;n;0"); the first one is written out.
#include "tweak/tweak_tree.h"
#include "tweak/tweak_variable.h"

#include <cstdint>
#include <string>

namespace TweakEnum
{
using CountFunction = int (*)();
using NameFunction = const char* (*)(int index);

/// The index of the value named by the identifier at text (letters, digits, "_"), or -1.
int LookUp(const char* text, int count, NameFunction name);
int LookUp(const char* text, const char* const* names);
/// The allowed mask read from the identifiers after the first "(" (all of them, to the end of the text),
/// or keep when the text has no "(".
uint32_t ReadMask(const char* text, int count, NameFunction name, uint32_t keep);
uint32_t ReadMask(const char* text, const char* const* names, uint32_t keep);
/// The first value at or after start whose bit is set, wrapping at count; 0 when none is allowed.
int FirstAllowed(int start, int count, uint32_t allowed);
/// "( " + the full names of the allowed values joined by ", " + " )".
void FormatAllowed(std::string& out, int count, NameFunction name, uint32_t allowed);
/// The first alternative of a name (cut at ";").
void AppendFirstName(std::string& out, const char* name);
int CountNames(const char* const* names);
} // namespace TweakEnum

inline constexpr uint32_t kAllValuesAllowed = 0xFFFFFFFFu;

/// Base of the enumerations over a count function and a name function; T is int or bool.
template <typename T>
class EnumTweakVariableWorker : public TweakVariable
{
public:
    EnumTweakVariableWorker(T initial, const char* name, TweakEnum::CountFunction count, TweakEnum::NameFunction names,
                            uint32_t allowed = kAllValuesAllowed)
        : TweakVariable(name), mValue(&mOwn), mOwn(initial), mCount(count), mNames(names), mAllowed(allowed)
    {
    }
    EnumTweakVariableWorker(const char* name, T* bound, TweakEnum::CountFunction count, TweakEnum::NameFunction names,
                            uint32_t allowed = kAllValuesAllowed)
        : TweakVariable(name), mValue(bound), mOwn(*bound), mCount(count), mNames(names), mAllowed(allowed)
    {
    }

    T Value() const { return *mValue; }
    operator T() const { return *mValue; }
    T* ValuePtr() const { return mValue; }
    void Set(T value) { *mValue = value; }
    uint32_t Allowed() const { return mAllowed; }
    void SetAllowed(uint32_t allowed) { mAllowed = allowed; }

    /// The first allowed value at or after start, wrapping; 0 (false) when none is allowed.
    T FirstAllowedFrom(T start) const
    {
        return static_cast<T>(TweakEnum::FirstAllowed(static_cast<int>(start), mCount(), mAllowed));
    }
    /// Stores FirstAllowedFrom(start) and returns it.
    T ApplyAllowed(T start)
    {
        *mValue = FirstAllowedFrom(start);
        return *mValue;
    }

    void FormatValue(std::string& out) const override
    {
        out.clear();
        int index = static_cast<int>(*mValue);
        if (index >= 0 && index < mCount())
            TweakEnum::AppendFirstName(out, mNames(index));
    }
    void FormatRange(std::string& out) const override { TweakEnum::FormatAllowed(out, mCount(), mNames, mAllowed); }
    void Parse(float, const char*, const char* high) override
    {
        mAllowed = TweakEnum::ReadMask(high, mCount(), mNames, mAllowed);
        int found = TweakEnum::LookUp(high, mCount(), mNames);
        if (found < 0)
            return;
        if constexpr (std::is_same_v<T, bool>)
            found = found != 0 ? 1 : 0;
        *mValue = FirstAllowedFrom(static_cast<T>(found));
    }

protected:
    T* mValue;
    T mOwn;
    TweakEnum::CountFunction mCount;
    TweakEnum::NameFunction mNames;
    uint32_t mAllowed;
};

/// An enumeration of type E stored as an int.
template <typename E, typename S = int>
class EnumTweakVariable : public EnumTweakVariableWorker<S>
{
public:
    EnumTweakVariable(E initial, const char* name, TweakEnum::CountFunction count, TweakEnum::NameFunction names,
                      uint32_t allowed = kAllValuesAllowed)
        : EnumTweakVariableWorker<S>(static_cast<S>(initial), name, count, names, allowed)
    {
    }
    EnumTweakVariable(const char* name, S* bound, TweakEnum::CountFunction count, TweakEnum::NameFunction names,
                      uint32_t allowed = kAllValuesAllowed)
        : EnumTweakVariableWorker<S>(name, bound, count, names, allowed)
    {
    }
    E Get() const { return static_cast<E>(*this->mValue); }
};

/// true/false, read from "true;yes;on;y;1" and "false;no;off;n;0" in any case. Enters the tweak tree.
class BoolTweakVariable : public EnumTweakVariableWorker<bool>
{
public:
    BoolTweakVariable(bool initial, const char* name);
    BoolTweakVariable(const char* name, bool* bound);
    ~BoolTweakVariable() override;

protected:
    /// For kinds that make their own node.
    struct sNoNode
    {
    };
    BoolTweakVariable(bool initial, const char* name, sNoNode);
    BoolTweakVariable(const char* name, bool* bound, sNoNode);
    const TweakVar::TweakNode* mNode = nullptr;
    const char* mNodePath = nullptr;
};

/// A switch that marks a tweak directory (a path ending in "/") read-only for remote tools; its node is
/// the directory path followed by "_readonly".
class ReadOnlyDirectoryTweakVariable : public BoolTweakVariable
{
public:
    ReadOnlyDirectoryTweakVariable(bool initial, const char* directory);
    ReadOnlyDirectoryTweakVariable(const char* directory, bool* bound);
    void FormatValue(std::string& out) const override { out = "(ReadOnly)"; }
    void Parse(float, const char*, const char*) override {}

private:
    void RegisterNode();
};

/// An enumeration over a null-terminated array of value names, holding the index itself.
class Kv2EnumTweakVariableWorker : public TweakVariable
{
public:
    Kv2EnumTweakVariableWorker(int initial, const char* name, const char* const* names,
                               uint32_t allowed = kAllValuesAllowed);
    ~Kv2EnumTweakVariableWorker() override;

    int Value() const { return mValue; }
    int* ValuePtr() { return &mValue; }
    void Set(int value) { mValue = value; }
    uint32_t Allowed() const { return mAllowed; }
    void SetAllowed(uint32_t allowed) { mAllowed = allowed; }
    const char* const* Names() const { return mNames; }
    /// The first allowed value at or after value, wrapping at the end of the names; 0 when none.
    int NextAllowed(int value) const;

    void FormatValue(std::string& out) const override;
    void FormatRange(std::string& out) const override;
    void Parse(float weight, const char* low, const char* high) override;

protected:
    int32_t mValue;
    const char* const* mNames;
    uint32_t mAllowed;
    const TweakVar::TweakNode* mNode = nullptr;
};

template <typename E>
class Kv2EnumTweakVariable : public Kv2EnumTweakVariableWorker
{
public:
    Kv2EnumTweakVariable(E initial, const char* name, const char* const* names, uint32_t allowed = kAllValuesAllowed)
        : Kv2EnumTweakVariableWorker(static_cast<int>(initial), name, names, allowed)
    {
    }
    E Get() const { return static_cast<E>(mValue); }
};
