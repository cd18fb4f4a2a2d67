#pragma once
// The track picker: the tracks of a class in a list, the weather choice of a championship track that
// can be raced in the rain, and the track's variant (normal or reversed). The caller reads the choice
// from the block when the picker reports a track id; back reports ScreenResult::kBack.

#include "screens/framework/screen_data.h"

#include <cstdint>

namespace TrackPickerFlags
{
constexpr int32_t kLockedMayBeChosen = 0x8;
} // namespace TrackPickerFlags

/// Which tracks the picker lists.
enum class eTrackList : int32_t
{
    Championship = 0,
    Street = 1,
    All = 2,
};

struct sTrackPickerData : tScreenData<sTrackPickerData>
{
    int32_t mSelection = -1; ///< In: the track id to preselect, -1 the first one; while shown: the row
    int32_t mWeather = 0;    ///< 0 dry, else the track's real weather
    int32_t mFlips = 0;      ///< 1 mirrored, 2 reversed
    int32_t mFlags = 0;      ///< TrackPickerFlags
    eTrackList mList = eTrackList::Championship;
    int32_t mTrack = 35; ///< Out: the track under the cursor
    float mScroll = 0.0f;
};

void ShowTrackPicker(const sTrackPickerData& data, ScreenCallback callback);
