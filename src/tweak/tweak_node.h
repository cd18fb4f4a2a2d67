#pragma once
// Leaves of the tweak tree: each stands for one value that lives elsewhere, describes itself to a remote
// tool and applies the tool's requests.
#include "tweak/tweak_interface.h"

#include <cstdint>
#include <string>

namespace TweakVar
{

class TweakNode
{
public:
    virtual ~TweakNode() = default;
    virtual void Describe(NServer::TweakInterface& reply, const char* path, const char* name) const = 0;
    virtual void Resize(NServer::TweakInterface& /*reply*/, const char* /*path*/, int /*count*/) {}
    virtual void SetInt(NServer::TweakInterface& /*reply*/, const char* /*path*/, int /*type*/, int32_t /*value*/,
                        int /*index*/)
    {
    }
    virtual void SetIntRange(NServer::TweakInterface& /*reply*/, const char* /*path*/, int /*type*/, int32_t /*min*/,
                             int32_t /*max*/)
    {
    }
    virtual void SetFloat(NServer::TweakInterface& /*reply*/, const char* /*path*/, int /*type*/, float /*value*/,
                          int /*index*/)
    {
    }
    virtual void SetFloatRange(NServer::TweakInterface& /*reply*/, const char* /*path*/, int /*type*/, float /*min*/,
                               float /*max*/)
    {
    }
    virtual void SetBool(NServer::TweakInterface& /*reply*/, const char* /*path*/, int /*type*/, bool /*value*/,
                         int /*index*/)
    {
    }
    virtual void SetEnum(NServer::TweakInterface& /*reply*/, const char* /*path*/, int /*type*/,
                         const char* /*valueName*/, int /*index*/)
    {
    }
    virtual void SetString(NServer::TweakInterface& /*reply*/, const char* /*path*/, int /*type*/, const char* /*text*/,
                           int /*index*/)
    {
    }
};

/// A float, int or unsigned value with a range. Setting from the remote tool stores without clamping;
/// the owner's code applies its own limits.
template <typename T, typename R>
class NumericTweakNode : public TweakNode
{
public:
    NumericTweakNode(T* value, R min, R max) : mValue(value), mMin(min), mMax(max) {}

    void Describe(NServer::TweakInterface& reply, const char* path, const char* name) const override
    {
        if constexpr (std::is_same_v<R, float>)
            reply.ReportFloatWithRange(path, name, mMin, mMax, *mValue, -1);
        else
            reply.ReportIntWithRange(path, name, mMin, mMax, static_cast<int32_t>(*mValue), -1);
    }
    void SetInt(NServer::TweakInterface&, const char*, int, int32_t value, int) override
    {
        *mValue = static_cast<T>(value);
    }
    void SetIntRange(NServer::TweakInterface&, const char*, int, int32_t min, int32_t max) override
    {
        mMin = static_cast<R>(min);
        mMax = static_cast<R>(max);
    }
    void SetFloat(NServer::TweakInterface&, const char*, int, float value, int) override
    {
        *mValue = static_cast<T>(value);
    }
    void SetFloatRange(NServer::TweakInterface&, const char*, int, float min, float max) override
    {
        mMin = static_cast<R>(min);
        mMax = static_cast<R>(max);
    }

