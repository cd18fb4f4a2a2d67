#pragma once

#include "launcher/graphics_settings.h"

#include <string>
#include <vector>

/// Back-buffer formats, in ascending order of the numbers that the settings file's bit counts stand for.
enum class eDisplayFormat : uint8_t
{
    A8R8G8B8,
    X8R8G8B8,
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
};

enum class eDepthFormat : uint8_t
{
    D24S8,
    D24X8,
    D16,
};

struct sFormatBits
{
    int mBits = 0;  ///< Colour or depth
    int mExtra = 0; ///< Alpha or stencil
};

sFormatBits FormatBits(eDisplayFormat format);
sFormatBits FormatBits(eDepthFormat format);

struct sDisplayFormatInfo
{
    eDisplayFormat mFormat = eDisplayFormat::X8R8G8B8;
    std::vector<eDepthFormat> mDepthFormats; ///< Ascending
    std::vector<int> mMultisamples;          ///< Ascending; 0 is none
};

struct sResolution
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<int> mRefreshRates;           ///< Hz, ascending, never 0
    std::vector<sDisplayFormatInfo> mFormats; ///< Ascending by format
};

struct sAdapterCaps
{
    bool mHardwareTnl = false;
    bool mVertexShaders = false;
    bool mPixelShaders = false;
    bool mPixelShader2 = false;
    bool mHighEndPixelShader = false;
    bool mRetrace = false;   ///< Presentation on the vertical retrace
    bool mImmediate = false; ///< Presentation without waiting
    bool mTripleBuffer = false;
    bool mLinearMip = false;
    bool mAutoMipmap = false;
    bool mLargeTextures = false;
    bool mAnisotropicMin = false;
    bool mAnisotropicMag = false;
    bool mNonPowerOfTwo = false;
    int mSimultaneousTextures = 0;
    int mMaxTextureSize = 0;
};

/// One display output that can draw the game, as the settings' adapter number names it.
struct sAdapterInfo
{
    int mOrdinal = 0;
    int mScore = 0; ///< 0..42
    std::string mName;
    std::vector<sResolution> mResolutions; ///< Ascending by width, then height
    sAdapterCaps mCaps;
};

/// The hardware score that drives the defaults.
int ScoreAdapter(const sAdapterCaps& caps, int desktopWidth, float clockMHz);

/// The record's adapter in the list; the first when its number names none (the number is then set to 0).
const sAdapterInfo& AdapterOf(sGraphicsSettings& settings, const sAdapterInfo* adapters, int count);

void SetDefaultGraphicsSettings(sGraphicsSettings& settings, const sAdapterInfo& adapter, float clockMHz);
void SetDefaultVideoMode(sGraphicsSettings& settings, const sAdapterInfo& adapter);
void SetDefaultDetailLevel(sGraphicsSettings& settings, const sAdapterInfo& adapter);
void SetDetailLevel(sGraphicsSettings& settings, const sAdapterInfo& adapter, int level);

/// The effective video entries from the requested ones.
void ValidateVideoMode(sGraphicsSettings& settings, const sAdapterInfo& adapter);
/// The effective detail flags from the requested ones; after ValidateVideoMode.
void ClampSettingsToCaps(sGraphicsSettings& settings, const sAdapterInfo& adapter);

/// The display format of the resolution whose bits are the record's effective colour and alpha bits, or
/// null.
const sDisplayFormatInfo* EffectiveFormat(const sGraphicsSettings& settings, const sAdapterInfo& adapter);
const sResolution* FindResolution(const sAdapterInfo& adapter, int width, int height);
