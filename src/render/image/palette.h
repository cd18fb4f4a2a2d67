#pragma once
// A shared, reference-counted table of colours that palette images index. Editing an entry keeps the
// pictures of the images that use the palette unchanged where it can, by moving their indices.

#include <array>
#include <cstdint>
#include <vector>

class Image_PAL;

/// Red, green, blue, alpha, in memory order.
using PaletteColour = std::array<uint8_t, 4>;

namespace PaletteFlags
{
constexpr int32_t kOpaqueOnly = 1;      ///< Opaque queries match only opaque entries
constexpr int32_t kTransparentOnly = 2; ///< Transparent queries match only transparent entries
constexpr int32_t kAlphaWeighted = 4;   ///< Colour distance weighted by alpha
constexpr int32_t kDefault = 7;
} // namespace PaletteFlags

class Palette
{
public:
    Palette() = default;
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    void AddRef() { ++mRefCount; }
    /// Drops a reference; the last one frees the palette.
    void Release();
    int32_t RefCount() const { return mRefCount; }
    /// Counts a reference and lists the image among the users.
    void AddUser(Image_PAL* image);
    /// Takes the image off the user list (the reference stays to be released).
    void RemoveUser(Image_PAL* image);

    /// Entry i, appending zero entries up to it first. Negative indices give a scratch colour.
    PaletteColour& Entry(int i);
    int32_t Count() const { return int32_t(mEntries.size()); }
    int32_t GetFlags() const { return mFlags; }
    void SetFlags(int32_t flags) { mFlags = flags; }
    bool Reordered() const { return mReordered; }

    /// Index of the entry nearest the colour under the flags; 0 when none qualifies.
    int FindNearest(int r, int g, int b, int a) const;
    int FindNearest(const uint8_t* rgba) const { return FindNearest(rgba[0], rgba[1], rgba[2], rgba[3]); }
    /// Sets entry i; within the table the old colour first moves to a new last entry and the users' pixels
    /// follow it, so their pictures stay the same.
    void SetEntry(int i, const PaletteColour& colour);
    /// Moves the last entry into slot i and shrinks the table; the users' pixels are remapped. Out-of-range
    /// indices are refused.
    void RemoveEntry(int i);
    /// Reorders the entries by red (see the source for the exact permutation) and remaps the users' pixels.
    void Sort();

private:
    ~Palette() = default;
    /// Every pixel of every user image whose value is from becomes to.
    void Remap(int from, int to);

    std::vector<PaletteColour> mEntries;
    std::vector<Image_PAL*> mUsers;
    int32_t mRefCount = 0;
    int32_t mFlags = PaletteFlags::kDefault;
    bool mReordered = false;
    PaletteColour mScratch{};
};
