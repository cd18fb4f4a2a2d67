#pragma once
// How a keyframe body is kept in the buffer. The body as the fields are written ("plain") is cut into
// marked pieces: the race's values, each bike's state and its growing lists, the controls, each trackside
// object. Each piece is stored as its difference from the piece of the same mark in the keyframe before,
// which mostly repeats it, so that only the changed words take room. The first keyframe of a recording
// is stored against nothing.
//
// Packed form: the piece count, then per piece its mark as the step from the one before and what it is
// stored against, then its words against that piece's (missing bytes taken as 0), as replay_packing.cpp
// describes. The older form stores each piece against the same mark of the keyframe before only; the
// current one may store a piece against one shortly before it in the same body instead, so that a new
// lap's times are stored against the last lap's and a keyframe that stands whole keeps each bike's state
// against the bike's before it.
#include <cstdint>
#include <span>
#include <vector>

/// Which fields a keyframe body holds. Recordings saved before the lean layout keep their bodies as they
/// were written, and are read and checked in that layout.
enum class eKeyframeLayout : uint8_t
{
    Full,
    /// Without what the race works out again from the rest as it steps (the bike's drawn pose)
    Lean,
};
inline constexpr eKeyframeLayout kKeyframeLayout = eKeyframeLayout::Lean;

struct sPlainPiece
{
    uint32_t mMark = 0; ///< Marks rise through a body
    uint32_t mStart = 0;
    uint32_t mSize = 0;
};

struct sPlainBody
{
    std::vector<uint8_t> mBytes;
    std::vector<sPlainPiece> mPieces;

    void Clear()
    {
        mBytes.clear();
        mPieces.clear();
    }
};

/// Where each mark begins, as the fields were written: (mark, offset into the body) in writing order.
struct sPlainMark
{
    uint32_t mMark = 0;
    uint32_t mOffset = 0;
};

/// Cuts the body's bytes at its marks (bytes before the first mark belong to mark 0).
void CutPlainBody(std::span<const uint8_t> bytes, std::span<const sPlainMark> marks, sPlainBody& body);

enum class ePackedForm : uint8_t
{
    SameMarkOnly, ///< Recordings saved before the current form
    WithinBody,
};

/// Appends the packed form of body against reference (null: against nothing).
void PackBody(const sPlainBody& body, const sPlainBody* reference, std::vector<uint8_t>& out,
              ePackedForm form = ePackedForm::WithinBody);

/// Rebuilds a body from exactly the packed bytes; false when they are damaged or do not fit limit bytes.
bool UnpackBody(std::span<const uint8_t> packed, const sPlainBody* reference, uint32_t limit, sPlainBody& body,
                ePackedForm form = ePackedForm::WithinBody);
