#pragma once
// The race's hand-over to the sound: its bikes, and one listener per race view at that view's camera.

class cRace;
class IMovingAssetSound;

/// The moving assets' sound groups, through the race sounds; -1 and nothing heard without them.
IMovingAssetSound& RaceMovingAssetSound();

/// Once per race update, after the steps.
void FeedRaceSound(const cRace& race);
