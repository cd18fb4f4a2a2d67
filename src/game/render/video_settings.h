#pragma once
// The display settings that the video set-up reads ("vmode/", "dx/retracesync", "dx/refresh_rate" and the
// post-processing and simple-shader switches of "GraphicsDetail/"), gathered into the video-mode record.

#include <cstdint>

struct sVideoModeRecord
{
    int mWidth = 1024;
    int mHeight = 768;
    int mRefreshRate = 0; ///< Hz; 0 for the display's own
    int mMultisamples = 0;
    bool mVerticalSync = false;
    bool mPostProcessing = true;
    bool mSimpleShaders = false;
    bool mWindowed = false;
    bool mWindowedGiven = false; ///< "vmode/windowed" was set by the command line or the settings file
};

sVideoModeRecord VideoModeRecord();
