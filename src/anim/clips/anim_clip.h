#pragma once
// Animation clips in the "BAC 2.07" format: a header, a codec block holding the keys, timed events and
// their names. The file is read whole and every offset, count and palette index in it is checked against
// the file's length and the tables it indexes when the clip is made, so sampling a clip that was accepted
// never reads outside it. A clip is immutable afterwards and may be sampled from several threads.
//
// Header (little-endian; header offsets count from the start of the file):
//   0x00 "BAC 2.07" and a NUL (compared without regard to case); byte 11 non-zero
//   0x0C i32 bone count B  0x10 48 bytes not read  0x40 f32 duration (the time of the last key)
//   0x44 i32 codec (eClipCodec)  0x48 codec block offset  0x4C i32 event count N
//   0x50 event table offset (N x {f32 time, u32 value, u32 name offset into the pool})
//   0x54 not read  0x58 event name pool offset  0x5C i32 count M  0x60 offset of M u32 offsets (not read)
// Offsets inside a codec block count from the start of that block; see clip_codecs.h for each layout.

#include "anim/clips/bone_transform.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Vetrin
{

class cBoneMask;
class cPose;

enum class eClipCodec : int32_t
{
    Uncompressed = 0, ///< Whole frames of sBoneTransform
    Palettised = 1,   ///< Whole frames of indices into translation and rotation palettes
    Packed = 2,       ///< Whole frames of 8-byte packed keys, scaled per bone
    Drop = 3,         ///< Per-bone key lists of full transforms
    PackedDrop = 4,   ///< Per-bone key lists of packed keys
};

constexpr size_t kClipHeaderSize = 0x64;
constexpr size_t kClipEventSize = 12;

/// One event as the event handlers receive it.
struct sClipEvent
{
    float mTime = 0.0f;
    uint32_t mValue = 0;         ///< Not interpreted by the library
    const char* mName = nullptr; ///< Inside the clip's image
};

class cAnimClip
{
public:
    virtual ~cAnimClip() = default;

    /// Writes the clip's transform at time (seconds, 0 to the duration) of every bone in the mask (the pose's
    /// own mask when null) into the pose's entries; other bones keep theirs, except that an uncompressed
    /// clip sampled exactly at a key copies the whole frame. Only bones that both the pose and the clip have
    /// are written.
    virtual void Sample(cPose& pose, float time, eInterpolation mode, const cBoneMask* mask) const = 0;
    /// The same for bone 0 alone.
    virtual void SampleRoot(sBoneTransform& out, float time, eInterpolation mode) const = 0;

    eClipCodec Codec() const { return mCodec; }
    int32_t BoneCount() const { return mBoneCount; }
    float Duration() const { return mDuration; }
    std::span<const uint8_t> Image() const { return mImage; }

    int32_t EventCount() const { return int32_t(mEvents.size()); }
    /// Null for an index outside the table.
    const sClipEvent* GetEvent(int32_t index) const;
    /// The first event at time or later; -1 when none.
    int32_t FindEventAtOrAfter(float time) const;
    /// The last event at time or earlier; -1 when the first already lies after it.
    int32_t FindEventAtOrBefore(float time) const;

    /// Takes the image and checks the header and events; false with the reason when they do not fit.
    /// CreateAnimClip calls it, then lets the codec check its block.
    bool ReadHeader(std::vector<uint8_t> image, std::string& error);

protected:
    cAnimClip() = default;

    uint64_t mBlockOffset = 0; ///< Of the codec block, in the file

    std::vector<uint8_t> mImage;
    eClipCodec mCodec = eClipCodec::Uncompressed;
    int32_t mBoneCount = 0;
    float mDuration = 0.0f;
    std::vector<sClipEvent> mEvents;
};

/// Checks an image and makes the clip of its codec; null (with the reason in error when given) for a wrong
/// identification, an unknown codec or any count, offset or index that does not fit.
std::unique_ptr<cAnimClip> CreateAnimClip(std::vector<uint8_t> image, std::string* error = nullptr);
/// Reads a clip file through its mount; null when it does not open, cannot be read or is refused.
std::unique_ptr<cAnimClip> LoadAnimClipFile(const char* path);

/// Packed key halves. Translation: x bits 0-10, y bits 11-21 (signed 11 bits), z bits 22-31 (signed 10 bits),
/// each times the bone's scale. Rotation: w = bits 0-10 / 1024, angles a1 (bits 11-19) and a2 (bits 20-28)
/// in steps of pi/512, sign flags for z, y and x in bits 29, 30 and 31.
void UnpackTranslation(uint32_t word, Vector3& out, const Vector3& scale);
void UnpackRotation(uint32_t word, Vector4& out);
void UnpackKey(uint32_t translation, uint32_t rotation, sBoneTransform& out, const Vector3& scale);

/// The record that names one clip to load: an index and a NUL-terminated path.
struct sClipLoadRecord
{
    int32_t mIndex = 0;
    char mPath[128] = {};
};
static_assert(sizeof(sClipLoadRecord) == 132);

/// A fixed number of clip slots, filled by index.
class cClipTable
{
public:
    explicit cClipTable(int32_t count = 0) : mEntries(size_t(count > 0 ? count : 0)) {}
    int32_t Count() const { return int32_t(mEntries.size()); }
    /// True when the clip loaded; a slot outside the table is refused.
    bool Load(int32_t index, const char* path);
    bool Load(const sClipLoadRecord& record);
    /// Entry i from record i's path, ignoring the stored indices; the number that loaded.
    int32_t LoadRun(std::span<const sClipLoadRecord> records);
    const cAnimClip* Get(int32_t index) const;
    /// Destroys every clip, the last first, and empties the table.
    void Release();

private:
    std::vector<std::unique_ptr<cAnimClip>> mEntries;
};

} // namespace Vetrin
