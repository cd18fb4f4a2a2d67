#include "render/texture_box/box_arrays.h"

#include "core/debug_output.h"

#include "storage/files/handles.h"

#include <bit>
#include <cstring>

namespace Pigmo
{

namespace
{
constexpr size_t kBoxCountAt = 12;
constexpr size_t kPointCountAt = 16;
constexpr size_t kMagicBytes = 12;

uint32_t U32At(std::span<const uint8_t> b, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(b[at + size_t(i)]) << (8 * i);
    return v;
}

float F32At(std::span<const uint8_t> b, size_t at)
{
    return std::bit_cast<float>(U32At(b, at));
}

/// A fixed-width name, ended by its first zero byte or by its width.
std::string NameAt(std::span<const uint8_t> b, size_t at, size_t width)
{
    const auto* begin = reinterpret_cast<const char*>(b.data() + at);
    const void* end = std::memchr(begin, 0, width);
    return std::string(begin, end ? size_t(static_cast<const char*>(end) - begin) : width);
}

Vector4 Vector3At(std::span<const uint8_t> b, size_t at)
{
    return Vector4(F32At(b, at), F32At(b, at + 4), F32At(b, at + 8), 0.0f);
}

/// The count at countAt and room for count records of recordBytes from recordsAt.
bool Counted(std::span<const uint8_t> b, size_t countAt, size_t recordBytes, uint32_t& count)
{
    if (b.size() < countAt + 4)
        return false;
    count = U32At(b, countAt);
    return count != 0 && count <= (b.size() - countAt - 4) / recordBytes;
}

bool ReadWhole(const char* path, std::vector<uint8_t>& bytes)
{
    Loader loader;
    if (!loader.OpenQuiet(path))
        return false;
    bytes.resize(loader.Remaining());
    const bool read = loader.Read(bytes.data(), uint32_t(bytes.size())) == bytes.size();
    loader.Close();
    return read;
}
} // namespace

bool ParseBoxArray(std::span<const uint8_t> bytes, eBoxArrayKind kind, std::vector<sOrientedBoxRecord>& out)
{
    const bool pairs = kind == eBoxArrayKind::Pairs;
    const char* magic = pairs ? "LOO 1.00" : "BOX 1.00";
    const size_t recordBytes = pairs ? 128 : 124;
    if (bytes.size() < kMagicBytes || NameAt(bytes, 0, kMagicBytes) != magic)
        return false;
    uint32_t count = 0;
    if (!Counted(bytes, kBoxCountAt, recordBytes, count))
    {
        DebugPrintf("%s array: no records, or more than the file holds\n", magic);
        return false;
    }
    out.clear();
    for (uint32_t r = 0; r < count; ++r)
    {
        const size_t at = kBoxCountAt + 4 + r * recordBytes;
        sOrientedBoxRecord box;
        size_t values = at + 64;
        if (pairs)
        {
            box.mName = NameAt(bytes, at, 32);
            box.mSecondName = NameAt(bytes, at + 32, 32);
        }
        else
            box.mName = NameAt(bytes, at, 64);
        box.mPosition = Vector3At(bytes, values);
        box.mExtents = Vector3At(bytes, values + 12);
        for (size_t row = 0; row < 3; ++row)
            box.mOrientation[row] = Vector3At(bytes, values + 24 + row * 12);
        if (pairs)
            box.mExtra = U32At(bytes, values + 60);
        out.push_back(std::move(box));
    }
    return true;
}

bool ParsePointArray(std::span<const uint8_t> bytes, std::vector<sPointRecord>& out)
{
    constexpr size_t kRecordBytes = 80;
    uint32_t count = 0;
    if (!Counted(bytes, kPointCountAt, kRecordBytes, count))
        return false;
    for (uint32_t r = 0; r < count; ++r)
    {
        const size_t at = kPointCountAt + 4 + r * kRecordBytes;
        sPointRecord point;
        point.mName = NameAt(bytes, at, 32);
        point.mPosition = Vector3At(bytes, at + 32);
        for (size_t row = 0; row < 3; ++row)
            point.mOrientation[row] = Vector3At(bytes, at + 44 + row * 12);
        out.push_back(std::move(point));
    }
    return true;
}

bool ReadBoxArray(const char* path, eBoxArrayKind kind, std::vector<sOrientedBoxRecord>& out)
{
    std::vector<uint8_t> bytes;
    return ReadWhole(path, bytes) && ParseBoxArray(bytes, kind, out);
}

bool ReadPointArray(const char* path, std::vector<sPointRecord>& out)
{
    std::vector<uint8_t> bytes;
    return ReadWhole(path, bytes) && ParsePointArray(bytes, out);
}

const sOrientedBoxRecord* FindBox(std::span<const sOrientedBoxRecord> boxes, std::string_view name, uint32_t n)
{
    for (const sOrientedBoxRecord& box : boxes)
        if (box.mName == name && n-- == 0)
            return &box;
    return nullptr;
}

const sPointRecord* FindPoint(std::span<const sPointRecord> points, std::string_view name, uint32_t n)
{
    for (const sPointRecord& point : points)
        if (point.mName == name && n-- == 0)
            return &point;
    return nullptr;
}

} // namespace Pigmo
