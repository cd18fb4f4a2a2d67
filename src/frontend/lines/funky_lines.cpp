#include "frontend/lines/funky_lines.h"

#include "frontend/draw/colour.h"
#include "frontend/draw/theme.h"
#include "frontend/draw/ui_batch.h"

#include "render/legacy/legacy_transforms.h"
#include "render/legacy/primitive_batch.h"
#include "tweak/colour_tweak_variable.h"
#include "tweak/enum_tweak_variable.h"
#include "tweak/tweak.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr float kTick = 1.0f / 60.0f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

struct sFunkyTweaks
{
    FloatTweakVariable mThickness{1.0f, "FunkyLine/01: Line Thickness", 0.0f, 20.0f};
    BoolTweakVariable mRegenerate{false, "FunkyLine/03: Regenerate Vertex List"};
    FloatTweakVariable mAlpha{0.0f, "FunkyLine/05: Alpha", 0.0f, 255.0f};
    FloatTweakVariable mBlobSpeed{0.0047f, "FunkyLine/Blob/01: Speed", 0.0f, 0.1f};
    FloatTweakVariable mBlobAlpha{40.0f, "FunkyLine/Blob/02: Blob Alpha Increase", 0.0f, 255.0f};
    FloatTweakVariable mBlobDistance{1.0f, "FunkyLine/Blob/03: Distance", 0.0f, 1.0f};
    FloatTweakVariable mBlowerX{0.0f, "FunkyLine/Blower/01: Position X", 0.0f, 500.0f};
    FloatTweakVariable mBlowerY{200.0f, "FunkyLine/Blower/02: Position Y", 0.0f, 500.0f};
    FloatTweakVariable mBlowerDirX{116.4f, "FunkyLine/Blower/03: Direction X", 0.0f, 500.0f};
    FloatTweakVariable mBlowerDirY{34.0f, "FunkyLine/Blower/04: Direction Y", 0.0f, 500.0f};
    FloatTweakVariable mStrength{6.0f, "FunkyLine/Blower/05: Strength", 0.0f, 12.0f};
    FloatTweakVariable mBlowerWidth{83.0f, "FunkyLine/Blower/06: Width", 0.0f, 300.0f};
    FloatTweakVariable mBounce{0.98156f, "FunkyLine/Blower/07: Spring Bouncieness", 0.96f, 0.99999f};
    FloatTweakVariable mStiffness{0.821f, "FunkyLine/Blower/08: Spring Stiffness", 0.001f, 10.0f};
    FloatTweakVariable mChange{1.0f, "FunkyLine/Colournator/01: State Change Duration", 0.0f, 5.0f};
    FloatTweakVariable mChangeVariance{0.5f, "FunkyLine/Colournator/02: State Change Duration Varience", 0.0f, 1.0f};
    FloatTweakVariable mMinAlpha{11.0f, "FunkyLine/FRONTEND Min Alpha", 0.0f, 255.0f};
    FloatTweakVariable mMaxAlpha{70.0f, "FunkyLine/FRONTEND Max Alpha", 0.0f, 255.0f};
    FloatTweakVariable mAlphaSpeed{0.275f, "FunkyLine/FRONTEND Alpha Speed", 0.0f, 2.0f};
};
sFunkyTweaks gFunky;

constexpr uint8_t kLineColours[3][4] = {{246, 143, 30, 80}, {238, 32, 154, 80}, {133, 216, 247, 80}};
constexpr float kScreenWidth = 640.0f, kScreenHeight = 480.0f;

Vector3 Bezier(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t, Vector3& tangent)
{
    const float u = 1.0f - t;
    tangent = (b - a) * (3 * u * u) + (c - b) * (6 * u * t) + (d - c) * (3 * t * t);
    return a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
}

float Length(const Vector3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vector3 FromColour(const Colour& c)
{
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
}
} // namespace

void cFunkyLine::BuildShape(float w, float h)
{
    const float shape[kPoints][2] = {{-w, 0},      {-w, h / 2},  {-w / 2, h}, {0, h},      {w / 2, h},
                                     {w, h / 2},   {w, 0},       {w, -h / 2}, {w / 2, -h}, {0, -h},
                                     {-w / 2, -h}, {-w, -h / 2}, {-w, 0}};
    for (int32_t i = 0; i < kPoints; ++i)
        mPoints[size_t(i)] = {{shape[i][0], shape[i][1], 0.0f}, {shape[i][0], shape[i][1], 0.0f}, {}};
}

Vector3 cFunkyLine::Centroid() const
{
    Vector3 sum;
    for (const sFunkyPoint& p : mPoints)
        sum = sum + p.mCurrent;
    return sum * (1.0f / float(kPoints));
}

