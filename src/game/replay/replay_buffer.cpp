#include "game/replay/replay_buffer.h"

#include "game/flow/fixed_step_runner.h"
#include "game/flow/game_flags.h"
#include "game/race/race_state.h"
#include "game/replay/replay_director.h"
#include "game/replay/replay_io.h"
#include "game/replay/replay_keyframe.h"

#include "core/debug_output.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

constexpr uint32_t kKeyframeAlign = 16;
/// Flags a keyframe does not carry: the installed state, the replay bit and the ways out of the race.
constexpr uint32_t kKeptFlags = kGameFlagRace | kGameFlagFrontEnd | kGameFlagLoading | kGameFlagLoadingRace |
                                kGameFlagReplay | kGameFlagTransition | kGameFlagLeaving | kGameFlagToAttract |
                                kGameFlagNextRace | kGameFlagQuitFromMenu | kGameFlagFadeOut;
/// Room for a keyframe body in plain: the live state as it is written, and a stored one unpacked.
constexpr uint32_t kScratchCapacity = 1u << 20;
constexpr uint32_t kPlainLimit = kScratchCapacity - kKeyframeHeaderBytes;
/// After the header: the unpacked size, the packed size and the packing (32 bits each).
constexpr uint32_t kPackingBytes = 12;
/// The packing word: whole or on the keyframe before, with the body's layout in the second byte (0 in
/// recordings saved before the lean layout).
constexpr uint32_t kPackedWhole = 0;
constexpr uint32_t kPackedOnPrevious = 1;
constexpr uint32_t kLayoutShift = 8;

uint32_t PackingWord(bool onPrevious, eKeyframeLayout layout)
{
    return (onPrevious ? kPackedOnPrevious : kPackedWhole) | (uint32_t(layout) << kLayoutShift);
}

ePackedForm FormOf(eKeyframeLayout layout)
{
    return layout == eKeyframeLayout::Full ? ePackedForm::SameMarkOnly : ePackedForm::WithinBody;
}
/// At most this many keyframes in a row are packed against the one before; the next stands whole. A
/// jump unpacks the chain back to a whole keyframe, so this bounds the cost of a jump back, whatever
/// the race's length, for a whole keyframe's room every so often.
constexpr int32_t kMostPackedInARow = 8;

uint32_t AlignOf(uint32_t n)
{
    return n >= 5 ? 16 : n >= 3 ? 4 : n == 2 ? 2 : 1;
}

uint32_t AlignUp(uint32_t value, uint32_t align)
{
    return (value + align - 1) & ~(align - 1);
}

bool IsRecordedType(const cRaceBike& bike)
{
    return bike.Type() == eBikeType::Human || bike.Type() == eBikeType::HumanNet;
}

cReplayBuffer& Scratch()
{
    static cReplayBuffer scratch;
    if (scratch.Capacity() == 0)
        scratch.Init(kScratchCapacity, nullptr);
    return scratch;
}

/// The bikes' drawn poses when a replay is watched in the middle of a race. A keyframe keeps only what
/// the next step reads of a pose and the step writes the rest, but the live race comes back paused: its
/// bikes are drawn from these until it steps again.
std::array<sBikePose, kReplayMaxBikes> gLivePoses;

void KeepLivePoses(cRaceBike* bike, bool back)
{
    cRace* race = CurrentRace();
    const auto keep = [back](cRaceBike& b) {
        const size_t index = size_t(b.Index());
        if (index < gLivePoses.size())
            (back ? b.mPose : gLivePoses[index]) = (back ? gLivePoses[index] : b.mPose);
    };
    if (bike != nullptr)
        keep(*bike);
    else if (race != nullptr)
        for (int i = 0; i < race->mBikes.Count(); ++i)
            keep(race->mBikes.Bike(i));
}

/// Where a stored body is laid out in plain to be read field by field.
cReplayBuffer& PlainScratch()
{
    static cReplayBuffer plain;
    if (plain.Capacity() == 0)
        plain.Init(kScratchCapacity, nullptr);
    return plain;
}