    T* Value() const { return mValue; }
    R Min() const { return mMin; }
    R Max() const { return mMax; }
    void SetRange(R min, R max)
    {
        mMin = min;
        mMax = max;
    }
    /// Stores value limited to the node's range (the minimum wins when min > max).
    void SetClamped(R value)
    {
        if (!(value <= mMax))
            value = mMax;
        if (value < mMin)
            value = mMin;
        *mValue = static_cast<T>(value);
    }

private:
    T* mValue;
    R mMin;
    R mMax;
};

using FloatTweakNode = NumericTweakNode<float, float>;
using IntTweakNode = NumericTweakNode<int, int>;
using UIntTweakNode = NumericTweakNode<unsigned int, int>;

class BoolTweakNode : public TweakNode
{
public:
    explicit BoolTweakNode(bool* value) : mValue(value) {}
    void Describe(NServer::TweakInterface& reply, const char* path, const char* name) const override
    {
        reply.ReportBool(path, name, *mValue, -1);
    }
    void SetBool(NServer::TweakInterface&, const char*, int, bool value, int) override { *mValue = value; }
    bool* Value() const { return mValue; }

private:
    bool* mValue;
};

/// One bit of an integer shown as a bool.
template <typename T>
class FlagTweakNode : public TweakNode
{
public:
    FlagTweakNode(T* flags, T bit) : mFlags(flags), mBit(bit) {}
    void Describe(NServer::TweakInterface& reply, const char* path, const char* name) const override
    {
        reply.ReportBool(path, name, (*mFlags & mBit) != 0, -1);
    }
    void SetBool(NServer::TweakInterface&, const char*, int, bool value, int) override
    {
        if (value)
            *mFlags = static_cast<T>(*mFlags | mBit);
        else
            *mFlags = static_cast<T>(*mFlags & ~mBit);
    }

private:
    T* mFlags;
    T mBit;
};

/// An index into a null-terminated array of value names ("name;alternative"), with an allowed mask.
class EnumTweakNode : public TweakNode
{
public:
    EnumTweakNode(int32_t* value, const char* const* names, uint32_t allowed)
        : mValue(value), mNames(names), mAllowed(allowed)
    {
    }
    void Describe(NServer::TweakInterface& reply, const char* path, const char* name) const override;
    void SetEnum(NServer::TweakInterface&, const char*, int, const char* valueName, int) override;
    void SetString(NServer::TweakInterface& reply, const char* path, int type, const char* text, int index) override
    {
        SetEnum(reply, path, type, text, index);
    }

private:
    int32_t* mValue;
    const char* const* mNames;
    uint32_t mAllowed;
};

/// A text in a buffer of capacity bytes (terminator included).
class StringTweakNode : public TweakNode
{
public:
    StringTweakNode(char* buffer, size_t capacity) : mBuffer(buffer), mCapacity(capacity) {}
    void Describe(NServer::TweakInterface& reply, const char* path, const char* name) const override
    {
        reply.ReportString(path, name, mBuffer, -1);
    }
    void SetString(NServer::TweakInterface&, const char*, int, const char* text, int) override;

private:
    char* mBuffer;
    size_t mCapacity;
};

/// A fixed text of its own, such as the meta nodes that tell a tool how to group an entry.
class ConstStringTweakNode : public TweakNode
{
public:
    explicit ConstStringTweakNode(std::string text) : mText(std::move(text)) {}
    void Describe(NServer::TweakInterface& reply, const char* path, const char* name) const override
    {
        reply.ReportString(path, name, mText.c_str(), -1);
    }
    const std::string& Text() const { return mText; }

private:
    std::string mText;
};

/// A list of floats: count elements of values, at most capacity; resizable when count is not null.
class FloatListTweakNode : public TweakNode
{
public:
    FloatListTweakNode(float* values, int* count, int capacity, float min, float max)
        : mValues(values), mCount(count), mFixedCount(capacity), mCapacity(capacity), mMin(min), mMax(max)
    {
    }
    void Describe(NServer::TweakInterface& reply, const char* path, const char* name) const override;
    void Resize(NServer::TweakInterface&, const char*, int count) override;
    void SetFloat(NServer::TweakInterface&, const char*, int, float value, int index) override;
    void SetFloatRange(NServer::TweakInterface&, const char*, int, float min, float max) override
    {
        mMin = min;
        mMax = max;
    }
    int Count() const { return mCount ? *mCount : mFixedCount; }

private:
    float* mValues;
    int* mCount;
    int mFixedCount;
    int mCapacity;
    float mMin;
    float mMax;
};

} // namespace TweakVar
