// The values of the binary form: each one its name's hash and its bytes, read back wherever it lies
// in the current node.

#include "storage/serialise/serialise_bin.h"

#include "storage/serialise/serialise_bin_items.h"

#include "core/format.h"
#include "core/str.h"
#include "core/utf8.h"

#include <new>
#include <vector>

namespace Pemm
{
using namespace BinItems;

template <typename T>
bool cSerialiseBIN::Number(const char* name, T& value)
{
    // The range is not looked at: a number is stored and read as it is.
    if (IsSaving())
        return WriteValue(name, &value, sizeof(T));
    T read{};
    if (!ReadValue(name, &read, sizeof(T), kUnderParent))
        return false;
    value = read;
    return true;
}

bool cSerialiseBIN::SerialiseDouble(const char* name, double& value, double, double)
{
    return Number(name, value);
}

bool cSerialiseBIN::SerialiseFloat(const char* name, float& value, float, float)
{
    return Number(name, value);
}

bool cSerialiseBIN::SerialiseInt64(const char* name, int64_t& value, int64_t, int64_t)
{
    return Number(name, value);
}

bool cSerialiseBIN::SerialiseUInt64(const char* name, uint64_t& value, uint64_t, uint64_t)
{
    return Number(name, value);
}

bool cSerialiseBIN::SerialiseInt(const char* name, int32_t& value, int32_t, int32_t)
{
    return Number(name, value);
}

bool cSerialiseBIN::SerialiseUInt(const char* name, uint32_t& value, uint32_t, uint32_t)
{
    return Number(name, value);
}

bool cSerialiseBIN::SerialiseShort(const char* name, int16_t& value, int16_t, int16_t)
{
    return Number(name, value);
}

bool cSerialiseBIN::SerialiseUShort(const char* name, uint16_t& value, uint16_t, uint16_t)
{
    return Number(name, value);
}

bool cSerialiseBIN::SerialiseChar(const char* name, int8_t& value, int8_t, int8_t)
{
    return Number(name, value);
}

bool cSerialiseBIN::SerialiseUChar(const char* name, uint8_t& value, uint8_t, uint8_t)
{
    return Number(name, value);
}

bool cSerialiseBIN::SerialiseBool(const char* name, bool& value)
{
    if (IsSaving())
    {
        const uint8_t byte = value ? 1 : 0;
        return WriteValue(name, &byte, 1);
    }
    const uint32_t before = mCursor;
    uint8_t byte = 0;
    if (!ReadValue(name, &byte, 1, kUnderParent))
        return false;
    if (byte <= 1)
    {
        value = byte == 1;
        return true;
    }
    if (byte == 4 || byte == 5)
    {
        // Stored as the text "true" or "false": read it again as a text.
        mCursor -= IsPacked() ? 1u : 4u;
        std::string text;
        if (!ReadTextHere(text))
        {
            mCursor = before;
            return false;
        }
        if (Utf8CompareNoCase(text.c_str(), "true") == 0)
            value = true;
        else if (Utf8CompareNoCase(text.c_str(), "false") == 0)
            value = false;
        else
            return false;
        return true;
    }
    mCursor = before;
    Message(SerialiseMessage::kMissing, kUnderParent, name);
    return false;
}

bool cSerialiseBIN::SerialiseStringN(const char* name, Core::cAllocString& value, int32_t writeLength)
{
    if (IsSaving())
        return WriteText(name, value.CStr(), writeLength);
    std::string text;
    if (!ReadText(name, text, kMissing))
        return false;
    value.Set("");
    return value.Set(text.c_str());
}

bool cSerialiseBIN::SerialiseFixedStringN(const char* name, Core::cStringBase& value, int32_t writeLength)
{
    if (IsSaving())
        return WriteText(name, value.CStr(), writeLength);
    std::string text;
    if (!ReadText(name, text, kMissing))
        return false;
    value.AssignText("");
    // As much of the text as the storage takes, cut at a whole character.
    const int32_t capacity = value.Capacity();
    if (capacity > 0 && static_cast<int32_t>(text.size()) >= capacity)
    {
        std::vector<char> cut(static_cast<size_t>(capacity));
        Utf8CopyBounded(cut.data(), cut.size(), text.c_str());
        return value.AssignText(cut.data());
    }
    return value.AssignText(text.c_str());
}

bool cSerialiseBIN::SerialiseConstText(const char* name, const char* text)
{
    if (!IsSaving())
        return false;
    return WriteText(name, text, 0);
}

bool cSerialiseBIN::SerialiseAttribute(const char* name, char* buffer, uint32_t bufferSize)
{
    if (IsSaving())
        return WriteText(name, buffer, 0);
    if (!buffer || bufferSize == 0)
        return false;
    std::string text;
    if (!ReadText(name, text, kUnderParent))
    {
        buffer[0] = 0;
        return false;
    }
    Utf8CopyBounded(buffer, bufferSize, text.c_str());
    return true;
}

bool cSerialiseBIN::SerialiseNewText(const char* name, char*& text)
{
    if (IsSaving())
        return WriteText(name, text, 0);
    std::string stored;
    if (!ReadText(name, stored, kUnderParent))
        return false;
    delete[] text;
    text = nullptr;
    if (stored.empty())
        return true;
    text = new (std::nothrow) char[stored.size() + 1];
    if (!text)
        return false;
    MemCopy(text, stored.c_str(), stored.size() + 1);
    return true;
}

template <typename T>
bool cSerialiseBIN::SerialiseArray(const char* name, T*& values, uint32_t& count)
{
    static_assert(sizeof(T) == 4);
    if (IsSaving())
        return WriteName(name) && WriteItem(&count, 4) && (count == 0 || WriteItem(values, count * 4u));
    uint32_t stored = 0;
    const uint32_t before = mCursor;
    if (!ReadValue(name, &stored, 4, kMissing))
        return false;
    // A damaged count must not ask for more than the file holds.
    const uint64_t available = (mReadBuffer.size() - mCursor) / 4u;
    if (stored > available)
    {
        mCursor = before;
        Message(SerialiseMessage::kError, "Array `%s' holds %u values, more than the file has", name, stored);
        return false;
    }
    values = new (std::nothrow) T[stored]();
    if (!values)
        return false;
    MemCopy(values, mReadBuffer.data() + mCursor, stored * 4u);
    mCursor += stored * 4u;
    count = stored;
    return true;
}

bool cSerialiseBIN::SerialiseFloatArray(const char* name, float*& values, uint32_t& count)
{
    return SerialiseArray(name, values, count);
}

bool cSerialiseBIN::SerialiseIntArray(const char* name, int32_t*& values, uint32_t& count)
{
    return SerialiseArray(name, values, count);
}

bool cSerialiseBIN::SerialiseBitField(const char* name, sBitField& bits)
{
    const int32_t needed = static_cast<int32_t>((bits.mBitCount + 31u) / 32u);
    const int32_t words = needed < bits.mWordCount ? needed : bits.mWordCount;
    if (words <= 0)
        return false;
    if (bits.mBitCount <= 32)
        return SerialiseUInt(name, bits.mWords[0], 0, kUIntMax);
    if (!BeginNode(name))
        return false;
    bool ok = true;
    char wordName[16];
    for (int32_t i = 0; i < words && ok; ++i)
    {
        StrFormat(wordName, "%2x", i);
        ok = SerialiseUInt(wordName, bits.mWords[i], 0, kUIntMax);
    }
    EndNode();
    return ok;
}

bool cSerialiseBIN::SerialiseBytes(const char* name, void* bytes, uint32_t count)
{
    if (IsSaving())
        return WriteValue(name, bytes, count);
    return ReadValue(name, bytes, count, kUnderParent);
}

bool cSerialiseBIN::SerialiseRawBytes(const char* name, void* bytes, uint32_t count)
{
    return SerialiseBytes(name, bytes, count);
}

bool cSerialiseBIN::WriteConstBytes(const char* name, const void* bytes, uint32_t count)
{
    if (IsSaving())
        return WriteValue(name, bytes, count);
    Message(SerialiseMessage::kError, "can't serialise %s to const value", name);
    return false;
}

bool cSerialiseBIN::SerialiseEnumFlags(const char* name, int32_t& bits, const cIdNameTable*)
{
    uint32_t value = static_cast<uint32_t>(bits);
    if (!SerialiseUInt(name, value, 0, kUIntMax))
        return false;
    bits = static_cast<int32_t>(value);
    return true;
}
} // namespace Pemm
