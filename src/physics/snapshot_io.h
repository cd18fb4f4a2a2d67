#pragma once
// Snapshots keep their stated little-endian layouts and are written field by field. Bytes that a layout
// leaves unwritten are zeros, so that saved replays never carry stale memory.
#include "core/maths/matrix33.h"
#include "core/maths/vector3.h"
#include "core/maths/vector4.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

class cSnapshotWriter
{
public:
    /// Zeroes the whole record first.
    explicit cSnapshotWriter(std::span<uint8_t> out) : mOut(out) { std::memset(out.data(), 0, out.size()); }

    void Float(float v) { Bytes(&v); }
    void Int(int32_t v) { Bytes(&v); }
    void Skip(size_t n) { mAt += n; }
    void Vector3(const ::Vector3& v)
    {
        Float(v.x);
        Float(v.y);
        Float(v.z);
    }
    /// Three floats in a 16-byte slot.
    void Vector3Padded(const ::Vector3& v)
    {
        Vector3(v);
        Skip(4);
    }
    void Vector4(const ::Vector4& v)
    {
        Float(v.x);
        Float(v.y);
        Float(v.z);
        Float(v.w);
    }
    /// Three rows of 16 bytes, the fourth float of each row left zero.
    void Matrix33Padded(const ::Matrix33& m)
    {
        for (int row = 0; row < 3; ++row)
            Vector3Padded(m.Row(row));
    }
    size_t Written() const { return mAt; }

private:
    template <class T>
    void Bytes(const T* v)
    {
        static_assert(std::endian::native == std::endian::little, "snapshots are little-endian");
        if (mAt + sizeof(T) <= mOut.size())
            std::memcpy(mOut.data() + mAt, v, sizeof(T));
        mAt += sizeof(T);
    }

    std::span<uint8_t> mOut;
    size_t mAt = 0;
};

class cSnapshotReader
{
public:
    explicit cSnapshotReader(std::span<const uint8_t> in) : mIn(in) {}

    float Float() { return Bytes<float>(); }
    int32_t Int() { return Bytes<int32_t>(); }
    void Skip(size_t n) { mAt += n; }
    ::Vector3 Vector3()
    {
        const float x = Float(), y = Float(), z = Float();
        return ::Vector3(x, y, z);
    }
    ::Vector3 Vector3Padded()
    {
        const ::Vector3 v = Vector3();
        Skip(4);
        return v;
    }
    ::Vector4 Vector4()
    {
        const float x = Float(), y = Float(), z = Float(), w = Float();
        return ::Vector4(x, y, z, w);
    }
    ::Matrix33 Matrix33Padded()
    {
        const ::Vector3 a = Vector3Padded(), b = Vector3Padded(), c = Vector3Padded();
        ::Matrix33 m;
        m.mRow[0] = a;
        m.mRow[1] = b;
        m.mRow[2] = c;
        return m;
    }

private:
    template <class T>
    T Bytes()
    {
        T v{};
        if (mAt + sizeof(T) <= mIn.size())
            std::memcpy(&v, mIn.data() + mAt, sizeof(T));
        mAt += sizeof(T);
        return v;
    }

    std::span<const uint8_t> mIn;
    size_t mAt = 0;
};
