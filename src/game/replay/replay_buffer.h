#pragma once
// A replay is a record from which the race is simulated again: per race step the controls of the human
// bikes, and every so often a keyframe holding the whole state of the race. The same buffer records the
// ghost lap of one bike. Its memory image is what replay and ghost files keep, so it holds no pointer:
// positions are byte offsets from the start of the memory, and the links inside keyframe headers are
// those offsets plus kReplayLinkBase, so that 0 still means "none" and a 32-bit word holds them.
//
// Layout: keyframe 0, one input frame per recorded step, keyframe 1, more input frames, ... and at the
// top an area of two keyframes kept free for the live-state keyframe of a replay watched mid-race.
// A keyframe's body is packed against the keyframe before it (see replay_packing.h), but for the first
// one and one in every few, which stand whole so that a jump unpacks a short chain: after the header
// come its unpacked size, its packed size and whether it is packed against the keyframe before (32 bits
// each), then the packed bytes.
#include "game/replay/replay_packing.h"

#include "pc/input.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class cRaceBike;

inline constexpr uint32_t kReplayLinkBase = 0x10000000u; ///< Added to an offset in every stored link
inline constexpr int kReplayMaxBikes = 20;
inline constexpr uint32_t kKeyframeHeaderBytes = 28;
inline constexpr uint32_t kReplayMaxCapacity = 0x08000000u; ///< Links must stay below 2^32

/// The keyframe header as stored: seven little-endian 32-bit words at a 16-byte boundary.
struct sKeyframeHeader
{
    uint32_t mGameFlags = 0;
    int32_t mFrame = 0; ///< The race frame counter when the keyframe was taken
    uint32_t mZero = 0;
    uint32_t mNext = 0;       ///< Link to the next keyframe, 0 for the last
    uint32_t mPrevious = 0;   ///< Link to the previous keyframe, 0 for the first
    int32_t mFocus = 0;       ///< The bike the director chose, by grid index
    uint32_t mSegmentEnd = 0; ///< Link to the end of this keyframe's input frames; 0 while it is the last
};
static_assert(sizeof(sKeyframeHeader) == kKeyframeHeaderBytes);

/// The part of a buffer that replay and ghost files store beside its memory.
struct sReplayStateRecord
{
    uint32_t mBase = 0; ///< The link base of the run that saved it
    uint32_t mCapacity = 0;
    int32_t mLapTime = -1;
    uint8_t mLapInvalid = 1;
    uint8_t mUnused[3] = {};
    uint32_t mFirst = 0; ///< Links as stored in the headers
    uint32_t mLast = 0;
    uint32_t mEnd = 0; ///< End of the recorded data, as a link
};
static_assert(sizeof(sReplayStateRecord) == 28);

class cReplayBuffer
{
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    /// memory null: the buffer allocates capacity bytes of its own. Else it uses that memory, which
    /// must outlive it (ghost buffers share the race buffer's).
    void Init(uint32_t capacity, uint8_t* memory);
    /// An empty recording on the same memory.
    void Clear();
    bool IsEmpty() const { return mFirst == kNone; }
    bool IsFull() const { return mFull; }

    /// Takes n bytes at the cursor, first rounded up to the alignment (0: 16 for 5 bytes or more, 4 for
    /// 3 or 4, else n). Null, with the buffer full, when they do not fit under the limit. Gaps are zeroed.
    uint8_t* Reserve(uint32_t n, uint32_t align = 0);
    /// The reading side of Reserve: the same rounding; null (and the read failed) past the memory.
    const uint8_t* Skip(uint32_t n, uint32_t align = 0);
    bool ReadFailed() const { return mReadFailed; }
    void ClearReadFailed() { mReadFailed = false; }

    /// A new recording from the base: keyframe 0 of the race (bike null) or of one bike.
    void BeginRecording(cRaceBike* bike);
    /// One step: the recorded bikes' inputs, then a keyframe when forced or when the soft limit has
    /// been passed. A step that does not fit is dropped and the recording is full.
    void Record(bool forceKeyframe, cRaceBike* bike);
    /// The keyframe's offset, or kNone when it did not fit.
    uint32_t WriteKeyframe(cRaceBike* bike);

    void SaveState(sReplayStateRecord& out) const;
    /// Takes the record of a file whose memory was read into this buffer. The links are rebased and
    /// every keyframe is checked: aligned, inside the data, each one after the one before, with its
    /// segment between its body and the next keyframe. False, with the buffer empty, otherwise.
    bool RestoreState(const sReplayStateRecord& record);

    // Playback.
    /// Starts at the first keyframe; with restoreLive the live state is first kept in the top area and
    /// linked after the last keyframe, so that playback ends where the race stands.
    bool StartPlayback(cRaceBike* bike, bool restoreLive);
    void EndPlayback(cRaceBike* bike, bool restoreLive);
    /// One step of playback: a keyframe when one is reached, then the inputs. False when nothing is left.
    bool PlayStep(cRaceBike* bike);
    /// Reads the keyframe at the cursor. False when it is damaged or does not fit the race: nothing is
    /// then changed.
    bool ReadKeyframe(cRaceBike* bike);
    void PlayInputs(cRaceBike* bike);
    bool Restart(cRaceBike* bike);
    bool PreviousKeyframe(cRaceBike* bike);
    bool NextKeyframe(cRaceBike* bike);
    bool JumpToLastKeyframe(cRaceBike* bike);
    bool AtLastKeyframe() const;
    bool IsPlaying() const { return mRecordedEnd != 0; }
    /// Playing the race replay, with nothing left to play: the last keyframe and every step after it.
    bool PlayedToEnd() const;
    /// 0..1 of the race frames between the first and the very last keyframe.
    float Progress() const;