struct sPacking
{
    uint32_t mPlainSize = 0;
    uint32_t mPackedSize = 0;
    uint32_t mPacking = kPackedWhole;
    uint32_t mData = 0; ///< Offset of the packed bytes
};

} // namespace

void cReplayBuffer::Init(uint32_t capacity, uint8_t* memory)
{
    capacity = std::min(capacity, kReplayMaxCapacity) & ~(kKeyframeAlign - 1);
    if (memory == nullptr)
    {
        mOwned = std::make_unique<uint8_t[]>(capacity);
        memory = mOwned.get();
    }
    mMemory = memory;
    mCapacity = capacity;
    Clear();
}

void cReplayBuffer::Clear()
{
    ResetRecording();
    mEndReserve = mCapacity;
    mSoftLimit = mCapacity;
}

void cReplayBuffer::ResetRecording()
{
    mCursor = 0;
    mLimit = mCapacity;
    mFirst = mLast = mCurrent = kNone;
    mEndReserve = 0;
    mFull = false;
    mReadFailed = false;
    mRecordedEnd = 0;
    mFocus = 0;
    mKeyframeSize = -1;
    mLargestKeyframe = 0;
    mEndFrame = 0;
    mLapTime = -1;
    mLapInvalid = true;
    mPlayedBike = -1;
    mWrittenAt = kNone;
    mPackedRun = 0;
    mUnpackedAt = kNone;
}

uint8_t* cReplayBuffer::Reserve(uint32_t n, uint32_t align)
{
    if (align == 0)
        align = AlignOf(n);
    const uint32_t at = AlignUp(mCursor, align);
    if (mFull || at < mCursor || at > mLimit || n > mLimit - at)
    {
        mFull = true;
        return nullptr;
    }
    std::memset(mMemory + mCursor, 0, at - mCursor);
    mCursor = at + n;
    return mMemory + at;
}

const uint8_t* cReplayBuffer::Skip(uint32_t n, uint32_t align)
{
    if (align == 0)
        align = AlignOf(n);
    const uint32_t at = AlignUp(mCursor, align);
    if (mReadFailed || at < mCursor || at > mCapacity || n > mCapacity - at)
    {
        mReadFailed = true;
        return nullptr;
    }
    mCursor = at + n;
    return mMemory + at;
}

sKeyframeHeader cReplayBuffer::Header(uint32_t keyframe) const
{
    sKeyframeHeader header;
    if (keyframe != kNone && keyframe <= mCapacity && kKeyframeHeaderBytes <= mCapacity - keyframe)
        std::memcpy(&header, mMemory + keyframe, sizeof(header));
    return header;
}

void cReplayBuffer::SetHeader(uint32_t keyframe, const sKeyframeHeader& header)
{
    if (keyframe != kNone && keyframe <= mCapacity && kKeyframeHeaderBytes <= mCapacity - keyframe)
        std::memcpy(mMemory + keyframe, &header, sizeof(header));
}

uint32_t cReplayBuffer::Offset(uint32_t link) const
{
    if (link < kReplayLinkBase || link - kReplayLinkBase > mCapacity)
        return kNone;
    return link - kReplayLinkBase;
}

bool cReplayBuffer::WritePlain(cRaceBike* bike, Snapshots& snapshots, sPlainBody& plain, eKeyframeLayout layout)
{
    cRace* race = CurrentRace();
    if (bike == nullptr && race == nullptr)
        return false;
    cReplayBuffer& scratch = Scratch();
    scratch.ResetRecording();
    scratch.Reserve(kKeyframeHeaderBytes, kKeyframeAlign);
    std::vector<sPlainMark> marks;
    const sReplayInputSlots inputs{snapshots.data(), nullptr};
    cReplayIO io(scratch, eReplayIO::Write, layout);
    io.KeepMarks(&marks);
    if (bike != nullptr)
        VisitBikeKeyframe(io, race, *bike, inputs);
    else
        VisitRaceKeyframe(io, *race, inputs);
    if (io.Failed() || scratch.mFull)
        return false;
    for (sPlainMark& m : marks)
        m.mOffset = std::max(m.mOffset, kKeyframeHeaderBytes) - kKeyframeHeaderBytes;
    CutPlainBody({scratch.mMemory + kKeyframeHeaderBytes, scratch.mCursor - kKeyframeHeaderBytes}, marks, plain);
    return true;
}

