#pragma once

// The one string record shared by every subsystem: a pointer to NUL-terminated UTF-8 text and a word of bits.
// The same record is a view of constant text, a string over a fixed buffer (cFixedString<N>) or a string that
// owns its buffer (cAllocString). Growth is not a property of the record: each mutating operation takes a grow
// callback, and without one it refuses what does not fit. Positions and counts are code points.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/format_arg.h"

namespace Core
{
class cStringBase;
class cAllocString;

/// Asked to enlarge a string so that a text of length bytes (terminator not counted) fits.
using StringGrowFn = void (*)(cStringBase& string, int32_t length);

class cStringBase
{
public:
    static constexpr uint32_t kOwned = 1u << 0;    ///< The buffer came from operator new[] and is freed here
    static constexpr uint32_t kAutoSize = 1u << 1; ///< Format measures first and reallocates to fit
    static constexpr uint32_t kWritable = 1u << 2;
    static constexpr uint32_t kOwnerBit = 1u << 31; ///< Belongs to whoever holds the record; never touched here
    static constexpr int32_t kCapacityShift = 3;
    static constexpr uint32_t kCapacityBits = 0x0FFFFFFFu;
    static constexpr uint32_t kCapacityMask = kCapacityBits << kCapacityShift;

    cStringBase() = default;
    ~cStringBase() { Release(); }
    cStringBase(const cStringBase&) = delete;
    cStringBase& operator=(const cStringBase&) = delete;

    void InitEmpty();
    /// A view of constant text: capacity all ones, not writable, not owned.
    void SetConst(const char* text);
    /// Attaches a caller's buffer of size bytes (taken modulo 2^28); its content is not touched.
    void SetBuffer(char* buffer, int32_t size);
    /// Copies another string's pointer and bits without ownership.
    void InitAlias(const cStringBase& other);
    /// Frees an owned buffer; the text becomes null only then.
    void Release();
    /// Frees an owned buffer; the text always becomes null.
    void Reset();

    /// The text, or null for a string without one.
    const char* Text() const { return mText; }
    /// The text, or "" for a string without one.
    const char* CStr() const { return mText ? mText : ""; }
    /// Buffer size in bytes, terminator included; -1 for a view of constant text.
    int32_t Capacity() const;
    int32_t Length() const; ///< Bytes
    int32_t CharCount() const;
    bool IsEmpty() const { return !mText || !mText[0]; }
    bool IsOwned() const { return (mBits & kOwned) != 0; }
    bool IsWritable() const { return (mBits & kWritable) != 0; }
    bool IsAutoSize() const { return (mBits & kAutoSize) != 0; }
    void SetAutoSize(bool on);
    uint32_t Bits() const { return mBits; }
    bool OwnerBit() const { return (mBits & kOwnerBit) != 0; }
    void SetOwnerBit(bool on);

    /// Copies a text in; when it does not fit, calls grow, and without one leaves the string unchanged.
    bool Assign(const char* text, StringGrowFn grow);
    bool Assign(const cStringBase& source, StringGrowFn grow) { return Assign(source.Text(), grow); }
    bool AssignText(const char* text) { return Assign(text, nullptr); }
    /// Copies the text when it fits the capacity; an empty or null text empties the string.
    bool AssignIfFits(const char* text);
    /// Assigns the text converted to 7-bit (code points of 128 and above become 127).
    bool AssignAscii(const char* text, StringGrowFn grow);
    bool Append(const char* text, StringGrowFn grow);
    bool Append(const cStringBase& source, StringGrowFn grow) { return Append(source.Text(), grow); }
    bool AppendText(const char* text) { return Append(text, nullptr); }
    bool AppendChar(int32_t codePoint);
    /// Replaces count code points at position (-1 = the end; count -1 = to the end) by sourceCount code points
    /// of source from sourcePosition (-1 = to the end). Returns the needed size in bytes, terminator included;
    /// when that does not fit and grow cannot help, nothing changes.
    int32_t Splice(int32_t position, int32_t count, const char* source, int32_t sourcePosition, int32_t sourceCount,
                   StringGrowFn grow);

