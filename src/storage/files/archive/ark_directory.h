#pragma once
// The directory of an ".ark" archive: a table of entries found by the hash of their name, and a table
// of entries found by name (those whose hashes collide), each sorted for bisection.
//
// Directory block (u32 little-endian): hashed count, hashed table offset, named count, named table
// offset, then the 16-byte entries {compression type, position, size, hash or name offset} and the
// NUL-terminated names. Offsets are relative to the block; positions to the archive stream.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sArkEntry
{
    uint32_t mCompression = 0; ///< 0 stored, 1 LZSS, 2 LZAH
    uint32_t mPosition = 0;    ///< In the archive stream
    uint32_t mSize = 0;        ///< Bytes in the archive stream (compressed size when compressed)
    uint32_t mHash = 0;        ///< Hashed table only
    std::string mName;         ///< Named table only
};

/// h = h * 31 + fold(b) over the bytes taken as signed, ASCII letters folded to lower case.
uint32_t ArkHashName(std::string_view name);
/// The order of the named table: names compared without regard to case.
int ArkCompareNames(std::string_view a, std::string_view b);

class cArkDirectory
{
public:
    /// Reads a directory block and checks it against the archive stream's size: every table, name
    /// and entry must lie inside. False for a damaged directory.
    bool Parse(const uint8_t* block, size_t size, uint64_t streamSize);

    const sArkEntry* Find(std::string_view name) const;
    const std::vector<sArkEntry>& Hashed() const { return mHashed; }
    const std::vector<sArkEntry>& Named() const { return mNamed; }

private:
    std::vector<sArkEntry> mHashed;
    std::vector<uint32_t> mHashes; ///< The hashed table's hashes alone, so the bisection stays in cache
    std::vector<sArkEntry> mNamed;
};