void cReplayBuffer::WriteBody(cRaceBike* bike, const sPlainBody* reference, sPlainBody& plain)
{
    if (!WritePlain(bike, mRecordSnapshot, plain, kKeyframeLayout))
    {
        mFull = true;
        return;
    }
    std::vector<uint8_t> packed;
    PackBody(plain, reference, packed, FormOf(kKeyframeLayout));
    uint8_t* words = Reserve(kPackingBytes, 4);
    uint8_t* at = words != nullptr ? Reserve(uint32_t(packed.size()), 1) : nullptr;
    if (at == nullptr)
    {
        mFull = true;
        return;
    }
    const uint32_t values[3] = {uint32_t(plain.mBytes.size()), uint32_t(packed.size()),
                                PackingWord(reference != nullptr, kKeyframeLayout)};
    std::memcpy(words, values, sizeof(values));
    std::memcpy(at, packed.data(), packed.size());
}

uint32_t cReplayBuffer::WriteKeyframe(cRaceBike* bike)
{
    if (mFull)
        return kNone;
    uint8_t* at = Reserve(kKeyframeHeaderBytes, kKeyframeAlign);
    if (at == nullptr)
        return kNone;
    const uint32_t keyframe = uint32_t(at - mMemory);
    sKeyframeHeader header;
    if (cRace* race = CurrentRace())
    {
        const int32_t best = ChooseFocusBike(*race);
        if ((DirectorLagMask() & GameStepCount) != 0)
            mFocus = best;
    }
    header.mFocus = mFocus;
    header.mGameFlags = GameFlags;
    header.mFrame = gRaceState.mFrame;
    SetHeader(keyframe, header);
    // Keyframes are packed against the one recorded before, the live state kept while a replay is
    // watched too (it is linked after the last one).
    const bool onPrevious = mLast != kNone && mWrittenAt == mLast && mPackedRun < kMostPackedInARow;
    sPlainBody plain;
    mUnpackedAt = kNone;
    WriteBody(bike, onPrevious ? &mWritten : nullptr, plain);
    if (mFull || Reserve(0, kKeyframeAlign) == nullptr)
        return kNone;
    if (!IsPlaying())
    {
        mWritten = std::move(plain);
        mWrittenAt = keyframe;
        mPackedRun = onPrevious ? mPackedRun + 1 : 0;
    }
    const uint32_t size = mCursor - keyframe;
    if (mKeyframeSize < 0)
        mKeyframeSize = int32_t(size);
    // Keyframes grow with the laps ridden: the margin under the limit follows the largest, so that the
    // keyframe forced past the soft limit still fits.
    if (size > mLargestKeyframe)
    {
        mLargestKeyframe = size;
        if (mFirst != kNone && !IsPlaying())
            SetSoftLimit();
    }
    return keyframe;
}

void cReplayBuffer::SetSoftLimit()
{
    const uint32_t largest = std::max(uint32_t(std::max(mKeyframeSize, 0)), mLargestKeyframe);
    const uint32_t margin = AlignUp(largest * 2, kKeyframeAlign);
    mSoftLimit = mLimit > margin ? mLimit - margin : 0;
}

void cReplayBuffer::BeginRecording(cRaceBike* bike)
{
    ResetRecording();
    const uint32_t keyframe = WriteKeyframe(bike);
    mFirst = mLast = keyframe;
    mEndFrame = gRaceState.mFrame;
    // Room above for two keyframes of the first one's size unpacked (and the packing's own bytes), so
    // that the live state always fits there.
    const uint64_t plain = mWritten.mBytes.size();
    const uint64_t reserve = 2 * uint64_t(AlignUp(uint32_t(plain + plain / 16 + 64), kKeyframeAlign));
    if (keyframe == kNone || reserve > mCapacity || mCursor > mCapacity - reserve)
    {
        mFirst = mLast = kNone;
        mFull = true;
        return;
    }
    mLimit = mEndReserve = (mCapacity - uint32_t(reserve)) & ~(kKeyframeAlign - 1);
    SetSoftLimit();
    if (mCursor > mSoftLimit)
        mFull = true;
}

