#pragma once
// The legend bar of button prompts along the bottom of the focused screen, rebuilt every frame. Every
// operation does nothing unless the stack is drawing a focused screen, so only that screen shows a legend.

#include <cstdint>

namespace ButtonGlyph
{
constexpr char kAccept = 'A';
constexpr char kBack = 'B';
constexpr char kView = 'X';
constexpr char kExtra = 'Y';
constexpr char kCopy = 'C';
constexpr char kPaste = 'V';
constexpr char kDelete = 'd';
constexpr char kNavigate = 'n';
constexpr char kUpDownLeftRight = 'U';
constexpr char kUpDown = 'u';
constexpr char kLeftRight = 'l';
} // namespace ButtonGlyph

namespace ButtonBar
{
inline constexpr int32_t kMaxEntries = 5;

/// Along the bottom of the title-safe area, moved right by xOffset.
void Begin(float xOffset);
void BeginAt(float barTop, float left, float right, float alpha);
/// Appended in the language's case rule; entries beyond kMaxEntries are dropped.
void Add(const char* text, char glyph, float maxTextWidth);
void Draw();
int32_t EntryCount();
/// The width the entries added so far take on each requested side.
void MeasureSides(bool left, float& leftWidth, bool right, float& rightWidth);
} // namespace ButtonBar
