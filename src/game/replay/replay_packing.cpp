#include "game/replay/replay_packing.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace
{

constexpr uint32_t kMostZeroRun = 255;

void PutNumber(uint64_t value, std::vector<uint8_t>& out)
{
    while (value >= 0x80)
    {
        out.push_back(uint8_t(value | 0x80));
        value >>= 7;
    }
    out.push_back(uint8_t(value));
}

bool GetNumber(std::span<const uint8_t> in, size_t& at, uint64_t& value)
{
    value = 0;
    for (int shift = 0; shift < 64; shift += 7)
    {
        if (at >= in.size())
            return false;
        const uint8_t byte = in[at++];
        value |= uint64_t(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0)
            return true;
    }
    return false;
}

// A piece is coded by 32-bit words (the last one filled out with zeros), four to a tag byte of two bits
// each: the word as before; the same as a word shortly before it in the piece (a byte giving how far
// back); changed in its low three bytes only (those bytes, exclusive-or'd); changed (all four so). A tag
// byte of four unchanged words is followed by how many more such groups come.
enum : uint32_t
{
    kSame = 0,
    kRepeat = 1,
    kLowBytes = 2,
    kWhole = 3,
};
constexpr size_t kWordsPerTag = 4;
constexpr size_t kFarthestRepeat = 255;

// Inline, forced: a keyframe reads every word of every piece through it, often twice.
[[gnu::always_inline]] inline uint32_t WordAt(std::span<const uint8_t> bytes, size_t word)
{
    const size_t at = word * 4;
    if (at >= bytes.size())
        return 0;
    // A whole word is read in one load where the machine's order is the coding's.
    if constexpr (std::endian::native == std::endian::little)
    {
        if (bytes.size() - at >= 4)
        {
            uint32_t value;
            std::memcpy(&value, bytes.data() + at, 4);
            return value;
        }
    }
    uint32_t value = 0;
    for (size_t k = 0; k < 4 && at + k < bytes.size(); ++k)
        value |= uint32_t(bytes[at + k]) << (8 * k);
    return value;
}

void PutBytes(uint32_t value, int count, std::vector<uint8_t>& out)
{
    for (int k = 0; k < count; ++k)
        out.push_back(uint8_t(value >> (8 * k)));
}

/// Where each word of a piece was last seen, for the search of a repeat: the nearest earlier word of the
/// same value within kFarthestRepeat. Entries that have fallen out of reach are written over, never
/// emptied, so a value's first entry along its probe is always its latest.
class cRecentWords
{
public:
    explicit cRecentWords(size_t words)
    {
        // At most kFarthestRepeat + 1 entries are in reach at once: twice that many slots keep the probes short.
        while (mMask + 1 < 2 * std::min(words, kFarthestRepeat + 1) && mMask + 1 < kSlots)
            mMask = 2 * mMask + 1;
    }

    /// Word index holds value; indices come in rising order.
    void Enter(uint32_t value, size_t index)
    {
        for (size_t slot = Hash(value);; slot = (slot + 1) & mMask)
        {
            sEntry& e = mEntries[slot];
            if (e.mIndex == kNone || e.mValue == value || e.mIndex + kFarthestRepeat <= index)
            {
                e = {value, uint32_t(index)};
                return;
            }
        }
    }

    /// How far back before word index the value was last seen; 0 when not within kFarthestRepeat.
    size_t Back(uint32_t value, size_t index) const
    {
        // A long piece fills every slot in time: the probe stops after one round.
        for (size_t slot = Hash(value), probes = 0; probes <= mMask; slot = (slot + 1) & mMask, ++probes)
        {
            const sEntry& e = mEntries[slot];
            if (e.mIndex == kNone)
                return 0;
            if (e.mValue == value)
                return index - e.mIndex <= kFarthestRepeat ? index - e.mIndex : 0;
        }
        return 0;
    }

private:
    static constexpr size_t kSlots = 2 * (kFarthestRepeat + 1);
    static constexpr uint32_t kNone = UINT32_MAX;
    struct sEntry
    {
        uint32_t mValue = 0;
        uint32_t mIndex = kNone;
    };
    size_t Hash(uint32_t value) const { return size_t((value * 0x9E3779B1u) >> 16) & mMask; }

    size_t mMask = 15;
    sEntry mEntries[kSlots];
};

void PackDifference(std::span<const uint8_t> now, std::span<const uint8_t> before, std::vector<uint8_t>& out)
{
    const size_t words = (now.size() + 3) / 4;
    const auto same = [&](size_t i) { return WordAt(now, i) == WordAt(before, i); };
    const auto groupSame = [&](size_t g) {
        for (size_t i = g * kWordsPerTag; i < std::min(words, (g + 1) * kWordsPerTag); ++i)
            if (!same(i))
                return false;
        return true;
    };
    cRecentWords recent(words);
    size_t entered = 0; ///< Words before this one are in recent
    const size_t groups = (words + kWordsPerTag - 1) / kWordsPerTag;
    for (size_t g = 0; g < groups;)
    {
        const size_t tagAt = out.size();
        out.push_back(0);
        uint8_t tag = 0;
        for (size_t k = 0; k < kWordsPerTag && g * kWordsPerTag + k < words; ++k)
        {
            const size_t i = g * kWordsPerTag + k;
            const uint32_t value = WordAt(now, i);
            const uint32_t change = value ^ WordAt(before, i);
            if (change == 0)
                continue;
            for (; entered < i; ++entered)
                recent.Enter(WordAt(now, entered), entered);
            uint32_t kind = kWhole;
            if (const size_t back = recent.Back(value, i); back != 0)
            {
                kind = kRepeat;
                out.push_back(uint8_t(back));
            }
            else if ((change >> 24) == 0)
            {
                kind = kLowBytes;
                PutBytes(change, 3, out);
            }
            else
                PutBytes(change, 4, out);
            tag |= uint8_t(kind << (2 * k));
        }
        out[tagAt] = tag;
        if (tag != 0)
        {
            ++g;
            continue;
        }
        size_t run = 0;
        while (run < kMostZeroRun && g + 1 + run < groups && groupSame(g + 1 + run))
            ++run;
        out.push_back(uint8_t(run));
        g += 1 + run;
    }
}

bool UnpackDifference(std::span<const uint8_t> in, size_t& at, std::span<const uint8_t> before, std::span<uint8_t> now)
{
    const size_t words = (now.size() + 3) / 4;
    std::vector<uint32_t> values(words);
    const size_t groups = (words + kWordsPerTag - 1) / kWordsPerTag;
    const auto take = [&](int count, uint32_t& value) {
        if (in.size() - at < size_t(count))
            return false;
        value = 0;
        for (int k = 0; k < count; ++k)
            value |= uint32_t(in[at++]) << (8 * k);
        return true;
    };
    for (size_t g = 0; g < groups;)
    {
        uint32_t tag = 0;
        if (!take(1, tag))
            return false;
        size_t last = g;
        if (tag == 0)
        {
            uint32_t run = 0;
            if (!take(1, run) || g + run >= groups)
                return false;
            last = g + run;
        }
        for (size_t i = g * kWordsPerTag; i < std::min(words, (last + 1) * kWordsPerTag); ++i)
        {
            const uint32_t was = WordAt(before, i);
            uint32_t part = 0;
            // A run of unchanged groups has tag 0 for each of them; a tag's own words are its four.
            switch ((tag >> (2 * (i % kWordsPerTag))) & 3)
            {
            case kSame: values[i] = was; break;
            case kRepeat:
                if (!take(1, part) || part == 0 || part > i)
                    return false;
                values[i] = values[i - part];
                break;
            case kLowBytes:
                if (!take(3, part))
                    return false;
                values[i] = was ^ part;
                break;
            default:
                if (!take(4, part))
                    return false;
                values[i] = was ^ part;
                break;
            }
        }
        g = last + 1;
    }
    // Past the piece's end the last word holds only zeros.
    for (size_t k = now.size(); k < words * 4; ++k)
        if (((values[k / 4] >> (8 * (k % 4))) & 0xff) != 0)
            return false;
    for (size_t k = 0; k < now.size(); ++k)
        now[k] = uint8_t(values[k / 4] >> (8 * (k % 4)));
    return true;
}

/// The piece of the reference with this mark; index walks forward with the rising marks.
const sPlainPiece* Earlier(const sPlainBody* reference, size_t& index, uint32_t mark)
{
    if (reference == nullptr)
        return nullptr;
    while (index < reference->mPieces.size() && reference->mPieces[index].mMark < mark)
        ++index;
    if (index < reference->mPieces.size() && reference->mPieces[index].mMark == mark)
        return &reference->mPieces[index];
    return nullptr;
}

std::span<const uint8_t> BytesOf(const sPlainBody* body, const sPlainPiece* piece)
{
    if (body == nullptr || piece == nullptr)
        return {};
    return std::span<const uint8_t>(body->mBytes).subspan(piece->mStart, piece->mSize);
}

} // namespace

