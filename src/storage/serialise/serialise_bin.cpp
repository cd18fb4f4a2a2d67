#include "storage/serialise/serialise_bin.h"

#include "core/crc.h"
#include "core/format.h"
#include "core/str.h"
#include "core/utf8.h"

#include <cmath>
#include <new>

namespace Pemm
{
namespace
{
constexpr uint32_t kBeginMarker = 0xCDAB0DF0; ///< F0 0D AB CD in the file
constexpr uint32_t kEndMarker = 0xBADCADDE;   ///< DE AD DC BA
constexpr uint32_t kBeginMarkerV0 = 0xAAAAAAAA;
constexpr uint32_t kEndMarkerV0 = 0xBBBBBBBB;
constexpr uint32_t kWriteVersion = 3;
constexpr uint32_t kPackedVersion = 2;
constexpr uint32_t kHeaderFlags = SerialiseFlag::kPacked | SerialiseFlag::kNameless;
constexpr const char* kRootName = "Root";
constexpr const char* kVersionName = "FileVersion";
constexpr const char* kObjectName = "_OBJECT_NAME_";
constexpr const char* kUnderParent = "Couldn't find '%s' under parent node";
constexpr const char* kMissing = "Couldn't find '%s'";

uint32_t RoundUp4(uint32_t n)
{
    return (n + 3u) & ~3u;
}
} // namespace

uint32_t cSerialiseBIN::NameHash(const char* name)
{
    if (!name)
        return 0;
    return Crc32(name, static_cast<uint64_t>(StrLength(name)), 0xFFFFFFFFu);
}

cSerialiseBIN::cSerialiseBIN(Store::cFile* file, uint32_t flags, float expectedVersion)
    : cSerialise(file, flags, expectedVersion), mBeginMarker(kBeginMarker), mEndMarker(kEndMarker)
{
    mKind = eSerialiseKind::Binary;
    if (mFlags & SerialiseFlag::kNoHeader)
        mFlags |= SerialiseFlag::kPacked | SerialiseFlag::kNameless;
}

cSerialiseBIN::~cSerialiseBIN() = default;

bool cSerialiseBIN::Begin()
{
    if (!cSerialise::Begin())
        return false;
    if (IsSaving())
    {
        mHeaderLength = IsPacked() ? 4 : 8;
        if (!HasFlag(SerialiseFlag::kNoHeader))
        {
            mHeader = (kWriteVersion << 16) | (mFlags & kHeaderFlags);
            WriteItem(&mHeader, 4);
            BeginNode(kRootName);
            SerialiseFloat(kVersionName, mExpectedVersion, -kFloatMax, kFloatMax);
        }
        StartDynamicCreation();
        return true;
    }

    const int64_t size = mFile->Size();
    if (size < 0 || size > kMaxFileSize)
    {
        cSerialise::End();
        return false;
    }
    mReadBuffer.assign(static_cast<size_t>(size), 0);
    if ((size && mFile->Read(mReadBuffer.data(), size) != size) || mFile->Error() != 0)
    {
        mReadBuffer.clear();
        cSerialise::End();
        return false;
    }
    mCursor = 0;
    if (!HasFlag(SerialiseFlag::kNoHeader))
    {
        if (!Word(0, mHeader))
        {
            mReadBuffer.clear();
            cSerialise::End();
            return false;
        }
        mCursor = 4;
        mFlags |= mHeader & kHeaderFlags;
        const uint32_t version = mHeader >> 16;
        if (version == kPackedVersion)
            mFlags |= SerialiseFlag::kPacked;
        else if (version == 0)
        {
            mBeginMarker = kBeginMarkerV0;
            mEndMarker = kEndMarkerV0;
        }
        else if (version != kWriteVersion)
        {
            Message(SerialiseMessage::kBinaryFile, "Bin file %s has unknown version %d", FileName(),
                    static_cast<int32_t>(version));
            mReadBuffer.clear();
            cSerialise::End();
            return false;
        }
    }
    mReadDepth = 1;
    mReadStack[1] = mCursor;
    mHeaderLength = IsPacked() ? 4 : 8;
    if (!HasFlag(SerialiseFlag::kNoHeader))
    {
        BeginNode(kRootName);
        SerialiseFloat(kVersionName, mFoundVersion, -kFloatMax, kFloatMax);
        if (std::fabs(mFoundVersion - mExpectedVersion) > 1e-6f)
            Message(SerialiseMessage::kWarning, "File versions do not match.  Expected '%.02f', file is '%.02f'",
                    static_cast<double>(mExpectedVersion), static_cast<double>(mFoundVersion));
    }
    StartDynamicCreation();
    return true;
}

bool cSerialiseBIN::End()
{
    FinishDynamicCreation();
    if (!HasFlag(SerialiseFlag::kNoHeader))
        EndNode();
    if (mBalance != 0)
        Message(SerialiseMessage::kWarning,
                "BeginObject/EndObject pairs did not match! bad things will probably happen now :(");
    bool ok = true;
    const bool saving = IsSaving();
    if (saving)
    {
        if (!IsPacked() && !mWriteBuffer.empty())
            mFile->Write(mWriteBuffer.data(), static_cast<uint32_t>(mWriteBuffer.size()));
        ok = mFile->Error() == 0 && !mDropped;
    }
    mReadBuffer.clear();
    mReadBuffer.shrink_to_fit();
    mWriteBuffer.clear();
    mWriteBuffer.shrink_to_fit();
    cSerialise::End();
    if (saving && mCloseCode != 0)
        ok = false;
    return ok;
}

// Writing.

bool cSerialiseBIN::WriteItem(const void* data, uint32_t count)
{
    if (IsPacked())
        return count == 0 || mFile->Write(data, count) == count;
    const size_t start = RoundUp4(static_cast<uint32_t>(mWriteBuffer.size()));
    if (start + RoundUp4(count) > kWriteCapacity)
    {
        Message(SerialiseMessage::kBinaryFile, "no room in output buffer");
        mDropped = true;
        return false;
    }
    mWriteBuffer.resize(start, 0);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    mWriteBuffer.insert(mWriteBuffer.end(), bytes, bytes + count);
    mWriteBuffer.resize(start + RoundUp4(count), 0);
    return true;
}

bool cSerialiseBIN::WriteName(const char* name)
{
    if (IsNameless())
        return true;
    const uint32_t hash = NameHash(name);
    return WriteItem(&hash, 4);
}

bool cSerialiseBIN::WriteValue(const char* name, const void* data, uint32_t count)
{
    return WriteName(name) && WriteItem(data, count);
}

bool cSerialiseBIN::WriteText(const char* name, const char* text, int32_t writeLength)
{
    const char* t = text ? text : "";
    const int32_t length = StrLength(t);
    const int32_t codePoints = Utf8Length(t);
    if (codePoints > 65535)
    {
        Message(SerialiseMessage::kError, "Text `%s' is too long to store", name);
        return false;
    }
    const uint16_t count = static_cast<uint16_t>(codePoints);
    const uint32_t bytes = static_cast<uint32_t>(writeLength > 0 && writeLength < length ? writeLength : length);
    if (!WriteName(name) || !WriteItem(&count, 2))
        return false;
    return bytes == 0 || WriteItem(t, bytes);
}

// Reading.

bool cSerialiseBIN::Word(uint32_t position, uint32_t& word) const
{
    if (static_cast<uint64_t>(position) + 4u > mReadBuffer.size())
        return false;
    MemCopy(&word, mReadBuffer.data() + position, 4);
    return true;
}

bool cSerialiseBIN::SkipNode(uint32_t position, uint32_t& after) const
{
    if (IsPacked())
    {
        int32_t nesting = 0;
        for (uint32_t p = position; static_cast<uint64_t>(p) + 4u <= mReadBuffer.size();)
        {
            uint32_t w = 0;
            Word(p, w);
            if (w == mBeginMarker)
            {
                ++nesting;
                p += 4;
            }
            else if (w == mEndMarker)
            {
                p += 4;
                if (--nesting == 0)
                {
                    after = p;
                    return true;
                }
            }
            else
                ++p;
        }
        return false;
    }
    uint32_t size = 0;
    if (!Word(position + 4, size))
        return false;
    // The size runs from the size field to the end marker.
    const uint64_t end = static_cast<uint64_t>(position) + 4u + size;
    uint32_t marker = 0;
    if (end + 4u > mReadBuffer.size() || size < 4 || !Word(static_cast<uint32_t>(end), marker) || marker != mEndMarker)
        return false;
    after = static_cast<uint32_t>(end + 4u);
    return true;
}

bool cSerialiseBIN::SkipToEnd(uint32_t position, uint32_t& after) const
{
    const uint32_t step = IsPacked() ? 1u : 4u;
    for (uint32_t p = position; static_cast<uint64_t>(p) + 4u <= mReadBuffer.size();)
    {
        uint32_t w = 0;
        Word(p, w);
        if (w == mEndMarker)
        {
            after = p + 4;
            return true;
        }
        if (w == mBeginMarker)
        {
            uint32_t next = 0;
            if (!SkipNode(p, next) || next <= p)
                return false;
            p = next;
        }
        else
            p += step;
    }
    return false;
}

bool cSerialiseBIN::Find(eSearch search, uint32_t hash)
{
    if (IsNameless())
        return FindNameless(search);
    return IsPacked() ? FindPacked(search, hash) : FindAligned(search, hash);
}

bool cSerialiseBIN::FindNameless(eSearch search)
{
    uint32_t w = 0;
    if (!Word(mCursor, w))
        return false;
    if (search == eSearch::Value)
        return w != mBeginMarker && w != mEndMarker;
    if (w != mBeginMarker)
        return false;
    mCursor += mHeaderLength;
    return true;
}

bool cSerialiseBIN::FindAligned(eSearch search, uint32_t hash)
{
    const uint32_t start = mCursor;
    uint32_t p = start;
    bool wrapped = false;
    // Every step moves forward, and a wrap happens once, so the walk ends within two passes.
    for (uint64_t steps = 0; steps <= mReadBuffer.size() / 2 + 8; ++steps)
    {
        if (wrapped && p >= start)
            return false;
        uint32_t w = 0;
        if (!Word(p, w))
            return false;
        if (w == mBeginMarker)
        {
            if (search == eSearch::AnyNode)
            {
                if (static_cast<uint64_t>(p) + 12u > mReadBuffer.size())
                    return false;
                mCursor = p + 12;
                return true;
            }
            uint32_t name = 0;
            if (Word(p + 8, name) && name == hash)
            {
                mCursor = p + 12;
                return true;
            }
            uint32_t next = 0;
            if (!SkipNode(p, next) || next <= p)
                return false;
            p = next;
            continue;
        }
        if (w == mEndMarker)
        {
            if (wrapped)
                return false;
            wrapped = true;
            p = ContentStart();
            continue;
        }
        if (w == hash && search != eSearch::AnyNode)
        {
            mCursor = p + 4;
            return true;
        }
        p += 4;
    }
    return false;
}

bool cSerialiseBIN::FindPacked(eSearch search, uint32_t hash)
{
    const uint32_t start = mCursor;
    uint32_t p = start;
    bool wrapped = false;
    int32_t nesting = 0;
    uint32_t afterBegin = UINT32_MAX; // where a name follows a begin marker at the current level
    for (uint64_t steps = 0; steps <= 2 * mReadBuffer.size() + 8; ++steps)
    {
        if (wrapped && p >= start)
            return false;
        uint32_t w = 0;
        if (!Word(p, w))
            return false;
        if (w == mBeginMarker)
        {
            if (nesting == 0 && search == eSearch::AnyNode)
            {
                if (static_cast<uint64_t>(p) + 8u > mReadBuffer.size())
                    return false;
                mCursor = p + 8;
                return true;
            }
            if (nesting == 0)
                afterBegin = p + 4;
            ++nesting;
            p += 4;
            continue;
        }
        if (w == mEndMarker)
        {
            if (nesting > 0)
            {
                --nesting;
                p += 4;
                continue;
            }
            if (wrapped)
                return false;
            wrapped = true;
            p = ContentStart();
            continue;
        }
        if (search != eSearch::AnyNode && w == hash && (nesting == 0 || (nesting == 1 && p == afterBegin)))
        {
            mCursor = p + 4;
            return true;
        }
        ++p;
    }
    return false;
}

void cSerialiseBIN::AlignCursor()
{
    if (!IsPacked())
    {
        const uint32_t offset = mCursor % 4u;
        if (offset)
            mCursor += 4u - offset;
    }
}

bool cSerialiseBIN::ReadValue(const char* name, void* data, uint32_t count, const char* missingFormat)
{
    const uint32_t before = mCursor;
    if (!Find(eSearch::Value, NameHash(name)))
    {
        Message(SerialiseMessage::kMissing, missingFormat, name);
        return false;
    }
    AlignCursor();
    if (static_cast<uint64_t>(mCursor) + count > mReadBuffer.size())
    {
        // A damaged file: the value would run past the end.
        mCursor = before;
        Message(SerialiseMessage::kMissing, missingFormat, name);
        return false;
    }
    MemCopy(data, mReadBuffer.data() + mCursor, count);
    mCursor += IsPacked() ? count : RoundUp4(count);
    return true;
}

bool cSerialiseBIN::ReadTextHere(std::string& text)
{
    AlignCursor();
    uint16_t count = 0;
    if (static_cast<uint64_t>(mCursor) + 2u > mReadBuffer.size())
        return false;
    MemCopy(&count, mReadBuffer.data() + mCursor, 2);
    uint32_t p = mCursor + (IsPacked() ? 2u : 4u);
    const uint32_t first = p;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (p >= mReadBuffer.size())
            return false;
        const uint8_t lead = mReadBuffer[p];
        const uint32_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (static_cast<uint64_t>(p) + size > mReadBuffer.size())
            return false;
        p += size;
    }
    text.assign(reinterpret_cast<const char*>(mReadBuffer.data()) + first, p - first);
    mCursor = p;
    AlignCursor();
    return true;
}

