#pragma once
// What lies behind every menu of the front end: a plain fill on layer 0, and the logo layer above it
// that holds layer 3 while the background is up.

/// Shows the background on its own layer (and with it the logo layer).
void ShowBackgroundScreen();
