#pragma once

#include "gen/launcher_text_ids.h"

#include <string>

/// Registers the launcher's English texts as table 0. "language" is left as the settings file has it: the
/// launcher has no other texts, and the game takes its language from that setting.
void SelectLanguage();

/// The text of a launcher text id (LauncherTextId::k...), UTF-8.
const char* Text(int32_t id);

/// The text with its "%1" replaced by the argument.
std::string TextWith(int32_t id, const std::string& argument);
