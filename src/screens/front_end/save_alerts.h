#pragma once
// The data-file jobs' damaged-file question and not-saved notice as the menus' alerts. While the menus run,
// the question is an alert whose answer completes the job that asked it; before they run it stays a message
// box. A notice given while the menus are busy with another alert, or while a race runs, is owed and comes
// before the other notices the menus owe the players.
#include "screens/framework/screen.h"

/// Installs the menus' prompts into the data-file jobs (again and again: once is enough).
void InstallMenuSavePrompts();
/// Shows the not-saved notice still owed, with seen for its answer; false when none is owed.
bool ShowOwedSaveNotice(ScreenCallback seen);
/// Forgets an owed notice and a question left unanswered (a test's fresh start).
void ResetMenuSavePrompts();