void CutPlainBody(std::span<const uint8_t> bytes, std::span<const sPlainMark> marks, sPlainBody& body)
{
    body.mBytes.assign(bytes.begin(), bytes.end());
    body.mPieces.clear();
    const uint32_t size = uint32_t(bytes.size());
    uint32_t start = 0;
    uint32_t mark = 0;
    for (const sPlainMark& m : marks)
    {
        const uint32_t at = std::clamp(m.mOffset, start, size);
        if (at > start || !body.mPieces.empty() || m.mOffset > 0)
            body.mPieces.push_back({mark, start, at - start});
        start = at;
        mark = m.mMark;
    }
    body.mPieces.push_back({mark, start, size - start});
}

namespace
{

// The current form's piece header: the mark's step and what the piece is stored against, with the size
// when it is not the earlier piece's, and how many pieces back for one of the same body.
enum : uint32_t
{
    kOnSameMark = 0,        ///< The same mark's piece of the reference, of its size
    kOnSameMarkResized = 1, ///< The same mark's piece of the reference; the size follows
    kOnEarlierInBody = 2,   ///< How far back in this body, then the size
    kOnNothing = 3,         ///< The size follows
};
constexpr size_t kFarthestPieceBack = 24;

void PackSameMarkOnly(const sPlainBody& body, const sPlainBody* reference, std::vector<uint8_t>& out)
{
    PutNumber(body.mPieces.size(), out);
    uint32_t mark = 0;
    size_t index = 0;
    for (const sPlainPiece& piece : body.mPieces)
    {
        const sPlainPiece* earlier = Earlier(reference, index, piece.mMark);
        const bool sameSize = earlier != nullptr && earlier->mSize == piece.mSize;
        PutNumber((uint64_t(piece.mMark - mark) << 1) | (sameSize ? 1 : 0), out);
        if (!sameSize)
            PutNumber(piece.mSize, out);
        PackDifference(BytesOf(&body, &piece), BytesOf(reference, earlier), out);
        mark = piece.mMark;
    }
}

/// How many of the piece's words differ from the other's: a close guess at how much packing it against
/// the other takes, at a fraction of the cost. The count stops at limit: a candidate that differs in that
/// many words has already lost.
size_t DifferentWords(std::span<const uint8_t> now, std::span<const uint8_t> before,
                      size_t limit = std::numeric_limits<size_t>::max())
{
    const size_t words = (now.size() + 3) / 4;
    const size_t whole = std::min(now.size(), before.size()) / 4;
    size_t different = 0;
    size_t i = 0;
    // Two words at a time while both pieces hold them whole; the count may then pass the limit by one,
    // which the end takes back.
    for (; i + 2 <= whole && different < limit; i += 2)
    {
        uint64_t a, b;
        std::memcpy(&a, now.data() + 4 * i, 8);
        std::memcpy(&b, before.data() + 4 * i, 8);
        const uint64_t x = a ^ b;
        different += (uint32_t(x) != 0 ? 1 : 0) + (uint32_t(x >> 32) != 0 ? 1 : 0);
    }
    for (; i < whole && different < limit; ++i)
        different += std::memcmp(now.data() + 4 * i, before.data() + 4 * i, 4) != 0 ? 1 : 0;
    // Past the other piece's end its words read as zeros.
    for (; i < words && 4 * i < before.size() && different < limit; ++i)
        different += WordAt(now, i) != WordAt(before, i) ? 1 : 0;
    for (; 4 * i + 4 <= now.size() && different < limit; ++i)
    {
        uint32_t value;
        std::memcpy(&value, now.data() + 4 * i, 4);
        different += value != 0 ? 1 : 0;
    }
    for (; i < words && different < limit; ++i)
        different += WordAt(now, i) != 0 ? 1 : 0;
    return std::min(different, limit);
}

// Each piece goes against whichever candidate differs from it in the fewest words: the same mark's piece
// of the reference, one of the pieces shortly before it in this body, or nothing.
void PackWithinBody(const sPlainBody& body, const sPlainBody* reference, std::vector<uint8_t>& out)
{
    PutNumber(body.mPieces.size(), out);
    uint32_t mark = 0;
    size_t index = 0;
    for (size_t p = 0; p < body.mPieces.size(); ++p)
    {
        const sPlainPiece& piece = body.mPieces[p];
        const std::span<const uint8_t> now = BytesOf(&body, &piece);
        const sPlainPiece* earlier = Earlier(reference, index, piece.mMark);
        uint32_t kind = kOnNothing;
        size_t back = 0;
        std::span<const uint8_t> against;
        size_t fewest = DifferentWords(now, {});
        if (earlier != nullptr)
        {
            const size_t different = DifferentWords(now, BytesOf(reference, earlier), fewest + 1);
            if (different <= fewest)
            {
                fewest = different;
                kind = earlier->mSize == piece.mSize ? kOnSameMark : kOnSameMarkResized;
                against = BytesOf(reference, earlier);
            }
        }
        for (size_t b = 1; b <= std::min(p, kFarthestPieceBack) && fewest > 0; ++b)
        {
            const std::span<const uint8_t> candidate = BytesOf(&body, &body.mPieces[p - b]);
            const size_t different = DifferentWords(now, candidate, fewest);
            if (different < fewest)
            {
                fewest = different;
                kind = kOnEarlierInBody;
                back = b;
                against = candidate;
            }
        }
        PutNumber((uint64_t(piece.mMark - mark) << 2) | kind, out);
        if (kind == kOnEarlierInBody)
            PutNumber(back, out);
        if (kind != kOnSameMark)
            PutNumber(piece.mSize, out);
        PackDifference(now, against, out);
        mark = piece.mMark;
    }
}

} // namespace