void cReplayBuffer::RecordInputs(cRaceBike* bike)
{
    if (bike != nullptr)
    {
        RecordReplayInput(bike->mControls.mInput, mRecordSnapshot[size_t(bike->Index())], *this, false);
        return;
    }
    cRace* race = CurrentRace();
    if (race == nullptr)
        return;
    for (int i = 0; i < race->mBikes.Count() && i < kReplayMaxBikes; ++i)
    {
        const cRaceBike& b = race->mBikes.Bike(i);
        if (IsRecordedType(b))
            RecordReplayInput(b.mControls.mInput, mRecordSnapshot[size_t(i)], *this, false);
    }
}

void cReplayBuffer::Record(bool forceKeyframe, cRaceBike* bike)
{
    if (mFull || mFirst == kNone)
        return;
    const uint32_t start = mCursor;
    const auto snapshots = mRecordSnapshot;
    const bool due = forceKeyframe || mCursor > mSoftLimit;
    RecordInputs(bike);
    if (due && !mFull)
    {
        sKeyframeHeader last = Header(mLast);
        last.mSegmentEnd = Link(mCursor);
        const uint32_t keyframe = WriteKeyframe(bike);
        if (keyframe != kNone)
        {
            SetHeader(mLast, last);
            sKeyframeHeader header = Header(keyframe);
            header.mPrevious = Link(mLast);
            SetHeader(keyframe, header);
            last.mNext = Link(keyframe);
            SetHeader(mLast, last);
            mLast = keyframe;
            if (mCursor > mSoftLimit)
            {
                mEndFrame = gRaceState.mFrame;
                mFull = true;
                return;
            }
        }
    }
    if (mFull)
    {
        // The step did not fit: it is dropped whole.
        mCursor = start;
        mRecordSnapshot = snapshots;
        return;
    }
    mEndFrame = gRaceState.mFrame;
}

void cReplayBuffer::SaveState(sReplayStateRecord& out) const
{
    out = {};
    out.mBase = kReplayLinkBase;
    out.mCapacity = mCapacity;
    out.mLapTime = mLapTime;
    out.mLapInvalid = mLapInvalid ? 1 : 0;
    out.mFirst = Link(mFirst);
    out.mLast = Link(mLast);
    out.mEnd = Link(mRecordedEnd != 0 ? mRecordedEnd : mCursor);
}

bool cReplayBuffer::RestoreState(const sReplayStateRecord& record)
{
    ResetRecording();
    const int64_t d = int64_t(kReplayLinkBase) - int64_t(record.mBase);
    const auto rebase = [&](uint32_t link) -> uint32_t {
        if (link == 0)
            return kNone;
        const int64_t moved = int64_t(link) + d - int64_t(kReplayLinkBase);
        return moved < 0 || moved > int64_t(mCapacity) ? kNone - 1 : uint32_t(moved);
    };
    const uint32_t first = rebase(record.mFirst);
    const uint32_t last = rebase(record.mLast);
    const uint32_t end = rebase(record.mEnd);
    bool ok =
        record.mCapacity == mCapacity && first != kNone && first != kNone - 1 && last < kNone - 1 && end < kNone - 1;
    // Walk the keyframes: each one aligned, its header inside the data, its segment after its body and
    // up to the next keyframe, which lies further on. The walk is bounded by the data's size.
    uint32_t keyframe = first, previous = kNone, reached = kNone;
    for (uint32_t steps = 0; ok && keyframe != kNone; ++steps)
    {
        if (steps > mCapacity / kKeyframeAlign || keyframe % kKeyframeAlign != 0 || keyframe > end ||
            end - keyframe < kKeyframeHeaderBytes)
        {
            ok = false;
            break;
        }
        sKeyframeHeader header = Header(keyframe);
        const uint32_t next = header.mNext == 0 ? kNone : rebase(header.mNext);
        const uint32_t back = header.mPrevious == 0 ? kNone : rebase(header.mPrevious);
        const uint32_t segment = header.mSegmentEnd == 0 ? kNone : rebase(header.mSegmentEnd);
        const uint32_t bodyStart = keyframe + kKeyframeHeaderBytes;
        const uint32_t segmentLimit = next == kNone ? end : next;
        ok = back == previous && next != kNone - 1 && (next == kNone || (next > bodyStart && next <= end)) &&
             (segment == kNone ? next == kNone : segment >= bodyStart && segment <= segmentLimit) &&
             header.mFocus >= 0 && header.mFocus < kReplayMaxBikes;
        if (!ok)
            break;
        header.mNext = Link(next);
        header.mPrevious = Link(back);
        header.mSegmentEnd = segment == kNone ? 0 : Link(segment);
        SetHeader(keyframe, header);
        reached = keyframe;
        previous = keyframe;
        keyframe = next;
    }
    if (!ok || reached != last)
    {
        DebugPrintf("replay: the recording is damaged and cannot be played\n");
        ResetRecording();
        return false;
    }
    mFirst = first;
    mLast = last;
    mCursor = end;
    mLimit = mCapacity;
    mEndReserve = mSoftLimit = mCapacity;
    mCurrent = first;
    // A file keeps no end frame: a recording without human bikes plays to its last keyframe.
    mEndFrame = Header(last).mFrame;
    mLapTime = record.mLapTime;
    mLapInvalid = record.mLapInvalid != 0;
    return true;
}

