#pragma once
// The start of the game: the start-up picture fades in, holds and fades out, and the bezier loading
// screen's logo follows; and the start-up load work.

/// The start-up state's draw.
void StartUpDraw();
/// Restarts the picture's fade (a new start-up).
void ResetStartUpPicture();
/// The picture's level, 0..255, after the frames drawn so far.
float StartUpPictureLevel();
/// One drawn frame of `frameTicks` 1/60 s: the picture's fade in, hold and fade out. True while the
/// picture still shows.
bool AdvanceStartUpPicture(float frameTicks);

/// The start-up load work: the game's data and texts, then the state "main/start_mode" asks for.
void PreAttractLoad();
