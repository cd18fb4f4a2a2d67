#pragma once
// The damaged-file question and the not-saved notice of the data-file jobs, as message boxes: they are
// asked while the game loads or leaves a race, when no menu is there to show them.

/// Installs the message-box prompts into the data-file jobs.
void InstallSavePrompts();
