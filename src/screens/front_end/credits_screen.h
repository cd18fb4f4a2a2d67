#pragma once
// The credits, rising from the bottom of the screen to their own music, and the page about the game.

/// Shows the credits; they end once the last line with words has gone, or on accept, back or start.
void ShowCredits();
/// Shows the poster page about the game.
void ShowAbout();

/// How a credit line is drawn, by its text: an empty text is a gap, "Role/Who" a heading over its line,
/// ".text" a small note, "Heading:" a section title in capitals, anything else a line (a final ";" shows as ":").
enum class eCreditLineKind
{
    Gap,
    Pair,
    Note,
    Section,
    Line,
};
eCreditLineKind CreditLineKind(const char* text);
