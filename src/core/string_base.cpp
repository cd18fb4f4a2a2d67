#include "core/string_base.h"

#include <algorithm>
#include <cstring>

#include "core/format.h"
#include "core/str.h"
#include "core/utf8.h"

namespace Core
{
namespace
{
bool IsEmptyText(const char* text)
{
    return !text || !text[0];
}

// A private copy of text, for sources that may lie inside the buffer being rewritten.
std::vector<char> CopyOf(const char* text, size_t bytes)
{
    std::vector<char> copy(bytes + 1, 0);
    if (bytes)
        std::memcpy(copy.data(), text, bytes);
    return copy;
}
} // namespace

void cStringBase::InitEmpty()
{
    Release();
    mText = nullptr;
    mBits &= kOwnerBit;
}

void cStringBase::SetConst(const char* text)
{
    Release();
    mText = const_cast<char*>(text);
    mBits &= kOwnerBit;
    SetCapacityField(-1);
}

void cStringBase::SetBuffer(char* buffer, int32_t size)
{
    Release();
    mText = buffer;
    mBits = (mBits & kOwnerBit) | kWritable;
    SetCapacityField(size);
}

void cStringBase::InitAlias(const cStringBase& other)
{
    if (&other == this)
        return;
    Release();
    mText = other.mText;
    mBits = (mBits & kOwnerBit) | (other.mBits & ~(kOwned | kOwnerBit));
}

void cStringBase::Release()
{
    if (!IsOwned())
        return;
    delete[] mText;
    mText = nullptr;
    SetCapacityField(0);
}

void cStringBase::Reset()
{
    if (IsOwned())
        delete[] mText;
    mText = nullptr;
    SetCapacityField(0);
}

int32_t cStringBase::Capacity() const
{
    const uint32_t field = (mBits & kCapacityMask) >> kCapacityShift;
    // A 28-bit signed field: all ones reads as -1.
    return (field & 0x08000000u) ? static_cast<int32_t>(field) - (1 << 28) : static_cast<int32_t>(field);
}

void cStringBase::SetCapacityField(int32_t capacity)
{
    mBits = (mBits & ~kCapacityMask) | ((static_cast<uint32_t>(capacity) & kCapacityBits) << kCapacityShift);
}

int32_t cStringBase::Length() const
{
    return StrLength(mText);
}

int32_t cStringBase::CharCount() const
{
    return Utf8Length(mText);
}

void cStringBase::SetAutoSize(bool on)
{
    mBits = on ? (mBits | kAutoSize) : (mBits & ~kAutoSize);
}

void cStringBase::SetOwnerBit(bool on)
{
    mBits = on ? (mBits | kOwnerBit) : (mBits & ~kOwnerBit);
}

bool cStringBase::Fits(size_t bytes) const
{
    return mText && IsWritable() && Capacity() > 0 && static_cast<size_t>(Capacity()) >= bytes + 1;
}

bool cStringBase::MakeRoom(size_t bytes, StringGrowFn grow)
{
    if (Fits(bytes))
        return true;
    if (!grow || bytes >= kCapacityBits / 2)
        return false;
    grow(*this, static_cast<int32_t>(bytes));
    return Fits(bytes);
}

void cStringBase::GrowBuffer(int32_t n, bool fromHighEnd)
{
    // The heap's allocation direction is the heap's business; a high-end request only matters for where the
    // block lands, not for what the string holds.
    (void)fromHighEnd;
    const int32_t textLength = Length();
    const int32_t current = IsWritable() ? std::max(Capacity() - 1, 0) : textLength;
    if (IsWritable() && mText && n == current)
        return;
    n = std::max(n, textLength);
    if (n < 0 || static_cast<uint32_t>(n) >= kCapacityBits / 2)
        return;
    char* buffer = new char[static_cast<size_t>(n) + 1];
    if (textLength)
        std::memcpy(buffer, mText, static_cast<size_t>(textLength));
    buffer[textLength] = 0;
    if (IsOwned())
        delete[] mText;
    mText = buffer;
    mBits |= kOwned | kWritable;
    SetCapacityField(n + 1);
}

bool cStringBase::Assign(const char* text, StringGrowFn grow)
{
    if (IsEmptyText(text))
    {
        if (mText && IsWritable())
            mText[0] = 0;
        return true;
    }
    if (text == mText)
        return true;
    const size_t length = std::strlen(text);
    if (Fits(length))
    {
        std::memmove(mText, text, length + 1);
        return true;
    }
    const std::vector<char> copy = CopyOf(text, length);
    if (!MakeRoom(length, grow))
        return false;
    std::memcpy(mText, copy.data(), length + 1);
    return true;
}

bool cStringBase::AssignIfFits(const char* text)
{
    return Assign(text, nullptr);
}

bool cStringBase::AssignAscii(const char* text, StringGrowFn grow)
{
    const size_t size = static_cast<size_t>(StrLength(text)) + 1;
    std::vector<char> ascii(size, 0);
    Utf8ToAscii(ascii.data(), size, text);
    return Assign(ascii.data(), grow);
}

bool cStringBase::Append(const char* text, StringGrowFn grow)
{
    if (IsEmptyText(text))
        return true;
    const size_t length = static_cast<size_t>(Length());
    const size_t added = std::strlen(text);
    const std::vector<char> copy = CopyOf(text, added);
    if (!MakeRoom(length + added, grow))
        return false;
    std::memcpy(mText + length, copy.data(), added + 1);
    return true;
}

bool cStringBase::AppendChar(int32_t codePoint)
{
    if (codePoint == 0)
        return true;
    char encoded[8] = {};
    Utf8EncodeChar(encoded, codePoint);
    return AppendText(encoded);
}

int32_t cStringBase::Splice(int32_t position, int32_t count, const char* source, int32_t sourcePosition,
                            int32_t sourceCount, StringGrowFn grow)
{
    const char* text = CStr();
    const int32_t chars = Utf8Length(text);
    if (position < 0 || position > chars)
        position = chars;
    if (count < 0 || count > chars - position)
        count = chars - position;
    const char* piece = source ? source : "";
    piece += Utf8ByteOffset(piece, std::max(sourcePosition, 0));
    const size_t pieceBytes =
        sourceCount < 0 ? std::strlen(piece) : static_cast<size_t>(Utf8PrefixBytes(piece, sourceCount));
    const size_t from = static_cast<size_t>(Utf8ByteOffset(text, position));
    const size_t to = from + static_cast<size_t>(Utf8PrefixBytes(text + from, count));
    const size_t length = std::strlen(text);
    const size_t needed = length - (to - from) + pieceBytes;
    const std::vector<char> copy = CopyOf(piece, pieceBytes);
    if (!MakeRoom(needed, grow))
        return static_cast<int32_t>(needed + 1);
    std::memmove(mText + from + pieceBytes, mText + to, length - to + 1);
    if (pieceBytes)
        std::memcpy(mText + from, copy.data(), pieceBytes);
    return static_cast<int32_t>(needed + 1);
}

int32_t cStringBase::Find(const char* needle, int32_t from) const
{
    const char* p = CharPtr(std::max(from, 0));
    if (!p || from > CharCount())
        return -1;
    const int32_t needleChars = Utf8Length(needle);
    for (int32_t index = std::max(from, 0);; ++index)
    {
        if (Utf8CompareNoCaseN(p, needle, needleChars) == 0)
            return index;
        if (!*p)
            return -1;
        Utf8NextChar(p);
    }
}

int32_t cStringBase::FindChar(int32_t codePoint, int32_t from) const
{
    if (!mText || from < 0)
        return -1;
    const char* p = mText + Utf8PrefixBytes(mText, from);
    if (Utf8Length(mText) < from)
        return -1;
    for (int32_t index = from; *p; ++index)
        if (Utf8NextChar(p) == codePoint)
            return index;
    return -1;
}

int32_t cStringBase::FindLastChar(int32_t codePoint) const
{
    int32_t found = -1;
    const char* p = CStr();
    for (int32_t index = 0; *p; ++index)
        if (Utf8NextChar(p) == codePoint)
            found = index;
    return found;
}

const char* cStringBase::CharPtr(int32_t n) const
{
    return mText ? mText + Utf8ByteOffset(mText, n) : nullptr;
}

bool cStringBase::EqualsNoCase(const cStringBase& other) const
{
    return Utf8CompareNoCase(CStr(), other.CStr()) == 0;
}

void cStringBase::Truncate(int32_t n)
{
    if (!mText || !IsWritable())
        return;
    char* p = mText + Utf8ByteOffset(mText, n);
    std::memset(p, 0, std::strlen(p));
}

void cStringBase::DropFront(int32_t n)
{
    if (!mText || !IsWritable() || n <= 0)
        return;
    const char* p = mText + Utf8PrefixBytes(mText, n);
    std::memmove(mText, p, std::strlen(p) + 1);
}

void cStringBase::TrimLeft()
{
    if (!mText || !IsWritable())
        return;
    const char* p = mText;
    while (*p && IsSpace(static_cast<uint8_t>(*p)))
        ++p;
    std::memmove(mText, p, std::strlen(p) + 1);
}

void cStringBase::TrimRight()
{
    if (!mText || !IsWritable())
        return;
    size_t length = std::strlen(mText);
    while (length && IsSpace(static_cast<uint8_t>(mText[length - 1])))
        mText[--length] = 0;
}

namespace
{
// Rebuilds text with every code point for which match is true replaced by the encoding of to.
template <typename Match>
std::vector<char> Rebuild(const char* text, int32_t to, int32_t& count, Match match)
{
    char encoded[8] = {};
    const int32_t toSize = Utf8EncodeChar(encoded, to);
    std::vector<char> result;
    result.reserve(std::strlen(text) + 1);
    count = 0;
    for (const char* p = text; *p;)
    {
        const char* here = p;
        const int32_t c = Utf8NextChar(p);
        if (match(c))
        {
            result.insert(result.end(), encoded, encoded + toSize);
            ++count;
        }
        else
            result.insert(result.end(), here, p);
    }
    result.push_back(0);
    return result;
}
} // namespace

int32_t cStringBase::ReplaceChar(int32_t from, int32_t to, StringGrowFn grow)
{
    int32_t count = 0;
    const std::vector<char> result = Rebuild(CStr(), to, count, [from](int32_t c) { return c == from; });
    if (count == 0)
        return 0;
    return Assign(result.data(), grow) ? count : -1;
}

int32_t cStringBase::ReplaceAnyChar(const char* set, int32_t to, StringGrowFn grow)
{
    int32_t count = 0;
    const std::vector<char> result =
        Rebuild(CStr(), to, count, [set](int32_t c) { return c != 0 && Utf8FindChar(set, c) != nullptr; });
    if (count == 0)
        return 0;
    return Assign(result.data(), grow) ? count : -1;
}

int32_t cStringBase::ReplaceAll(const char* find, const char* replace, StringGrowFn grow)
{
    if (IsEmptyText(find))
        return 0;
    const int32_t findChars = Utf8Length(find);
    const size_t replaceBytes = static_cast<size_t>(StrLength(replace));
    std::vector<char> result;
    int32_t count = 0;
    for (const char* p = CStr(); *p;)
    {
        if (Utf8CompareNoCaseN(p, find, findChars) == 0)
        {
            result.insert(result.end(), replace, replace + replaceBytes);
            p += Utf8PrefixBytes(p, findChars);
            ++count;
            continue;
        }
        const char* here = p;
        Utf8NextChar(p);
        result.insert(result.end(), here, p);
    }
    result.push_back(0);
    if (count == 0)
        return 0;
    return Assign(result.data(), grow) ? count : -1;
}

cAllocString cStringBase::Substring(int32_t position, int32_t count) const
{
    cAllocString result;
    if (position < 0 || position >= CharCount() || count == 0)
        return result;
    result.Allocate(CharPtr(position), 0, count < 0 ? -1 : count, false);
    return result;
}

std::vector<cAllocString> cStringBase::Split(int32_t separator) const
{
    std::vector<cAllocString> pieces;
    if (IsEmpty())
        return pieces;
    const char* start = mText;
    for (const char* p = mText;;)
    {
        const char* here = p;
        const int32_t c = Utf8NextChar(p);
        if (c == separator || c == 0 || p == here)
        {
            const std::vector<char> piece = CopyOf(start, static_cast<size_t>(here - start));
            pieces.emplace_back(piece.data());
            if (p == here || c == 0)
                return pieces;
            start = p;
        }
    }
}

int32_t cStringBase::FormatV(const char* format, std::span<const sFormatArg> args)
{
    if (!format)
        return 0;
    if (IsAutoSize())
    {
        const int32_t length = StrFormatV(nullptr, 0, format, args);
        if (length + 1 > Capacity() || !IsWritable() || !mText)
        {
            // Format into the new buffer before freeing the old one: an argument may be this very text.
            char* buffer = new char[static_cast<size_t>(length) + 1];
            StrFormatV(buffer, static_cast<size_t>(length) + 1, format, args);
            if (IsOwned())
                delete[] mText;
            mText = buffer;
            mBits |= kOwned | kWritable;
            SetCapacityField(length + 1);
            return length;
        }
    }
    if (!mText || !IsWritable() || Capacity() <= 1)
        return 0;
    const size_t size = static_cast<size_t>(Capacity());
    bool aliased = false;
    for (const sFormatArg& arg : args)
        if (arg.mType == sFormatArg::eType::Text && arg.mText >= mText && arg.mText < mText + size)
            aliased = true;
    if (!aliased)
        return StrFormatV(mText, size, format, args);
    std::vector<char> scratch(size, 0);
    const int32_t length = StrFormatV(scratch.data(), size, format, args);
    std::memcpy(mText, scratch.data(), static_cast<size_t>(length) + 1);
    return length;
}

cAllocString::cAllocString(const char* text)
{
    InitEmpty();
    Assign(text, GrowCallback);
}

cAllocString::cAllocString(const cAllocString& other) : cStringBase()
{
    InitEmpty();
    Assign(other.Text(), GrowCallback);
}

cAllocString::cAllocString(cAllocString&& other) noexcept
{
    mText = other.mText;
    mBits = other.mBits;
    other.mText = nullptr;
    other.mBits = (other.mBits & kOwnerBit) | kOwned | kWritable;
    other.SetCapacityField(0);
}

cAllocString& cAllocString::operator=(const cAllocString& other)
{
    if (this != &other)
        Assign(other.Text(), GrowCallback);
    return *this;
}

cAllocString& cAllocString::operator=(cAllocString&& other) noexcept
{
    if (this != &other)
    {
        Release();
        mText = other.mText;
        mBits = (mBits & kOwnerBit) | (other.mBits & ~kOwnerBit);
        other.mText = nullptr;
        other.mBits = (other.mBits & kOwnerBit) | kOwned | kWritable;
        other.SetCapacityField(0);
    }
    return *this;
}

cAllocString& cAllocString::operator=(const char* text)
{
    Assign(text, GrowCallback);
    return *this;
}

void cAllocString::InitEmpty()
{
    cStringBase::InitEmpty();
    mBits |= kOwned | kWritable;
    SetCapacityField(0);
}

void cAllocString::GrowCallback(cStringBase& string, int32_t n)
{
    if (n != 0)
        string.GrowBuffer(n, false);
}

int32_t cAllocString::Allocate(const char* text, int32_t minSize, int32_t maxChars, bool fromHighEnd)
{
    if (minSize == 0 && IsEmptyText(text))
        return 0;
    const size_t textBytes =
        maxChars > 0 ? static_cast<size_t>(Utf8PrefixBytes(text, maxChars)) : static_cast<size_t>(StrLength(text));
    const int32_t size = std::max(static_cast<int32_t>(text ? textBytes + 1 : 0), minSize);
    const std::vector<char> copy = CopyOf(text ? text : "", maxChars == 0 ? 0 : textBytes);
    GrowBuffer(size - 1, fromHighEnd);
    if (!mText || Capacity() < size)
        return 0;
    std::memcpy(mText, copy.data(), copy.size());
    SetCapacityField(size);
    return size;
}

} // namespace Core
