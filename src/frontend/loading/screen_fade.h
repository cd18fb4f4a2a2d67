#pragma once
// The white flash laid over every presented frame: it rises to opaque or falls to clear by 0.05 a frame.

void StartScreenFadeOut();
void StartScreenFadeIn();
float GetScreenFade();
/// One presented frame's move in the fade's direction, kept to 0..1.
void StepScreenFade();
/// The white quad over the whole screen; nothing below 0.01.
void DrawScreenFade();
/// The device layer's call after each frame's drawing: step, then draw.
void StepAndDrawScreenFade();
