#pragma once
// The main loop's frame: the white back buffer that HUD captions are drawn over, the current game state's
// draw, the present, and a screenshot of that picture when one was asked for.

/// Once per message-loop pass.
void DrawFrame();
