#pragma once
// The soft translucent closed curves that turn slowly behind the menus: each a chain of four cubic Bezier
// segments drawn as a thick strip in a 640 x 480 space, its alpha pulsing, a brighter blob travelling along
// it, its points blown by a wind source and sprung back to rest, and its colour blended towards the theme's.

#include "core/maths/random.h"
#include "core/maths/vector3.h"

#include <array>
#include <cstdint>

struct sFunkyPoint
{
    Vector3 mRest, mCurrent, mVelocity;
};

class cFunkyLine
{
public:
    static constexpr int32_t kPoints = 13;
    static constexpr int32_t kSegments = (kPoints - 1) / 3;
    static constexpr int32_t kSamplesPerSegment = 16;
    static constexpr int32_t kStripSamples = kSegments * kSamplesPerSegment + 2; ///< The last segment closes the loop
    static constexpr int32_t kStripVertices = 2 * kStripSamples;

    /// The closed shape of half-width w and half-height h about the origin.
    void BuildShape(float w, float h);
    /// One tick: turns, smooths, places and builds the strip, moves the blob; then draws it.
    void Update();
    Vector3 Centroid() const;

    Vector3 mPosition;                            ///< The centre, 640 x 480 space
    Vector3 mPivot;                               ///< Turned about, model space
    float mSize = 1.0f;                           ///< Model units to screen units
    float mAngles[2] = {};                        ///< About the vertical, about the normal; radians
    float mSpeeds[2] = {};                        ///< Radians a second
    uint8_t mColour[4] = {255, 127, 0, 255};      ///< Red, green, blue, alpha
    float mFactors[4] = {1.0f, 1.0f, 1.0f, 1.0f}; ///< Multiply the colour's channels
    float mFade = 1.0f;                           ///< 0..1, multiplies the alpha
    float mBlobPhase = 0.0f;                      ///< 0..1 along the line
    bool mVisible = false;                        ///< Only a visible line shows the travelling blob
    std::array<sFunkyPoint, kPoints> mPoints{};

    /// The strip as last built: screen positions and alpha bytes.
    struct sStripVertex
    {
        float x, y;
        uint8_t alpha;
    };
    const std::array<sStripVertex, kStripVertices>& Strip() const { return mStrip; }
    void SetFade(float fade) { mFade = fade > 1.0f ? 1.0f : (fade < 0.0f ? 0.0f : fade); }

private:
    void Smooth();
    void BuildStrip();
    void Draw() const;

    std::array<sStripVertex, kStripVertices> mStrip{};
};

/// What a line under the frontend animator is doing: fading in, turning, pulsing.
struct sFunkyRotationChild
{
    cFunkyLine* mLine = nullptr;
    int32_t mState = 0;
    float mTime = 0.0f, mTotal = 0.0f, mDelay = 0.0f;
    float mTargets[2] = {};
    bool mPulse = false;
    float mPulseTime = 0.0f;
};

/// Blends each line's colour factors through the colours queued for its key; a longer backlog plays faster.
struct sFunkyColourEntity
{
    static constexpr int32_t kRing = 49;
    cFunkyLine* mLine = nullptr;
    int32_t mKey = 0;
    std::array<Vector3, kRing> mRing{};
    int32_t mRead = 0, mWrite = 0;
    float mProgress = 1.0f;
    float mSpeed = 1.0f;
    void Queue(const Vector3& colour);
    int32_t Queued() const { return (mWrite - mRead + kRing) % kRing; }
    void Update();
};

namespace FunkyColourState
{
constexpr int32_t kKv = 1;
constexpr int32_t kExtreme = 2;
constexpr int32_t kPlain = 3;
} // namespace FunkyColourState

/// The twelve lines behind the menus.
class cFunkyLineAnimatorFrontend
{
public:
    static constexpr int32_t kLines = 12;
    cFunkyLineAnimatorFrontend();
    /// FunkyColourState; the same state again queues nothing.
    void SetColourState(int32_t state);
    /// One tick and the drawing, in its own 640 x 480 space; the menu's 2D batch is started again after.
    void Update();

    const cFunkyLine& Line(int32_t i) const { return mLines[size_t(i)]; }
    const sFunkyColourEntity& Colours(int32_t i) const { return mColours[size_t(i)]; }
    const sFunkyRotationChild& Child(int32_t i) const { return mChildren[size_t(i)]; }

private:
    void EnterState(sFunkyRotationChild& child, int32_t state, float delay);
    void UpdateChild(sFunkyRotationChild& child);
    void Blow();
    void QueueColour(int32_t key, const Vector3& colour);

    std::array<cFunkyLine, kLines> mLines;
    std::array<sFunkyRotationChild, kLines> mChildren;
    std::array<sFunkyColourEntity, kLines> mColours;
    int32_t mColourState = 0;
    cRandom mRandom;
};
