#include "game/render/track_post_process.h"

#include "render/postprocess/post_process_chain.h"

void WriteTrackPostFrame(const sTrackPostFrame& frame, cToneMapPass& toneMap, cBloomPass& bloom)
{
    toneMap.SetMidLuminance(frame.mMidLuminance);
    toneMap.SetWhiteLuminance(frame.mWhiteLuminance);
    toneMap.SetBlueShift(frame.mBlueShift);
    toneMap.SetExposureSpeed(frame.mExposureSpeed);
    toneMap.SetExposureScale(frame.mExposureScale);
    toneMap.SetMinLuminance(frame.mMinLuminance);
    toneMap.SetMaxLuminance(frame.mMaxLuminance);
    toneMap.SetLuminanceBlurPasses(uint32_t(frame.mLuminanceBlurPasses > 0 ? frame.mLuminanceBlurPasses : 0));
    const auto colour = [](const Vector3& v) { return Vector4(v, 1.0f); };
    bloom.SetExposureScale(frame.mBloomExposureScale);
    bloom.SetBlurPassCount(uint32_t(frame.mBloomBlurPasses > 0 ? frame.mBloomBlurPasses : 0));
    bloom.SetBlurAmount(0, frame.mBloomBlurAmount[0]);
    bloom.SetCurve(frame.mBloomCurve);
    bloom.SetThreshold(colour(frame.mBloomThreshold));
    bloom.SetThresholdAlpha(colour(frame.mBloomThresholdAlpha));
    bloom.SetScale(colour(frame.mBloomScale));
    bloom.SetScaleAlpha(colour(frame.mBloomScaleAlpha));
    if (frame.mBloomBlurPasses == 2)
        bloom.SetBlurAmount(1, frame.mBloomBlurAmount[1]);
}

void ApplyTrackPostProcessing(const cTrackConfig& config, float t)
{
    if (cPostProcessChain* chain = cPostProcessChain::Get())
        WriteTrackPostFrame(config.Blend(t), chain->ToneMap(), chain->Bloom());
}

void ApplyTrackPostProcessingAfterLoad(const cTrackConfig& config, float t)
{
    if (cPostProcessChain* chain = cPostProcessChain::Get())
    {
        const sTrackDepthOfField once = config.DepthOfField();
        chain->SetEnabled(once.mChainEnabled);
        cDepthOfFieldPass& dof = chain->DepthOfField();
        dof.mFocusDistance = once.mFocusDistance;
        dof.mFocusRange = once.mFocusRange;
        dof.SetBlurAmount(once.mBlurAmount);
        chain->SetDepthOfFieldWanted(once.mWanted);
        // A new race: the eye takes its first picture as it is.
        chain->ResetAdaptation();
    }
    ApplyTrackPostProcessing(config, t);
}
