#pragma once
// The damaged-file question and the not-saved notice of the data-file jobs as message boxes: they answer
// while no menu is there to show them (the settings and a profile the command line names are read at
// start-up, before the menus run).

namespace DataFiles
{
class IDataFilePrompts;
}

/// Installs the message-box prompts into the data-file jobs.
void InstallSavePrompts();
/// The message-box prompts, for the menus' own prompts to hand over to while no menu runs.
DataFiles::IDataFilePrompts& MessageBoxSavePrompts();