    /// The input a replayed bike is driven by in this step (grid index), when the playback drives it.
    const Input* PlayedInput(int bike) const;

    /// The state of the race (bike null) or of the bike as a keyframe body, compared with the body of
    /// the keyframe at offset; true when they are the same bytes.
    bool LiveStateMatches(uint32_t keyframe, cRaceBike* bike);

    /// Every keyframe that playback reaches by playing on is first compared with the race as simulated
    /// again up to it; counted from the start of playback.
    struct sCheck
    {
        int32_t mMatched = 0;
        int32_t mDiffered = 0;
        int32_t mFirstDifferentFrame = 0;
    };
    sCheck mCheck;

    // The record, for the format's readers, tests and the file side.
    std::span<uint8_t> Memory() const { return {mMemory, mCapacity}; }
    uint32_t Capacity() const { return mCapacity; }
    uint32_t Cursor() const { return mCursor; }
    uint32_t FirstKeyframe() const { return mFirst; }
    uint32_t LastKeyframe() const { return mLast; }
    uint32_t CurrentKeyframe() const { return mCurrent; }
    int32_t KeyframeSize() const { return mKeyframeSize; }
    uint32_t Limit() const { return mLimit; }
    sKeyframeHeader Header(uint32_t keyframe) const;
    void SetHeader(uint32_t keyframe, const sKeyframeHeader& header);
    /// An offset from a stored link; kNone for 0 or a link outside the memory.
    uint32_t Offset(uint32_t link) const;
    static uint32_t Link(uint32_t offset) { return offset == kNone ? 0 : offset + kReplayLinkBase; }

    int32_t mLapTime = -1;   ///< Ghosts: the recorded lap, race steps; -1 for none
    bool mLapInvalid = true; ///< Ghosts: the recorded lap did not count
    int32_t mFocus = 0;      ///< The director's last choice

private:
    void ResetRecording();
    void SetSoftLimit();
    using Snapshots = std::array<std::array<uint8_t, Input::kReplaySnapshotBytes>, kReplayMaxBikes>;
    /// The state of the race (bike null) or of the bike, as its fields are written, in plain.
    bool WritePlain(cRaceBike* bike, Snapshots& snapshots, sPlainBody& plain, eKeyframeLayout layout);
    void WriteBody(cRaceBike* bike, const sPlainBody* reference, sPlainBody& plain);
    bool ReadBody(cRaceBike* bike, bool apply);
    /// The body of the keyframe at offset, unpacked through the keyframes it is packed against; null
    /// when any of them is damaged. end: where its packed bytes end; layout: the fields it holds.
    const sPlainBody* Unpacked(uint32_t keyframe, uint32_t& end, eKeyframeLayout& layout);
    void RecordInputs(cRaceBike* bike);
    bool MoveTo(uint32_t keyframe, cRaceBike* bike);
    void NoteCheck(bool matched, int32_t frame);
    uint32_t FollowToEnd(uint32_t keyframe) const;
    bool StepsHaveBytes(const cRaceBike* bike) const;

    std::unique_ptr<uint8_t[]> mOwned;
    uint8_t* mMemory = nullptr;
    uint32_t mCapacity = 0;
    uint32_t mFirst = kNone;
    uint32_t mLast = kNone;
    uint32_t mEndReserve = 0;
    uint32_t mCurrent = kNone;
    bool mFull = false;
    bool mReadFailed = false;
    uint32_t mCursor = 0;
    uint32_t mLimit = 0;
    uint32_t mRecordedEnd = 0; ///< While playing: where the recording ends; 0 otherwise
    uint32_t mSoftLimit = 0;
    int32_t mKeyframeSize = -1;
    uint32_t mLargestKeyframe = 0;
    /// The race frame after the last recorded step. A race without human bikes records no bytes per
    /// step, so playback counts its steps by the frame.
    int32_t mEndFrame = 0;
    int32_t mPlayedBike = -1; ///< While a ghost plays: the bike it drives

    /// Per bike: the controls as the recording last wrote them, and the controls that playback decodes.
    Snapshots mRecordSnapshot = {};
    std::array<Input, kReplayMaxBikes> mPlayInput;

    /// The keyframe last recorded, unpacked: the next one is packed against it.
    sPlainBody mWritten;
    uint32_t mWrittenAt = kNone;
    int32_t mPackedRun = 0; ///< Keyframes packed in a row since the last whole one
    /// The keyframe last unpacked, with its packed bytes to tell whether the memory still holds it.
    sPlainBody mUnpacked;
    std::vector<uint8_t> mUnpackedFrom;
    uint32_t mUnpackedAt = kNone;
};
