#pragma once

namespace Platform
{

enum class eBoxIcon : unsigned char
{
    Error,
    Warning,
    Information,
};

/// Shows a box with an OK button and waits for it. Unattended, or with no display, the caption and the
/// text go to stderr instead. Texts are UTF-8.
void ShowMessageBox(const char* caption, const char* text, eBoxIcon icon);

/// Shows a box with Retry and Cancel; true for Retry. Unattended, or with no display, the texts go to
/// stderr and the answer is Cancel.
bool AskRetry(const char* caption, const char* text);

/// Shows a box with two answers; true for the first. Unattended, or with no display, the texts go to
/// stderr and the answer is the second.
bool AskChoice(const char* caption, const char* text, const char* first, const char* second);

} // namespace Platform