bool cSerialiseBIN::ReadText(const char* name, std::string& text, const char* missingFormat)
{
    const uint32_t before = mCursor;
    if (!Find(eSearch::Value, NameHash(name)) || !ReadTextHere(text))
    {
        mCursor = before;
        Message(SerialiseMessage::kMissing, missingFormat, name);
        return false;
    }
    return true;
}

bool cSerialiseBIN::PushRead(uint32_t position)
{
    if (mReadDepth > kMaxDepth)
        return false;
    mReadStack[++mReadDepth] = position;
    return true;
}

// Nodes.

bool cSerialiseBIN::BeginNode(const char* name, eNodeKind kind)
{
    if (!mFile)
        return false;
    const cNodeName mangled(name);
    if (IsSaving())
    {
        if (mWriteTop >= kMaxDepth || mBalance >= kMaxDepth)
        {
            Message(SerialiseMessage::kError, "Nodes nested deeper than %d", kMaxDepth);
            return false;
        }
        ++mBalance;
        WriteItem(&mBeginMarker, 4);
        if (!IsPacked())
        {
            const uint32_t reserved = 0;
            const uint32_t position = RoundUp4(static_cast<uint32_t>(mWriteBuffer.size()));
            if (WriteItem(&reserved, 4))
                mWriteStack[++mWriteTop] = position;
            else
                mWriteStack[++mWriteTop] = UINT32_MAX;
        }
        if (!IsNameless())
        {
            const uint32_t hash = NameHash(mangled.Text());
            WriteItem(&hash, 4);
        }
        if (kind == eNodeKind::NamedObject)
        {
            Core::cAllocString given(name ? name : "");
            SerialiseFixedString(kObjectName, given);
        }
        return true;
    }
    ++mBalance;
    const uint32_t before = mCursor;
    bool found = false;
    if (mReadDepth <= kMaxDepth)
    {
        if (mangled.Text())
            found = Find(eSearch::Node, NameHash(mangled.Text()));
        else
        {
            mCursor = ContentStart();
            found = Find(eSearch::AnyNode, 0);
            if (!found)
                mCursor = before;
        }
    }
    if (!found)
    {
        Message(SerialiseMessage::kMissing, "Couldn't find node '%s'", name ? name : "<NULL>");
        --mBalance;
        return false;
    }
    PushRead(mCursor);
    return true;
}