const sPlainBody* cReplayBuffer::Unpacked(uint32_t keyframe, uint32_t& end, eKeyframeLayout& layout)
{
    const auto packing = [&](uint32_t k, sPacking& p) {
        const uint32_t at = k + kKeyframeHeaderBytes;
        if (k > mCapacity || at > mCapacity || kPackingBytes > mCapacity - at)
            return false;
        uint32_t values[3];
        std::memcpy(values, mMemory + at, sizeof(values));
        p = {values[0], values[1], values[2], at + kPackingBytes};
        const uint32_t how = p.mPacking & ((1u << kLayoutShift) - 1);
        const uint32_t kind = p.mPacking >> kLayoutShift;
        return p.mPlainSize <= kPlainLimit && p.mPackedSize <= mCapacity - p.mData && how <= kPackedOnPrevious &&
               kind <= uint32_t(eKeyframeLayout::Lean);
    };
    const auto stored = [&](const sPacking& p) { return std::span<const uint8_t>(mMemory + p.mData, p.mPackedSize); };
    const auto cacheHolds = [&](uint32_t k) {
        sPacking p;
        if (k != mUnpackedAt || !packing(k, p))
            return false;
        const std::span<const uint8_t> bytes = stored(p);
        return bytes.size() + kPackingBytes == mUnpackedFrom.size() &&
               std::memcmp(bytes.data(), mUnpackedFrom.data() + kPackingBytes, bytes.size()) == 0 &&
               std::memcmp(mMemory + k + kKeyframeHeaderBytes, mUnpackedFrom.data(), kPackingBytes) == 0;
    };
    sPacking own;
    if (!packing(keyframe, own))
        return nullptr;
    end = own.mData + own.mPackedSize;
    layout = eKeyframeLayout(own.mPacking >> kLayoutShift);
    if (cacheHolds(keyframe))
        return &mUnpacked;

    // Back through the links to a keyframe that stands on its own, or to the one unpacked last.
    std::vector<std::pair<uint32_t, sPacking>> chain;
    bool fromCache = false;
    for (uint32_t k = keyframe, hops = 0;; ++hops)
    {
        sPacking p;
        // A body is packed only against one of its own layout.
        if (hops > mCapacity / kKeyframeAlign || !packing(k, p) || (p.mPacking >> kLayoutShift) != uint32_t(layout))
            return nullptr;
        chain.emplace_back(k, p);
        if ((p.mPacking & kPackedOnPrevious) == 0)
            break;
        const uint32_t previous = Offset(Header(k).mPrevious);
        if (previous == kNone || previous >= k)
            return nullptr;
        if (cacheHolds(previous))
        {
            fromCache = true;
            break;
        }
        k = previous;
    }
    sPlainBody reference = fromCache ? mUnpacked : sPlainBody{};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        sPlainBody body;
        const bool onPrevious = (it->second.mPacking & kPackedOnPrevious) != 0;
        if (!UnpackBody(stored(it->second), onPrevious ? &reference : nullptr, kPlainLimit, body, FormOf(layout)) ||
            body.mBytes.size() != it->second.mPlainSize)
            return nullptr;
        reference = std::move(body);
    }
    mUnpacked = std::move(reference);
    mUnpackedAt = keyframe;
    const uint8_t* from = mMemory + keyframe + kKeyframeHeaderBytes;
    mUnpackedFrom.assign(from, from + kPackingBytes + own.mPackedSize);
    return &mUnpacked;
}

