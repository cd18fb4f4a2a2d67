#pragma once
// On-screen telemetry for tuning the bike: named panels of live values, each a title and lines of
// "name : value", placed on the screen (-1..1) and switched on one by one through the tweak tree. The
// panels lay out the text they show; whoever draws text on the screen draws those lines.
#include "core/string_base.h"

#include <cstdint>
#include <span>

namespace TweakVar
{
class TweakNode;
}

/// One line of a panel as it is drawn: text at a screen position, in a size and an opaque colour.
struct sTelemetryLine
{
    char mText[96] = {};
    float mX = 0.0f, mY = 0.0f;
    int32_t mSize = 14;
    uint8_t mRed = 255, mGreen = 255, mBlue = 0;
};

class cOnScreenTelemetryBase
{
public:
    cOnScreenTelemetryBase(const char* name, float x, float y, bool show);
    virtual ~cOnScreenTelemetryBase() = default;
    cOnScreenTelemetryBase(const cOnScreenTelemetryBase&) = delete;
    cOnScreenTelemetryBase& operator=(const cOnScreenTelemetryBase&) = delete;

    /// The title at (x, y) in size 16, then one line per enabled channel from y + 0.04, 0.02 apart, in
    /// size 14; all yellow. Answers the lines written, at most out's size.
    virtual int Draw(std::span<sTelemetryLine> out) const = 0;
    /// Removes every channel, and the tweak-tree node of each channel's name.
    virtual void Clear() = 0;

    float mX;
    float mY;
    bool mShow;
    Core::cFixedString<128> mTitle;
};

template <typename T>
class cOnScreenTelemetry;

template <>
class cOnScreenTelemetry<float> : public cOnScreenTelemetryBase
{
public:
    static constexpr int kCapacity = 512;

    /// Registers the panel's position and switch in the tweak tree and enters it in the panel list.
    cOnScreenTelemetry(const char* name, float x, float y, bool show);
    /// Leaves the panel list and the tweak tree.
    ~cOnScreenTelemetry() override;

    /// Inserts a channel at its place in byte order of names; a name already present, or a full list,
    /// leaves the panel unchanged.
    void AddChannel(const char* name, const float* value);
    int ChannelCount() const { return mCount; }

    int Draw(std::span<sTelemetryLine> out) const override;
    void Clear() override;

private:
    struct sChannel
    {
        const float* mValue = nullptr;
        Core::cFixedString<64> mName;
        bool mEnabled = true;
    };
    sChannel mChannels[kCapacity];
    int mCount = 0;
    const TweakVar::TweakNode* mNodes[3] = {}; ///< x, y and show
};

/// Every panel, in construction order.
std::span<cOnScreenTelemetryBase* const> OnScreenTelemetryPanels();
/// Clears every panel (when the bike that added the channels goes).
void ClearOnScreenTelemetry();

/// The bike's nine panels.
extern cOnScreenTelemetry<float> gTelemetryWheelSpin, gTelemetryBikeVelocity, gTelemetryAccel, gTelemetryBraking,
    gTelemetryWheelie, gTelemetryEffects, gTelemetryCapabilities, gTelemetryBikeEffects, gTelemetryDragForces;