bool cSerialiseBIN::EndNode(const char*)
{
    if (!mFile)
        return false;
    if (IsSaving())
    {
        if (mWriteTop <= 0 && !IsPacked())
            return false;
        --mBalance;
        if (!IsPacked())
        {
            const uint32_t position = mWriteStack[mWriteTop--];
            const uint32_t end = RoundUp4(static_cast<uint32_t>(mWriteBuffer.size()));
            if (position != UINT32_MAX && position + 4u <= mWriteBuffer.size())
            {
                const uint32_t size = end - position;
                MemCopy(mWriteBuffer.data() + position, &size, 4);
            }
        }
        WriteItem(&mEndMarker, 4);
        return true;
    }
    --mBalance;
    if (mReadDepth <= 1)
        return false;
    uint32_t after = 0;
    const bool ended = SkipToEnd(mCursor, after);
    --mReadDepth;
    // Fields without names are read strictly in order, so that form goes on after the node; the named
    // forms search again from the start of the parent's content.
    mCursor = IsNameless() && ended ? after : ContentStart();
    return ended;
}

bool cSerialiseBIN::NextNode(const char* name)
{
    if (IsSaving())
        return EndNode() && BeginNode(name);
    if (mReadDepth <= 1)
        return false;
    const cNodeName mangled(name);
    const uint32_t hash = NameHash(mangled.Text());
    const bool any = !mangled.Text() || IsNameless();
    const uint32_t start = ContentStart();
    uint32_t p = 0;
    if (!SkipToEnd(mCursor, p))
    {
        mCursor = start;
        return false;
    }
    const uint32_t step = IsPacked() ? 1u : 4u;
    while (p > start)
    {
        uint32_t w = 0;
        if (!Word(p, w) || w == mEndMarker)
            break;
        if (w == mBeginMarker)
        {
            uint32_t sibling = 0;
            const bool named = any || (Word(p + mHeaderLength, sibling) && sibling == hash);
            if (named && static_cast<uint64_t>(p) + HeaderBytes() <= mReadBuffer.size())
            {
                mReadStack[mReadDepth] = p + HeaderBytes();
                mCursor = p + HeaderBytes();
                return true;
            }
            uint32_t next = 0;
            if (!SkipNode(p, next) || next <= p)
                break;
            p = next;
        }
        else
            p += step;
    }
    mCursor = start;
    return false;
}

