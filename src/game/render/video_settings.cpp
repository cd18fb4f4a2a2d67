#include "game/render/video_settings.h"

#include "tweak/enum_tweak_variable.h"
#include "tweak/numeric_tweak_variable.h"

namespace
{
// Remembers whether a value was ever read, so that a start can keep its own mode when none was given.
class cGivenBoolTweakVariable : public BoolTweakVariable
{
public:
    using BoolTweakVariable::BoolTweakVariable;
    void Parse(float weight, const char* low, const char* high) override
    {
        BoolTweakVariable::Parse(weight, low, high);
        mGiven = true;
    }
    bool mGiven = false;
};

struct sVideoSettings
{
    TypedTweakVariable<int> mWidth{1024, "vmode/width", 32, 4096};
    TypedTweakVariable<int> mHeight{768, "vmode/height", 32, 4096};
    TypedTweakVariable<int> mMultisamples{0, "vmode/multisamples", 0, 16};
    cGivenBoolTweakVariable mWindowed{false, "vmode/windowed"};
    TypedTweakVariable<int> mRefreshRate{0, "dx/refresh_rate", 0, 256};
    BoolTweakVariable mRetraceSync{false, "dx/retracesync"};
    TypedTweakVariable<int> mPostProcessing{1, "GraphicsDetail/PostProcessing", 0, 1};
    TypedTweakVariable<int> mSimpleShaders{0, "GraphicsDetail/SimpleShaders", 0, 1};
};
sVideoSettings gVideo;
} // namespace

sVideoModeRecord VideoModeRecord()
{
    sVideoModeRecord record;
    record.mWidth = gVideo.mWidth;
    record.mHeight = gVideo.mHeight;
    record.mRefreshRate = gVideo.mRefreshRate;
    record.mMultisamples = gVideo.mMultisamples;
    record.mVerticalSync = gVideo.mRetraceSync.Value();
    record.mPostProcessing = gVideo.mPostProcessing == 1;
    record.mSimpleShaders = gVideo.mSimpleShaders == 1;
    record.mWindowed = gVideo.mWindowed.Value();
    record.mWindowedGiven = gVideo.mWindowed.mGiven;
    return record;
}
