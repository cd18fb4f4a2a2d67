#pragma once
// Chat in a session's lobby: a typed key opens the chat line, Return sends it to every machine and adds
// it to the chat log, Escape drops it.

#include <cstdint>

inline constexpr int32_t kChatLineBytes = 54;

/// Appends a typed character (a code point) to a line of at most 54 bytes when the whole character fits;
/// false when it does not, or is not one that can be typed.
bool AppendChatCharacter(char (&line)[kChatLineBytes + 1], uint32_t code);
/// Removes the last whole character.
void RemoveLastChatCharacter(char (&line)[kChatLineBytes + 1]);

/// Opens the chat line when a printable key waits and chat is possible; true when it did.
bool OpenChatOnTyping();
bool IsChatOpen();
/// The line being typed, empty when none.
const char* ChatInputLine();
