#pragma once
// What the displays of the machine offer for the game's drawing, for a program that sets the game up
// before it runs. The system layer must have been started with video.

#include <string>
#include <vector>

namespace Platform
{

struct sDisplayMode
{
    int mWidth = 0;
    int mHeight = 0;
    int mRefreshRate = 0; ///< Hz; 0 when unknown
    int mColourBits = 0;  ///< 15, 16 or 24
    int mAlphaBits = 0;
};

struct sDisplayDesc
{
    std::string mName;
    sDisplayMode mDesktop;
    std::vector<sDisplayMode> mModes; ///< As the system lists them
};

std::vector<sDisplayDesc> ListDisplays();

/// What an OpenGL 3.3 core context made on a hidden window of the display can do.
struct sGlCaps
{
    std::string mRenderer;
    int mMaxSamples = 0;
    int mMaxTextureSize = 0;
    int mTextureUnits = 0;
    float mMaxAnisotropy = 1.0f; ///< 1 without the filtering extension
    bool mSwapOnRetrace = false; ///< Swap interval 1 accepted
    bool mSwapImmediate = false; ///< Swap interval 0 accepted
};

/// False when no such context can be made.
bool ProbeGl(int display, sGlCaps& caps);

} // namespace Platform