    /// First index at or after from where needle matches without case; -1 when absent.
    int32_t Find(const char* needle, int32_t from = 0) const;
    int32_t FindChar(int32_t codePoint, int32_t from = 0) const;
    int32_t FindLastChar(int32_t codePoint) const;
    /// Pointer to the n-th code point; a negative n counts back from the end. Null for a string without text.
    const char* CharPtr(int32_t n) const;
    bool EqualsNoCase(const cStringBase& other) const;

    void Truncate(int32_t n);
    void DropFront(int32_t n);
    void TrimLeft();
    void TrimRight();
    /// Return the count replaced, or -1 when growth was needed and refused (the string is then unchanged).
    int32_t ReplaceChar(int32_t from, int32_t to, StringGrowFn grow);
    int32_t ReplaceAnyChar(const char* set, int32_t to, StringGrowFn grow);
    int32_t ReplaceAll(const char* find, const char* replace, StringGrowFn grow);

    cAllocString Substring(int32_t position, int32_t count) const;
    /// The pieces between occurrences of separator; n separators give n + 1 pieces, empty ones included.
    std::vector<cAllocString> Split(int32_t separator) const;

    /// Formats with the first engine. With the auto-size bit the buffer is reallocated to fit; otherwise the
    /// result is cut to the capacity. Returns the length formatted (0 formats nothing and empties the string).
    int32_t FormatV(const char* format, std::span<const sFormatArg> args);
    template <typename... A>
    int32_t Format(const char* format, const A&... args)
    {
        const sFormatArg list[] = {sFormatArg(), sFormatArg(args)...};
        return FormatV(format, std::span<const sFormatArg>(list + 1, sizeof...(A)));
    }

    /// Reallocates the buffer for a text of n bytes (exact, no spare room, never below the current text). With
    /// fromHighEnd the block is meant to come from the high end of the heap.
    void GrowBuffer(int32_t n, bool fromHighEnd);

protected:
    void SetCapacityField(int32_t capacity);
    bool Fits(size_t bytes) const; ///< Room for bytes plus a terminator in a writable buffer
    bool MakeRoom(size_t bytes, StringGrowFn grow);

    char* mText = nullptr;
    uint32_t mBits = 0;
};

/// A string over an inline buffer of N bytes that never grows (N = 64, 128, 256, 4096 in the game).
template <int32_t N>
class cFixedString : public cStringBase
{
    static_assert(N > 0);

public:
    static constexpr int32_t kSize = N;

    cFixedString()
    {
        mBuffer[0] = 0;
        SetBuffer(mBuffer, N);
    }
    /// A text that does not fit leaves the string empty.
    cFixedString(const char* text) : cFixedString() { AssignText(text); }
    cFixedString(const cFixedString& other) : cFixedString() { AssignText(other.Text()); }
    cFixedString& operator=(const cFixedString& other)
    {
        if (this != &other)
            AssignText(other.Text());
        return *this;
    }
    cFixedString& operator=(const char* text)
    {
        AssignText(text);
        return *this;
    }

    char* Buffer() { return mBuffer; }

private:
    char mBuffer[N];
};

/// A string that owns a buffer on the heap and grows exactly to what it holds.
class cAllocString : public cStringBase
{
public:
    cAllocString() { InitEmpty(); }
    explicit cAllocString(const char* text);
    cAllocString(const cAllocString& other);
    cAllocString(cAllocString&& other) noexcept;
    cAllocString& operator=(const cAllocString& other);
    cAllocString& operator=(cAllocString&& other) noexcept;
    cAllocString& operator=(const char* text);

    /// Text null, owned and writable, capacity 0.
    void InitEmpty();
    void Grow(int32_t n, bool fromHighEnd) { GrowBuffer(n, fromHighEnd); }
    /// The grow callback of owned strings: Grow(n, false) when n is not 0.
    static void GrowCallback(cStringBase& string, int32_t n);
    /// Sizes the buffer for the first maxChars code points of text (all of it for maxChars < 0, nothing for 0),
    /// at least minSize bytes, and copies them in. Returns the size.
    int32_t Allocate(const char* text, int32_t minSize, int32_t maxChars, bool fromHighEnd);

    bool Set(const char* text) { return Assign(text, GrowCallback); }
    bool Add(const char* text) { return Append(text, GrowCallback); }
};

} // namespace Core
