#pragma once
// The hidden options: the debug switches that open every track, rider, championship, livery and challenge
// and give free credits, and a raise of the acting player's rating. No menu lists them.

void ShowHiddenOptions();
/// Item 0 of the hidden options: every switch goes to the opposite of its own state.
void ToggleEveryDebugCheat();
