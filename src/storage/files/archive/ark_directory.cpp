#include "storage/files/archive/ark_directory.h"

#include "core/utf8.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr size_t kHeaderSize = 16;
constexpr size_t kEntrySize = 16;

uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

uint32_t ArkHashName(std::string_view name)
{
    uint32_t h = 0;
    for (const char c : name)
        h = h * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(Fold(c))));
    return h;
}

int ArkCompareNames(std::string_view a, std::string_view b)
{
    const std::string left(a);
    const std::string right(b);
    return Utf8CompareNoCase(left.c_str(), right.c_str());
}

bool cArkDirectory::Parse(const uint8_t* block, size_t size, uint64_t streamSize)
{
    mHashed.clear();
    mHashes.clear();
    mNamed.clear();
    if (size < kHeaderSize)
        return false;
    const uint64_t hashedCount = U32(block);
    const uint64_t hashedOffset = U32(block + 4);
    const uint64_t namedCount = U32(block + 8);
    const uint64_t namedOffset = U32(block + 12);
    if (hashedOffset + hashedCount * kEntrySize > size || namedOffset + namedCount * kEntrySize > size)
        return false;
    auto readEntry = [&](uint64_t at, sArkEntry& entry) {
        const uint8_t* p = block + at;
        entry.mCompression = U32(p);
        entry.mPosition = U32(p + 4);
        entry.mSize = U32(p + 8);
        entry.mHash = U32(p + 12);
        return static_cast<uint64_t>(entry.mPosition) + entry.mSize <= streamSize;
    };
    mHashed.resize(static_cast<size_t>(hashedCount));
    for (uint64_t i = 0; i < hashedCount; ++i)
        if (!readEntry(hashedOffset + i * kEntrySize, mHashed[i]))
            return false;
    for (const sArkEntry& entry : mHashed)
        mHashes.push_back(entry.mHash);
    mNamed.resize(static_cast<size_t>(namedCount));
    for (uint64_t i = 0; i < namedCount; ++i)
    {
        sArkEntry& entry = mNamed[i];
        if (!readEntry(namedOffset + i * kEntrySize, entry))
            return false;
        const uint32_t nameAt = entry.mHash;
        if (nameAt >= size)
            return false;
        const void* end = std::memchr(block + nameAt, 0, size - nameAt);
        if (!end)
            return false;
        entry.mName.assign(reinterpret_cast<const char*>(block + nameAt),
                           static_cast<const uint8_t*>(end) - (block + nameAt));
        entry.mHash = 0;
    }
    return true;
}

const sArkEntry* cArkDirectory::Find(std::string_view name) const
{
    const uint32_t hash = ArkHashName(name);
    const auto hashed = std::lower_bound(mHashes.begin(), mHashes.end(), hash);
    if (hashed != mHashes.end() && *hashed == hash)
        return &mHashed[static_cast<size_t>(hashed - mHashes.begin())];
    auto named = std::lower_bound(mNamed.begin(), mNamed.end(), name, [](const sArkEntry& entry, std::string_view n) {
        return ArkCompareNames(entry.mName, n) < 0;
    });
    if (named != mNamed.end() && ArkCompareNames(named->mName, name) == 0)
        return &*named;
    return nullptr;
}