void cFunkyLine::Smooth()
{
    // Each joint's outgoing handle is lined up with its incoming one, keeping its own length, so that the
    // curve turns smoothly through every joint, the closing one included.
    for (int32_t joint = 3; joint < kPoints; joint += 3)
    {
        const Vector3 centre = mPoints[size_t(joint)].mCurrent;
        const Vector3 incoming = mPoints[size_t(joint - 1)].mCurrent;
        const int32_t out = joint + 1 < kPoints ? joint + 1 : 1;
        Vector3& outgoing = mPoints[size_t(out)].mCurrent;
        const Vector3 along = centre - incoming;
        const float length = Length(along), keep = Length(outgoing - centre);
        if (length > 0.0f)
            outgoing = centre + along * (keep / length);
    }
}

void cFunkyLine::BuildStrip()
{
    const float c0 = std::cos(mAngles[0]), s0 = std::sin(mAngles[0]);
    const float c1 = std::cos(mAngles[1]), s1 = std::sin(mAngles[1]);
    auto place = [&](const Vector3& p) {
        // About the normal, then about the vertical; the depth is dropped.
        const Vector3 q = (p - mPivot) * mSize;
        const float x = q.x * c1 - q.y * s1, y = q.x * s1 + q.y * c1;
        return Vector3{x * c0 + q.z * s0 + mPosition.x, y + mPosition.y, 0.0f};
    };
    std::array<Vector3, kPoints> placed;
    for (int32_t i = 0; i < kPoints; ++i)
        placed[size_t(i)] = place(mPoints[size_t(i)].mCurrent);
    const float thickness = gFunky.mThickness.Value();
    int32_t n = 0;
    for (int32_t segment = 0; segment < kSegments; ++segment)
    {
        const int32_t samples = segment + 1 < kSegments ? kSamplesPerSegment : kSamplesPerSegment + 2;
        const Vector3* p = &placed[size_t(segment * 3)];
        for (int32_t k = 0; k < samples; ++k)
        {
            // Past the end of the last segment the loop closes over the start of the first.
            const float t = float(k) / float(kSamplesPerSegment);
            Vector3 tangent;
            const Vector3 at = t <= 1.0f ? Bezier(p[0], p[1], p[2], p[3], t, tangent)
                                         : Bezier(placed[0], placed[1], placed[2], placed[3], t - 1.0f, tangent);
            const float length = Length(tangent);
            const Vector3 normal = length > 0.0f ? Vector3{-tangent.y / length, tangent.x / length, 0.0f} : Vector3{};
            mStrip[size_t(n++)] = {at.x + normal.x * thickness, at.y + normal.y * thickness, 0};
            mStrip[size_t(n++)] = {at.x - normal.x * thickness, at.y - normal.y * thickness, 0};
        }
    }
    // The alpha: the line's own, raised just behind the travelling blob, then faded.
    const float base = float(mColour[3]) * mFactors[3];
    const float reach = gFunky.mBlobDistance.Value();
    for (int32_t i = 0; i < kStripVertices; ++i)
    {
        const float along = float(i / 2) / float(kStripSamples);
        float behind = mBlobPhase - along;
        if (behind < 0.0f)
            behind += 1.0f;
        float alpha = base;
        if (mVisible && reach > 0.0f && behind < reach)
            alpha += gFunky.mBlobAlpha.Value() * (1.0f - behind / reach);
        mStrip[size_t(i)].alpha = uint8_t(std::clamp(std::min(alpha, 255.0f) * mFade, 0.0f, 255.0f));
    }
}

void cFunkyLine::Draw() const
{
    if (!UIBatch::EnterUntextured())
        return;
    const uint8_t r = uint8_t(std::clamp(float(mColour[0]) * mFactors[0], 0.0f, 255.0f));
    const uint8_t g = uint8_t(std::clamp(float(mColour[1]) * mFactors[1], 0.0f, 255.0f));
    const uint8_t b = uint8_t(std::clamp(float(mColour[2]) * mFactors[2], 0.0f, 255.0f));
    sUIVertex v[kStripVertices];
    for (int32_t i = 0; i < kStripVertices; ++i)
        v[i].Set(mStrip[size_t(i)].x, mStrip[size_t(i)].y, UIBatch::Get().depth, r, g, b, mStrip[size_t(i)].alpha);
    for (int32_t i = 0; i + 2 < kStripVertices; ++i)
        PrimDrawTriangle(&v[i], &v[i + 1], &v[i + 2]);
}

