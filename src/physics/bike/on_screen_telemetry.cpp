#include "physics/bike/on_screen_telemetry.h"

#include "core/debug_output.h"
#include "tweak/tweak_tree.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

constexpr int kMaxPanels = 128;
constexpr const char* kTreeFolder = "bike/on_screen_telemetry/";
constexpr const char* kNodeSuffixes[3] = {"_x_coord", "_y_coord", "_show"};

struct sPanelList
{
    cOnScreenTelemetryBase* mPanels[kMaxPanels] = {};
    int mCount = 0;
};

/// Built on first use, so that panels constructed before the entry point find it.
sPanelList& Panels()
{
    static sPanelList list;
    return list;
}

} // namespace

cOnScreenTelemetryBase::cOnScreenTelemetryBase(const char* name, float x, float y, bool show)
    : mX(x), mY(y), mShow(show), mTitle(name)
{
}

cOnScreenTelemetry<float>::cOnScreenTelemetry(const char* name, float x, float y, bool show)
    : cOnScreenTelemetryBase(name, x, y, show)
{
    const std::string base = std::string(kTreeFolder) + name;
    mNodes[0] = TweakVar::RegisterFloat(base + kNodeSuffixes[0], &mX, -1.0f, 1.0f);
    mNodes[1] = TweakVar::RegisterFloat(base + kNodeSuffixes[1], &mY, -1.0f, 1.0f);
    mNodes[2] = TweakVar::RegisterBool(base + kNodeSuffixes[2], &mShow);
    sPanelList& list = Panels();
    if (list.mCount >= kMaxPanels)
    {
        DebugPrintf("on-screen telemetry: no room for the panel \"%s\"\n", name);
        return;
    }
    list.mPanels[list.mCount++] = this;
}

cOnScreenTelemetry<float>::~cOnScreenTelemetry()
{
    sPanelList& list = Panels();
    int kept = 0;
    for (int i = 0; i < list.mCount; ++i)
        if (list.mPanels[i] != this)
            list.mPanels[kept++] = list.mPanels[i];
    list.mCount = kept;
    const std::string base = std::string(kTreeFolder) + mTitle.Text();
    for (int i = 0; i < 3; ++i)
        TweakVar::UnregisterIfLeaf(base + kNodeSuffixes[i], mNodes[i]);
}

void cOnScreenTelemetry<float>::AddChannel(const char* name, const float* value)
{
    int at = 0;
    while (at < mCount && std::strcmp(mChannels[at].mName.Text(), name) < 0)
        ++at;
    if (at < mCount && std::strcmp(mChannels[at].mName.Text(), name) == 0)
        return;
    if (mCount >= kCapacity)
        return;
    for (int i = mCount; i > at; --i)
        mChannels[i] = mChannels[i - 1];
    mChannels[at].mValue = value;
    mChannels[at].mName = name;
    mChannels[at].mEnabled = true;
    ++mCount;
}

int cOnScreenTelemetry<float>::Draw(std::span<sTelemetryLine> out) const
{
    if (out.empty())
        return 0;
    int n = 0;
    sTelemetryLine& title = out[n++];
    title = sTelemetryLine{};
    std::snprintf(title.mText, sizeof title.mText, "%s", mTitle.Text());
    title.mX = mX;
    title.mY = mY;
    title.mSize = 16;
    float y = mY + 0.04f;
    for (int i = 0; i < mCount && n < static_cast<int>(out.size()); ++i)
    {
        const sChannel& c = mChannels[i];
        if (!c.mEnabled)
            continue;
        sTelemetryLine& line = out[n++];
        line = sTelemetryLine{};
        std::snprintf(line.mText, sizeof line.mText, "%s : %f", c.mName.Text(),
                      c.mValue != nullptr ? static_cast<double>(*c.mValue) : 0.0);
        line.mX = mX;
        line.mY = y;
        y += 0.02f;
    }
    return n;
}

void cOnScreenTelemetry<float>::Clear()
{
    for (int i = 0; i < mCount; ++i)
    {
        const std::string path = std::string(kTreeFolder) + mChannels[i].mName.Text() + "/";
        if (TweakVar::FindNode(path) != nullptr)
            TweakVar::Unregister(path);
        mChannels[i] = sChannel{};
    }
    mCount = 0;
}

std::span<cOnScreenTelemetryBase* const> OnScreenTelemetryPanels()
{
    const sPanelList& list = Panels();
    return {list.mPanels, static_cast<size_t>(list.mCount)};
}

void ClearOnScreenTelemetry()
{
    for (cOnScreenTelemetryBase* panel : OnScreenTelemetryPanels())
        panel->Clear();
}

cOnScreenTelemetry<float> gTelemetryWheelSpin("WheelSpin", 0.678f, 0.491f, false);
cOnScreenTelemetry<float> gTelemetryBikeVelocity("Bike Velocity", -0.095f, 0.0289f, false);
cOnScreenTelemetry<float> gTelemetryAccel("Accel", 0.678f, 0.163f, false);
cOnScreenTelemetry<float> gTelemetryBraking("Braking", 0.678f, 0.317f, false);
cOnScreenTelemetry<float> gTelemetryWheelie("Wheelie telem", -0.095f, 0.286f, false);
cOnScreenTelemetry<float> gTelemetryEffects("Effects telem", -0.095f, 0.286f, false);
cOnScreenTelemetry<float> gTelemetryCapabilities("Bike Capabilities", -0.095f, 0.481f, true);
cOnScreenTelemetry<float> gTelemetryBikeEffects("Bike Effects", -0.095f, 0.0289f, false);
cOnScreenTelemetry<float> gTelemetryDragForces("Drag forces", -0.095f, 0.481f, false);
