#pragma once
// What a challenge draws over the race: the guide arrow over the next box in each view, and the medal
// targets with their icons, the one the player is on course for grown and the others shrunk.

class cTextureRequestList;

/// The arrows' pictures and the medal icons, with the challenge's manager.
void LoadChallengeHudTextures(cTextureRequestList& textures);
/// Over the race views and under the HUD; nothing without a challenge.
void DrawChallengeOverlay();