bool cSerialiseBIN::FirstNode(const char* name)
{
    if (IsSaving())
        return EndNode() && BeginNode(name);
    if (mReadDepth <= 1)
        return false;
    --mReadDepth;
    --mBalance;
    mCursor = ContentStart();
    return BeginNode(name);
}

int32_t cSerialiseBIN::CountNodes(const char* name)
{
    if (IsSaving())
        return 0;
    const uint32_t before = mCursor;
    const int32_t depth = mReadDepth;
    const cNodeName mangled(name);
    bool found;
    if (mangled.Text())
        found = Find(eSearch::Node, NameHash(mangled.Text()));
    else
    {
        mCursor = ContentStart();
        found = Find(eSearch::AnyNode, 0);
    }
    int32_t count = 0;
    if (found && PushRead(mCursor))
    {
        do
            ++count;
        while (NextNode(name) && count < static_cast<int32_t>(mReadBuffer.size() / 8 + 1));
    }
    mReadDepth = depth;
    mCursor = before;
    return count;
}

const char* cSerialiseBIN::NodeName()
{
    mName.AssignText("");
    if (IsSaving())
        return mName.CStr();
    const uint32_t before = mCursor;
    mCursor = ContentStart();
    std::string text;
    if (Find(eSearch::Value, NameHash(kObjectName)) && ReadTextHere(text))
        Utf8CopyBounded(mName.Buffer(), 512, text.c_str());
    mCursor = before;
    return mName.CStr();
}