void cFunkyLine::Update()
{
    for (int32_t i = 0; i < 2; ++i)
    {
        mAngles[i] += mSpeeds[i] * kTick;
        if (mAngles[i] > kTwoPi)
            mAngles[i] -= kTwoPi;
    }
    if (gFunky.mRegenerate.Value())
        BuildShape(100.0f, 50.0f);
    Smooth();
    mBlobPhase += gFunky.mBlobSpeed.Value();
    if (mBlobPhase > 1.0f)
        mBlobPhase = 0.0f;
    BuildStrip();
    Draw();
}

void sFunkyColourEntity::Queue(const Vector3& colour)
{
    // A full ring keeps what it has rather than overwrite the colour being blended from.
    const int32_t next = (mWrite + 1) % kRing;
    if (next == mRead)
        return;
    if (mRead == mWrite)
        mProgress = 0.0f;
    mRing[size_t(mWrite)] = colour;
    mWrite = next;
}

void sFunkyColourEntity::Update()
{
    if (mRead == mWrite || !mLine)
        return;
    const float duration = gFunky.mChange.Value() / (float(Queued()) * gFunky.mChangeVariance.Value() + 1.0f) /
                           (mSpeed > 0.0f ? mSpeed : 1.0f);
    mProgress = duration > 0.0f ? mProgress + kTick / duration : 1.0f;
    mProgress = std::min(mProgress, 1.0f);
    const float e = std::sin(mProgress * std::numbers::pi_v<float> / 2.0f);
    const Vector3& from = mRing[size_t((mRead + kRing - 1) % kRing)];
    const Vector3& to = mRing[size_t(mRead)];
    const Vector3 blend = from * (1.0f - e) + to * e;
    mLine->mFactors[0] = blend.x, mLine->mFactors[1] = blend.y, mLine->mFactors[2] = blend.z;
    if (mProgress >= 1.0f)
    {
        mRead = (mRead + 1) % kRing;
        if (mRead != mWrite)
            mProgress = 0.0f;
    }
}

cFunkyLineAnimatorFrontend::cFunkyLineAnimatorFrontend()
{
    for (int32_t i = 0; i < kLines; ++i)
    {
        cFunkyLine& line = mLines[size_t(i)];
        line.BuildShape(100.0f, 100.0f);
        const int32_t pick = i < 3 ? i : int32_t(mRandom.NextInt() % 3);
        std::copy(std::begin(kLineColours[pick]), std::end(kLineColours[pick]), line.mColour);
    }
    Vector3 pivot;
    for (const cFunkyLine& line : mLines)
        pivot = pivot + line.Centroid();
    for (int32_t i = 0; i < kLines; ++i)
    {
        cFunkyLine& line = mLines[size_t(i)];
        line.mPivot = pivot;
        line.mSize = 4.2f;
        line.mAngles[0] = std::numbers::pi_v<float> / 4.0f;
        line.mPosition = {600.0f, 400.0f, 0.0f};
        mChildren[size_t(i)].mLine = &line;
        sFunkyColourEntity& colours = mColours[size_t(i)];
        colours.mLine = &line;
        colours.mKey = i / 4;
        // The ring starts on white: the factor the line is blended from.
        colours.mRing[size_t(sFunkyColourEntity::kRing - 1)] = {1.0f, 1.0f, 1.0f};
    }
    // Pulsing, each line half a beat apart from its neighbour.
    for (int32_t i = 0; i < kLines; ++i)
        EnterState(mChildren[size_t(i)], 7, kTwoPi / float(kLines) * float(i));
}

void cFunkyLineAnimatorFrontend::EnterState(sFunkyRotationChild& child, int32_t state, float delay)
{
    child.mState = state, child.mDelay = delay, child.mTime = 0.0f;
    cFunkyLine& line = *child.mLine;
    switch (state)
    {
    case 1: child.mPulse = true; break;
    case 2: line.SetFade(0.0f); break;
    case 5: child.mTargets[0] = mRandom.NextSigned(0.005f), child.mTargets[1] = mRandom.NextSigned(0.005f); break;
    case 7:
        child.mPulseTime = delay;
        child.mPulse = true;
        EnterState(child, 9, 0.0f);
        break;
    case 9:
        line.mSpeeds[0] = mRandom.NextSigned(0.005f), line.mSpeeds[1] = mRandom.NextSigned(0.005f);
        EnterState(child, 8, 0.0f);
        break;
    default: break;
    }
}

