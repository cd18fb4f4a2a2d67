#include "launcher/launcher_state.h"

#include "launcher/launcher_texts.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gfx/gl/display_probe.h"

#include <algorithm>
#include <cmath>

sLauncherState gLauncher;
Platform::cInstanceLock gLaunchLock;

namespace
{

// Window sizes the game offers on every display that is large enough, beside the display's own modes.
constexpr struct
{
    int mWidth;
    int mHeight;
} kWindowSizes[] = {{800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1600, 900}, {1920, 1080}};

constexpr int kSampleCounts[] = {0, 2, 4, 8, 16};

eDisplayFormat FormatOf(const Platform::sDisplayMode& mode)
{
    if (mode.mColourBits >= 24)
        return mode.mAlphaBits ? eDisplayFormat::A8R8G8B8 : eDisplayFormat::X8R8G8B8;
    if (mode.mColourBits == 16)
        return eDisplayFormat::R5G6B5;
    return mode.mAlphaBits ? eDisplayFormat::A1R5G5B5 : eDisplayFormat::X1R5G5B5;
}

void AddMode(sAdapterInfo& adapter, int width, int height, int rate, eDisplayFormat format, const Platform::sGlCaps& gl)
{
    auto at = std::find_if(adapter.mResolutions.begin(), adapter.mResolutions.end(),
                           [&](const sResolution& r) { return r.mWidth == width && r.mHeight == height; });
    if (at == adapter.mResolutions.end())
    {
        sResolution resolution;
        resolution.mWidth = width;
        resolution.mHeight = height;
        at = adapter.mResolutions.insert(adapter.mResolutions.end(), resolution);
    }
    if (rate > 0 && std::find(at->mRefreshRates.begin(), at->mRefreshRates.end(), rate) == at->mRefreshRates.end())
        at->mRefreshRates.push_back(rate);
    for (const sDisplayFormatInfo& info : at->mFormats)
        if (info.mFormat == format)
            return;
    sDisplayFormatInfo info;
    info.mFormat = format;
    info.mDepthFormats = {eDepthFormat::D24S8, eDepthFormat::D24X8, eDepthFormat::D16};
    for (int samples : kSampleCounts)
        if (samples <= gl.mMaxSamples)
            info.mMultisamples.push_back(samples);
    at->mFormats.push_back(info);
}

sAdapterCaps CapsOf(const Platform::sGlCaps& gl)
{
    sAdapterCaps caps;
    caps.mHardwareTnl = caps.mVertexShaders = caps.mPixelShaders = caps.mPixelShader2 = true;
    caps.mHighEndPixelShader = caps.mTripleBuffer = caps.mLinearMip = caps.mAutoMipmap = true;
    caps.mNonPowerOfTwo = true;
    caps.mRetrace = gl.mSwapOnRetrace;
    caps.mImmediate = gl.mSwapImmediate;
    caps.mMaxTextureSize = gl.mMaxTextureSize;
    caps.mLargeTextures = gl.mMaxTextureSize >= 1024;
    caps.mAnisotropicMin = caps.mAnisotropicMag = gl.mMaxAnisotropy > 1.0f;
    caps.mSimultaneousTextures = std::min(gl.mTextureUnits, 4);
    return caps;
}

void SortAdapter(sAdapterInfo& adapter)
{
    std::sort(adapter.mResolutions.begin(), adapter.mResolutions.end(), [](const sResolution& a, const sResolution& b) {
        return a.mWidth != b.mWidth ? a.mWidth < b.mWidth : a.mHeight < b.mHeight;
    });
    for (sResolution& r : adapter.mResolutions)
    {
        std::sort(r.mRefreshRates.begin(), r.mRefreshRates.end());
        std::sort(r.mFormats.begin(), r.mFormats.end(),
                  [](const sDisplayFormatInfo& a, const sDisplayFormatInfo& b) { return a.mFormat < b.mFormat; });
    }
}

} // namespace

bool IsGraphicsAvailable()
{
    Platform::sGlCaps gl;
    return Platform::ProbeGl(0, gl);
}

bool EnumerateAdapters(Dialogs::cDialog* owner)
{
    if (owner)
        owner->SetWaitCursor(true);
    gLauncher.mAdapters.clear();
    const std::vector<Platform::sDisplayDesc> displays = Platform::ListDisplays();
    bool anyGraphics = false;
    for (size_t d = 0; d < displays.size(); ++d)
    {
        Platform::sGlCaps gl;
        if (!Platform::ProbeGl(int(d), gl))
            continue;
        anyGraphics = true;
        const Platform::sDisplayDesc& display = displays[d];
        sAdapterInfo adapter;
        adapter.mOrdinal = int(d);
        adapter.mName = (display.mName + " - " + gl.mRenderer).substr(0, 255);
        adapter.mCaps = CapsOf(gl);
        adapter.mScore = ScoreAdapter(adapter.mCaps, display.mDesktop.mWidth, gLauncher.mClockMHz);
        for (const Platform::sDisplayMode& mode : display.mModes)
            if (mode.mWidth >= 800 && mode.mHeight >= 600)
                AddMode(adapter, mode.mWidth, mode.mHeight, mode.mRefreshRate, FormatOf(mode), gl);
        const eDisplayFormat desktopFormat = FormatOf(display.mDesktop);
        for (const auto& size : kWindowSizes)
            if (size.mWidth <= display.mDesktop.mWidth && size.mHeight <= display.mDesktop.mHeight)
                AddMode(adapter, size.mWidth, size.mHeight, 0, desktopFormat, gl);
        // A display smaller than every size above still offers its own desktop.
        if (adapter.mResolutions.empty())
            AddMode(adapter, display.mDesktop.mWidth, display.mDesktop.mHeight, display.mDesktop.mRefreshRate,
                    desktopFormat, gl);
        SortAdapter(adapter);
        gLauncher.mAdapters.push_back(adapter);
    }
    if (owner)
        owner->SetWaitCursor(false);
    if (!anyGraphics)
    {
        Dialogs::ShowMessage(
            owner, "Korvan",
            Text(displays.empty() ? LauncherTextId::kErrorNoDisplay : LauncherTextId::kErrorNoGraphics));
        return false;
    }
    return true;
}

std::string HomeFile(const char* name)
{
    return gLauncher.mHome + "/" + name;
}