tBookmark cSerialiseBIN::GetBookmark()
{
    return mCursor;
}

bool cSerialiseBIN::VisitBookmark(tBookmark bookmark, ISerialisable& object)
{
    if (bookmark > mReadBuffer.size())
        return false;
    const uint32_t before = mCursor;
    mCursor = static_cast<uint32_t>(bookmark);
    object.Serialise(*this);
    mCursor = before;
    return true;
}

// Values.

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

bool cSerialiseBIN::SerialiseFloatArray(const char* name, float*& values, uint32_t& count)
{
    if (IsSaving())
        return WriteName(name) && WriteItem(&count, 4) && (count == 0 || WriteItem(values, count * 4u));
    uint32_t stored = 0;
    const uint32_t before = mCursor;
    if (!ReadValue(name, &stored, 4, kMissing))
        return false;
    const uint64_t available = (mReadBuffer.size() - mCursor) / 4u;
    if (stored > available)
    {
        mCursor = before;
        Message(SerialiseMessage::kError, "Array `%s' holds %u values, more than the file has", name, stored);
        return false;
    }
    values = new (std::nothrow) float[stored]();
    if (!values)
        return false;
    MemCopy(values, mReadBuffer.data() + mCursor, stored * 4u);
    mCursor += stored * 4u;
    count = stored;
    return true;
}

bool cSerialiseBIN::SerialiseIntArray(const char* name, int32_t*& values, uint32_t& count)
{
    if (IsSaving())
        return WriteName(name) && WriteItem(&count, 4) && (count == 0 || WriteItem(values, count * 4u));
    uint32_t stored = 0;
    const uint32_t before = mCursor;
    if (!ReadValue(name, &stored, 4, kMissing))
        return false;
    const uint64_t available = (mReadBuffer.size() - mCursor) / 4u;
    if (stored > available)
    {
        mCursor = before;
        Message(SerialiseMessage::kError, "Array `%s' holds %u values, more than the file has", name, stored);
        return false;
    }
    values = new (std::nothrow) int32_t[stored]();
    if (!values)
        return false;
    MemCopy(values, mReadBuffer.data() + mCursor, stored * 4u);
    mCursor += stored * 4u;
    count = stored;
    return true;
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
