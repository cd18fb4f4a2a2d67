#pragma once
// The sounds of menu navigation, played through the sound manager's front-end cues.

enum class eMenuSound
{
    Accept, ///< A choice was taken or a screen changed forward
    Back,
    Previous, ///< The selection moved up or left
    Next,     ///< The selection moved down or right
    Step,     ///< A number changed in its editor
    Refuse,
    BusyShown, ///< The busy indicator came up
    BusyHidden,
};

void PlayMenuSound(eMenuSound sound);
