#pragma once
// The clip that plays in the logo wipes: the logo swipe of the track's class, read whole when a wipe first
// shows and decoded into one texture as it runs; once no wipe is left on the screen the clip is closed again. A wipe's
// picture follows its race steps, not the clock, so that a wipe shows the same frames however fast the race is drawn;
// the cut it hides falls at the wipe's end, under the full clip, which then fades out over the new picture. Without the
// clip (a missing or damaged file) the wipes still run their length and draw nothing.

#include "frontend/loading/logo_wipe.h"

#include <memory>
#include <string>

class Texture;

inline constexpr double kWipeStepSeconds = 1.0 / 60.0; ///< A wipe counts race steps

class cWipeClip
{
public:
    cWipeClip();
    ~cWipeClip();
    cWipeClip(const cWipeClip&) = delete;
    cWipeClip& operator=(const cWipeClip&) = delete;

    /// Reads the clip; false, with the reason, when it cannot be played.
    bool Open(const std::string& path, std::string& reason);
    bool IsOpen() const;
    /// Seconds of the clip.
    double Length() const;
    /// The picture `seconds` into the clip, decoded when it is not the one shown; null when the clip is not
    /// open or the device keeps no texture.
    const Texture* PictureAt(double seconds);

private:
    struct sState;
    std::unique_ptr<sState> mState;
};

/// The wipe's opacity `seconds` into its clip when the wipe ends at `end` seconds: it fades in over `fade`
/// seconds ("overlays/logowipe/fade time" thirtieths) and out over as long after its end; a fade of 0 cuts.
float WipeAlpha(double seconds, double end, double fade);

/// Race load: names the clip of a championship circuit or of a street track, in the video folder. A missing
/// clip gives one line of report when a wipe first asks for it, and is not asked for again in that race.
void LoadWipeClip(bool championshipTrack);
void ReleaseWipeClip();
/// True while the race holds its clip open, from a wipe's first picture to the end of its fade.
bool WipeClipOpen();
/// The race's wipes after the race's picture: the whole screen's, then each view's in its viewport.
void DrawRaceWipes();