bool cReplayBuffer::ReadBody(cRaceBike* bike, bool apply)
{
    cRace* race = CurrentRace();
    if ((bike == nullptr && race == nullptr) || mCursor < kKeyframeHeaderBytes)
        return false;
    uint32_t end = 0;
    eKeyframeLayout layout = kKeyframeLayout;
    const sPlainBody* body = Unpacked(mCursor - kKeyframeHeaderBytes, end, layout);
    if (body == nullptr)
        return false;
    cReplayBuffer& plain = PlainScratch();
    plain.ResetRecording();
    const uint32_t size = uint32_t(body->mBytes.size());
    std::memcpy(plain.mMemory + kKeyframeHeaderBytes, body->mBytes.data(), size);
    const sReplayInputSlots inputs{nullptr, mPlayInput.data()};
    // Checked whole first, so that a damaged body changes nothing.
    for (eReplayIO mode : {eReplayIO::Check, eReplayIO::Read})
    {
        if (mode == eReplayIO::Read && !apply)
            break;
        plain.mCursor = kKeyframeHeaderBytes;
        plain.mReadFailed = false;
        cReplayIO io(plain, mode, layout);
        if (bike != nullptr)
            VisitBikeKeyframe(io, race, *bike, inputs);
        else
            VisitRaceKeyframe(io, *race, inputs);
        if (io.Failed() || plain.mReadFailed || plain.mCursor != kKeyframeHeaderBytes + size)
            return false;
    }
    mCursor = end;
    return true;
}

bool cReplayBuffer::ReadKeyframe(cRaceBike* bike)
{
    const uint32_t keyframe = AlignUp(mCursor, kKeyframeAlign);
    if (keyframe > mCapacity || mCapacity - keyframe < kKeyframeHeaderBytes)
        return false;
    const sKeyframeHeader header = Header(keyframe);
    mCursor = keyframe + kKeyframeHeaderBytes;
    if (!ReadBody(bike, true))
    {
        mCursor = keyframe;
        DebugPrintf("replay: the keyframe at frame %d is damaged and was not read\n", header.mFrame);
        return false;
    }
    if (bike == nullptr)
    {
        GameFlags = (header.mGameFlags & ~kKeptFlags) | (GameFlags & kKeptFlags);
        gRaceState.mFrame = header.mFrame;
    }
    mCursor = AlignUp(mCursor, kKeyframeAlign);
    return true;
}

bool cReplayBuffer::LiveStateMatches(uint32_t keyframe, cRaceBike* bike)
{
    cRace* race = CurrentRace();
    if (race == nullptr && bike == nullptr)
        return false;
    uint32_t end = 0;
    eKeyframeLayout layout = kKeyframeLayout;
    const sPlainBody* stored = Unpacked(keyframe, end, layout);
    if (stored == nullptr)
        return false;

    // The live state as the recording wrote it, the director's pass included.
    Snapshots snapshots = mRecordSnapshot;
    if (race != nullptr)
        ChooseFocusBike(*race);
    sPlainBody live;
    return WritePlain(bike, snapshots, live, layout) && live.mBytes == stored->mBytes;
}

void cReplayBuffer::PlayInputs(cRaceBike* bike)
{
    if (mCursor >= mRecordedEnd)
        return;
    if (bike != nullptr)
    {
        DecodeReplayInput(mPlayInput[size_t(bike->Index())], *this, false);
        return;
    }
    cRace* race = CurrentRace();
    if (race == nullptr)
        return;
    for (int i = 0; i < race->mBikes.Count() && i < kReplayMaxBikes; ++i)
        if (IsRecordedType(race->mBikes.Bike(i)))
            DecodeReplayInput(mPlayInput[size_t(i)], *this, false);
}

