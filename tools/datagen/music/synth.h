#pragma once
// Plays a tune into stereo samples. The loop is seamless: whatever still sounds at its end (a release, a
// drum's tail) is mixed into its start, so that playing it again and again never clicks.

#include "music/tune.h"

#include <vector>

struct sStereo
{
    std::vector<float> mLeft;
    std::vector<float> mRight;
    int mRate = 44100;
};

/// looped: tails wrap round to the start; otherwise the result grows to hold them.
sStereo RenderTune(const sTune& tune, int rate, bool looped);
