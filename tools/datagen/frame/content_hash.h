#pragma once
// 64-bit FNV-1a: the stamps compare hashes of sources, never clocks.

#include <cstddef>
#include <cstdint>
#include <string>

class cContentHash
{
public:
    void Add(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            mValue = (mValue ^ bytes[i]) * 0x100000001b3ull;
    }
    /// Text with its length, so that ("ab", "c") and ("a", "bc") differ.
    void AddText(const std::string& text)
    {
        const uint64_t size = text.size();
        Add(&size, sizeof(size));
        Add(text.data(), text.size());
    }
    uint64_t Value() const { return mValue; }
    std::string Hex() const;

private:
    uint64_t mValue = 0xcbf29ce484222325ull;
};

/// The hash of a whole file; 0 when it cannot be read.
uint64_t HashFile(const std::string& path);