void cFunkyLineAnimatorFrontend::UpdateChild(sFunkyRotationChild& child)
{
    child.mTime += kTick, child.mTotal += kTick;
    if (child.mTime < child.mDelay)
        return;
    cFunkyLine& line = *child.mLine;
    if (child.mPulse)
    {
        child.mPulseTime += kTick;
        const float low = gFunky.mMinAlpha.Value(), high = gFunky.mMaxAlpha.Value();
        const float wave = std::cos(child.mPulseTime * kTwoPi * gFunky.mAlphaSpeed.Value()) + 1.0f;
        line.mColour[3] = uint8_t(std::clamp(wave * (high - low) * 0.5f + low, 0.0f, 255.0f));
    }
    const float d = child.mTime - child.mDelay;
    constexpr float kSteadyTurn = 0.0052359877f;
    switch (child.mState)
    {
    case 1:
        line.mSpeeds[0] = line.mSpeeds[1] = kSteadyTurn;
        if (child.mTotal >= 9.0f)
            EnterState(child, 3, 0.0f);
        break;
    case 2:
        line.SetFade(d);
        if (d >= 1.0f)
            EnterState(child, 1, 0.0f);
        break;
    case 3:
        line.SetFade(1.0f - std::min(d, 1.0f));
        if (d >= 1.0f)
            EnterState(child, 0, 0.0f);
        break;
    case 4: {
        const float f = std::min(d, 5.0f) * 0.2f;
        for (int32_t i = 0; i < 2; ++i)
            line.mSpeeds[i] = kSteadyTurn + (child.mTargets[i] - kSteadyTurn) * f;
        if (d >= 5.0f)
            EnterState(child, 6, 0.0f);
        break;
    }
    case 8:
        line.SetFade(d);
        if (d >= 1.0f)
            EnterState(child, 5, 0.0f);
        break;
    default: break;
    }
}

void cFunkyLineAnimatorFrontend::QueueColour(int32_t key, const Vector3& colour)
{
    for (sFunkyColourEntity& entity : mColours)
        if (entity.mKey == key)
            entity.Queue(colour);
}

void cFunkyLineAnimatorFrontend::SetColourState(int32_t state)
{
    if (state == mColourState)
        return;
    mColourState = state;
    // The championship look: its colour on the first group, white and black on the others; the street look:
    // the orange accent, the street highlight and white.
    if (state == FunkyColourState::kKv)
    {
        QueueColour(0, FromColour(KvHighlightColour()));
        QueueColour(1, {1.0f, 1.0f, 1.0f});
        QueueColour(2, {0.0f, 0.0f, 0.0f});
    }
    else if (state == FunkyColourState::kExtreme)
    {
        QueueColour(0, {1.0f, 0.478f, 0.102f});
        QueueColour(1, FromColour(ExtremeHighlightColour()));
        QueueColour(2, {1.0f, 1.0f, 1.0f});
    }
}

void cFunkyLineAnimatorFrontend::Blow()
{
    const Vector3 blower{gFunky.mBlowerX.Value(), gFunky.mBlowerY.Value(), 0.0f};
    Vector3 direction{gFunky.mBlowerDirX.Value(), gFunky.mBlowerDirY.Value(), 0.0f};
    const float length = Length(direction);
    direction = length > 0.0f ? direction * (1.0f / length) : Vector3{};
    const float halfWidth = gFunky.mBlowerWidth.Value() / 2.0f;
    for (int32_t l = 0; l < kLines; ++l)
    {
        if (mChildren[size_t(l)].mState == 3)
            continue;
        for (int32_t i = 0; i < cFunkyLine::kPoints; ++i)
        {
            sFunkyPoint& p = mLines[size_t(l)].mPoints[size_t(i)];
            const Vector3 displaced = p.mCurrent - p.mRest;
            const float g = Length(displaced);
            if (g > 0.0f)
                p.mVelocity = p.mVelocity - displaced * (gFunky.mStiffness.Value() / 600.0f);
            p.mVelocity = p.mVelocity * gFunky.mBounce.Value();
            if (i % 3 != 1)
            {
                const Vector3 from = p.mCurrent - blower;
                const float across = from.x * -direction.y + from.y * direction.x;
                if (std::abs(across) <= halfWidth)
                    p.mVelocity = p.mVelocity + direction * (gFunky.mStrength.Value() * kTick);
            }
            p.mCurrent = p.mCurrent + p.mVelocity * kTick;
        }
    }
}

void cFunkyLineAnimatorFrontend::Update()
{
    for (sFunkyColourEntity& entity : mColours)
        entity.Update();
    for (sFunkyRotationChild& child : mChildren)
        UpdateChild(child);
    UIBatch::End();
    SetOrthoProjection(0.0f, kScreenWidth, 0.0f, kScreenHeight, -1.0f, 1.0f, true);
    for (cFunkyLine& line : mLines)
        line.Update();
    Blow();
    UIBatch::Begin2D();
}