bool cReplayBuffer::MoveTo(uint32_t keyframe, cRaceBike* bike)
{
    const uint32_t cursor = mCursor;
    mCursor = keyframe;
    if (!ReadKeyframe(bike))
    {
        mCursor = cursor;
        return false;
    }
    mCurrent = keyframe;
    PlayInputs(bike);
    return true;
}

bool cReplayBuffer::StartPlayback(cRaceBike* bike, bool restoreLive)
{
    if (IsEmpty() || IsPlaying())
        return false;
    mRecordedEnd = mCursor;
    mPlayedBike = bike ? bike->Index() : -1;
    mCheck = {};
    if (restoreLive)
    {
        const bool wasFull = mFull;
        mCursor = mEndReserve;
        mFull = false;
        mLimit = mSoftLimit = mCapacity;
        const uint32_t live = WriteKeyframe(bike);
        KeepLivePoses(bike, false);
        if (live == kNone)
        {
            // Without the live state there would be no way back to the race: nothing is watched.
            mCursor = mRecordedEnd;
            mRecordedEnd = 0;
            mPlayedBike = -1;
            mFull = wasFull;
            mLimit = mEndReserve;
            SetSoftLimit();
            return false;
        }
        // It is packed against the last keyframe, so it names it as the one before in any case.
        sKeyframeHeader header = Header(live);
        header.mPrevious = Link(mLast);
        SetHeader(live, header);
        if (!wasFull)
        {
            sKeyframeHeader last = Header(mLast);
            last.mNext = Link(live);
            last.mSegmentEnd = Link(mRecordedEnd);
            SetHeader(mLast, last);
        }
        mFull = wasFull;
    }
    if (!MoveTo(mFirst, bike))
    {
        EndPlayback(bike, false);
        return false;
    }
    return true;
}

void cReplayBuffer::EndPlayback(cRaceBike* bike, bool restoreLive)
{
    if (!IsPlaying())
        return;
    if (restoreLive)
    {
        mLimit = mCapacity;
        mCursor = mEndReserve;
        if (ReadKeyframe(bike))
            KeepLivePoses(bike, true);
        mLimit = mEndReserve;
        SetSoftLimit();
    }
    mCursor = mRecordedEnd;
    mRecordedEnd = 0;
    mCurrent = kNone;
    mPlayedBike = -1;
    sKeyframeHeader last = Header(mLast);
    last.mNext = 0;
    last.mSegmentEnd = 0;
    SetHeader(mLast, last);
}

bool cReplayBuffer::StepsHaveBytes(const cRaceBike* bike) const
{
    if (bike != nullptr)
        return true;
    const cRace* race = CurrentRace();
    if (race == nullptr)
        return false;
    for (int i = 0; i < race->mBikes.Count() && i < kReplayMaxBikes; ++i)
        if (IsRecordedType(race->mBikes.Bike(i)))
            return true;
    return false;
}

bool cReplayBuffer::PlayStep(cRaceBike* bike)
{
    if (!IsPlaying() || mCurrent == kNone)
        return false;
    const sKeyframeHeader current = Header(mCurrent);
    const bool segmentDone =
        mCursor >= mRecordedEnd || (current.mSegmentEnd != 0 && mCursor == Offset(current.mSegmentEnd));
    // Without a recorded bike every step is zero bytes long, so the cursor cannot tell where a segment
    // ends: the race frame does, up to the next keyframe or the end of the recording.
    const bool countsFrames = !StepsHaveBytes(bike);
    if (segmentDone)
    {
        const uint32_t next = Offset(current.mNext);
        if (countsFrames && gRaceState.mFrame < (next != kNone ? Header(next).mFrame : mEndFrame))
            return true;
        if (next == kNone)
            return false;
        const sKeyframeHeader header = Header(next);
        // Recording and playback move the race frame counter on together. Should a keyframe ever name
        // another frame, playback stops there rather than read its header as controls.
        if (bike == nullptr && header.mFrame != gRaceState.mFrame)
            return false;
        if (bike == nullptr)
            NoteCheck(LiveStateMatches(next, nullptr), header.mFrame);
        mCursor = next;
        mCurrent = next;
        if (!ReadKeyframe(bike))
        {
            // A damaged keyframe ends playback here; its bytes are never read as controls.
            mCursor = mRecordedEnd;
            return false;
        }
        // The very last keyframe has no step after it: the race stands as it was recorded.
        if (mCursor >= mRecordedEnd && Offset(Header(mCurrent).mNext) == kNone &&
            !(countsFrames && gRaceState.mFrame < mEndFrame))
            return false;
    }
    PlayInputs(bike);
    return true;
}

