#pragma once
// The saved replays, newest first, eight at a time: paged by moving past the first or last row, deleted
// with Y, chosen to be watched with accept. The page shown last is kept for the process, so the list
// reopens where it was, also after a replay has been watched.

#include "screens/framework/screen_data.h"

#include <cstdint>

/// Shows the list at a row; the callback receives the chosen row or ScreenResult::kBack.
void ShowReplayList(int32_t selection, ScreenCallback callback);
/// The name of a listed row's replay; null outside the page.
const char* ReplayListName(int32_t row);
/// Lists the page again from its reference (the replay list refresh runs it).
void RefreshReplayList();
