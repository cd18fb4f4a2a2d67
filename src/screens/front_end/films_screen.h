#pragma once
// The films: a list of every goal that opens a film, greyed until a playing player has reached it, and the
// full-screen player that shows the chosen one with its sound and fades out at its end or on accept. No
// menu opens the list.

void ShowFilmsScreen();
