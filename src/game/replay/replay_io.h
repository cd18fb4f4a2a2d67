#pragma once
// One pass over a keyframe body. The same list of fields writes the live state into the buffer, reads it
// back into the race, or only checks a stored body (its size and the ranges of the values used as indices
// and counts) without changing anything, so that a damaged body is refused before any of it is applied.
// Values are little-endian, each aligned by the buffer's rule for its size.
#include "game/replay/replay_buffer.h"
#include "game/replay/replay_packing.h"

#include "core/maths/matrix43.h"
#include "core/maths/vector3.h"
#include "core/maths/vector4.h"

#include <bit>
#include <cstring>
#include <type_traits>

enum class eReplayIO
{
    Write,
    Read,
    Check,
};

class cReplayIO
{
public:
    cReplayIO(cReplayBuffer& buffer, eReplayIO mode, eKeyframeLayout layout = kKeyframeLayout)
        : mBuffer(buffer), mMode(mode), mLayout(layout)
    {
    }

    eReplayIO Mode() const { return mMode; }
    bool Lean() const { return mLayout == eKeyframeLayout::Lean; }
    bool Writing() const { return mMode == eReplayIO::Write; }
    bool Applying() const { return mMode == eReplayIO::Read; }
    bool Failed() const { return mFailed; }
    void Fail() { mFailed = true; }
    cReplayBuffer& Buffer() const { return mBuffer; }

    /// While writing: where each marked piece of the body begins (offsets in the buffer), for packing.
    void KeepMarks(std::vector<sPlainMark>* marks) { mMarks = marks; }
    void Mark(uint32_t mark)
    {
        if (Writing() && mMarks != nullptr)
            mMarks->push_back({mark, mBuffer.Cursor()});
    }

    /// A number, bool or enumeration by its bits.
    template <typename T>
    void Value(T& value)
    {
        static_assert(std::endian::native == std::endian::little, "replays are little-endian");
        if constexpr (std::is_same_v<T, bool>)
        {
            uint8_t byte = value ? 1 : 0;
            Value(byte);
            if (Applying())
                value = byte != 0;
        }
        else
        {
            static_assert(std::is_trivially_copyable_v<T> && (std::is_arithmetic_v<T> || std::is_enum_v<T>));
            uint8_t* at = Take(sizeof(T));
            if (at == nullptr)
                return;
            if (Writing())
                std::memcpy(at, &value, sizeof(T));
            else if (Applying())
                std::memcpy(&value, at, sizeof(T));
        }
    }
    template <typename T, typename... R>
    void Values(T& first, R&... rest)
    {
        Value(first);
        (Value(rest), ...);
    }
    template <typename T, size_t N>
    void Array(T (&values)[N])
    {
        for (T& v : values)
            Value(v);
    }

    /// A value that is used as an index or a count: outside lo..hi the body is refused.
    template <typename T>
    void Ranged(T& value, T lo, T hi)
    {
        using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        U raw = static_cast<U>(value);
        uint8_t* at = Take(sizeof(U));
        if (at == nullptr)
            return;
        if (Writing())
        {
            std::memcpy(at, &raw, sizeof(U));
            return;
        }
        std::memcpy(&raw, at, sizeof(U));
        if (raw < static_cast<U>(lo) || raw > static_cast<U>(hi))
            mFailed = true;
        else if (Applying())
            value = static_cast<T>(raw);
    }

    /// A count or flag of the body's own layout, which the rest of the body depends on: a check reads it
    /// back too (into a local, never into the race).
    template <typename T>
    void Count(T& value, T lo, T hi)
    {
        const eReplayIO mode = mMode;
        if (mode == eReplayIO::Check)
            mMode = eReplayIO::Read;
        Ranged(value, lo, hi);
        mMode = mode;
    }

    void Vector(Vector3& v) { Values(v.x, v.y, v.z); }
    void Vector(Vector4& v) { Values(v.x, v.y, v.z, v.w); }
    void Matrix(Matrix43& m)
    {
        for (int r = 0; r < 4; ++r)
            Vector(m.Row(r));
    }

    /// A block that its owner fills and reads (a physics snapshot), 16-aligned; null when it failed.
    uint8_t* Block(uint32_t size) { return Take(size, 16); }

private:
    uint8_t* Take(uint32_t size, uint32_t align = 0)
    {
        if (mFailed)
            return nullptr;
        uint8_t* at = Writing() ? mBuffer.Reserve(size, align) : const_cast<uint8_t*>(mBuffer.Skip(size, align));
        if (at == nullptr)
            mFailed = true;
        return at;
    }

    cReplayBuffer& mBuffer;
    eReplayIO mMode;
    eKeyframeLayout mLayout;
    bool mFailed = false;
    std::vector<sPlainMark>* mMarks = nullptr;
};
