#pragma once
// How a keyframe body is kept in the buffer. The body as the fields are written ("plain") is cut into
// marked pieces: the race's values, each bike's state and its growing lists, the controls, each trackside
// object. Each piece is stored as its difference from the piece of the same mark in the keyframe before,
// which mostly repeats it, so that only the changed words take room. The first keyframe of a recording
// is stored against nothing.
//
// Packed form: the piece count, then per piece its mark as the step from the one before and whether it
// has the earlier piece's size (the size follows when not), then its words against the earlier piece's
// (missing bytes taken as 0), as replay_packing.cpp describes.
#include <cstdint>
#include <span>
#include <vector>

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

/// Appends the packed form of body against reference (null: against nothing).
void PackBody(const sPlainBody& body, const sPlainBody* reference, std::vector<uint8_t>& out);

/// Rebuilds a body from exactly the packed bytes; false when they are damaged or do not fit limit bytes.
bool UnpackBody(std::span<const uint8_t> packed, const sPlainBody* reference, uint32_t limit, sPlainBody& body);
