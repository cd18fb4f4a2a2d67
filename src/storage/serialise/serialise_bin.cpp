#include "storage/serialise/serialise_bin.h"

#include "storage/serialise/serialise_bin_items.h"

#include "core/crc.h"
#include "core/format.h"
#include "core/str.h"
#include "core/utf8.h"

#include <cmath>
#include <new>

namespace Pemm
{
using namespace BinItems;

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
    // A writer has only the node it is in to close: the first sibling is written as the next one is.
    if (IsSaving())
        return NextNode(name);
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
} // namespace Pemm
