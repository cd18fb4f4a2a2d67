#pragma once
// The race's hand-over to the sound: its bikes, and one listener per race view at that view's camera.

class cRace;

/// Once per race update, after the steps.
void FeedRaceSound(const cRace& race);