void cReplayBuffer::NoteCheck(bool matched, int32_t frame)
{
    if (matched)
    {
        ++mCheck.mMatched;
        return;
    }
    if (mCheck.mDiffered++ == 0)
        mCheck.mFirstDifferentFrame = frame;
    DebugPrintf("replay: the race simulated again differs from its keyframe at frame %d\n", frame);
}

bool cReplayBuffer::Restart(cRaceBike* bike)
{
    return IsPlaying() && MoveTo(mFirst, bike);
}

bool cReplayBuffer::PreviousKeyframe(cRaceBike* bike)
{
    if (!IsPlaying() || mCurrent == kNone)
        return false;
    const uint32_t previous = Offset(Header(mCurrent).mPrevious);
    return MoveTo(previous != kNone ? previous : mCurrent, bike);
}

bool cReplayBuffer::NextKeyframe(cRaceBike* bike)
{
    if (!IsPlaying() || mCurrent == kNone)
        return false;
    const uint32_t next = Offset(Header(mCurrent).mNext);
    return next != kNone && MoveTo(next, bike);
}

uint32_t cReplayBuffer::FollowToEnd(uint32_t keyframe) const
{
    // Bounded: links only go forward, so at most one more keyframe than the live-state one.
    for (int hops = 0; keyframe != kNone && hops < 2; ++hops)
    {
        const uint32_t next = Offset(Header(keyframe).mNext);
        if (next == kNone || next <= keyframe)
            break;
        keyframe = next;
    }
    return keyframe;
}

bool cReplayBuffer::JumpToLastKeyframe(cRaceBike* bike)
{
    if (!IsPlaying() || mLast == kNone)
        return false;
    return MoveTo(FollowToEnd(mLast), bike);
}

bool cReplayBuffer::AtLastKeyframe() const
{
    return mCurrent != kNone && Header(mCurrent).mNext == 0;
}

bool cReplayBuffer::PlayedToEnd() const
{
    return IsPlaying() && AtLastKeyframe() && mCursor >= mRecordedEnd &&
           (StepsHaveBytes(nullptr) || gRaceState.mFrame >= mEndFrame);
}

float cReplayBuffer::Progress() const
{
    if (mFirst == kNone)
        return 0.0f;
    // A file keeps no frame after its last keyframe, so a recording read back that was saved before its
    // second keyframe would otherwise stand at 0 at its end, and its end would never be seen.
    if (PlayedToEnd())
        return 1.0f;
    const int64_t a = Header(mFirst).mFrame;
    // Steps recorded after the last keyframe count too.
    const int64_t b = std::max<int64_t>(Header(FollowToEnd(mLast)).mFrame, mEndFrame);
    const int64_t f = gRaceState.mFrame;
    if (b <= a || f <= a)
        return 0.0f;
    if (f >= b)
        return 1.0f;
    return float(f - a) / float(b - a);
}

const Input* cReplayBuffer::PlayedInput(int bike) const
{
    if (!IsPlaying() || bike < 0 || bike >= kReplayMaxBikes)
        return nullptr;
    if (mPlayedBike >= 0)
        return bike == mPlayedBike ? &mPlayInput[size_t(bike)] : nullptr;
    const cRace* race = CurrentRace();
    if (race == nullptr || bike >= race->mBikes.Count() || !IsRecordedType(race->mBikes.Bike(bike)))
        return nullptr;
    return &mPlayInput[size_t(bike)];
}
