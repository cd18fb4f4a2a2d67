#pragma once
// The ".msg" file of a language, registered as a string table.
//
// File (little-endian): u32 count n, n u32 offsets measured from byte 4, then the NUL-terminated UTF-8
// texts. Text i is the text of entry i of the table.

#include <cstdint>

/// Loads "<language>.msg" from the strings archive of the game folder, else from the front end's
/// archive, and registers it as the table. A language without a file falls back to English; when no
/// file opens at all, the last open reports through the error callback. False when nothing registered.
bool LoadLanguageStrings(const char* languageName, int32_t table);