void PackBody(const sPlainBody& body, const sPlainBody* reference, std::vector<uint8_t>& out, ePackedForm form)
{
    if (form == ePackedForm::SameMarkOnly)
        PackSameMarkOnly(body, reference, out);
    else
        PackWithinBody(body, reference, out);
}

bool UnpackBody(std::span<const uint8_t> packed, const sPlainBody* reference, uint32_t limit, sPlainBody& body,
                ePackedForm form)
{
    body.Clear();
    size_t at = 0;
    uint64_t count = 0;
    if (!GetNumber(packed, at, count) || count > packed.size())
        return false;
    const int kindBits = form == ePackedForm::SameMarkOnly ? 1 : 2;
    uint32_t mark = 0;
    size_t index = 0;
    std::vector<uint8_t> within;
    for (uint64_t i = 0; i < count; ++i)
    {
        uint64_t word = 0;
        if (!GetNumber(packed, at, word) || (word >> kindBits) > UINT32_MAX)
            return false;
        mark += uint32_t(word >> kindBits);
        const uint32_t kind = uint32_t(word & ((1u << kindBits) - 1));
        const sPlainPiece* earlier = Earlier(reference, index, mark);
        std::span<const uint8_t> against;
        uint64_t size = 0;
        if (form == ePackedForm::SameMarkOnly ? kind == 1 : kind == kOnSameMark)
        {
            if (earlier == nullptr)
                return false;
            size = earlier->mSize;
            against = BytesOf(reference, earlier);
        }
        else if (form == ePackedForm::SameMarkOnly || kind == kOnSameMarkResized)
        {
            if (!GetNumber(packed, at, size))
                return false;
            // The older form stores a piece of a new size against the same mark too, when there is one.
            if (kind == kOnSameMarkResized && earlier == nullptr)
                return false;
            against = BytesOf(reference, earlier);
        }
        else if (kind == kOnEarlierInBody)
        {
            uint64_t back = 0;
            if (!GetNumber(packed, at, back) || back == 0 || back > body.mPieces.size() || !GetNumber(packed, at, size))
                return false;
            // Copied out: the body's bytes move as it grows.
            const std::span<const uint8_t> bytes = BytesOf(&body, &body.mPieces[body.mPieces.size() - size_t(back)]);
            within.assign(bytes.begin(), bytes.end());
            against = within;
        }
        else if (!GetNumber(packed, at, size))
            return false;
        const size_t start = body.mBytes.size();
        if (size > limit - start)
            return false;
        body.mBytes.resize(start + size_t(size));
        body.mPieces.push_back({mark, uint32_t(start), uint32_t(size)});
        if (!UnpackDifference(packed, at, against, std::span<uint8_t>(body.mBytes).subspan(start, size_t(size))))
            return false;
    }
    return at == packed.size();
}
