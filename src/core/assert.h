#pragma once

// Assertions. KV_ASSERT is checked in debug builds only; a failure is reported through the log sink and ends the
// process.

#include <cstdint>

/// Asks a yes/no question (caption, text); true for yes. The platform installs the message box; without one
/// the question is written to the debug sink and answered no.
using QuestionBoxFn = bool (*)(const char* caption, const char* text);
QuestionBoxFn SetQuestionBoxHook(QuestionBoxFn hook); ///< Returns the previous hook

/// Called by AssertFailed after the report and before the process ends.
using AssertHookFn = void (*)();
AssertHookFn SetAssertHook(AssertHookFn hook); ///< Returns the previous hook

/// Asks "Do you want to break?" about a failed assertion (caption "ASSERT"); true when the answer is yes.
bool AssertDialog(const char* file, int32_t line, const char* message);
/// Reports the failed expression and where, calls the assertion hook and aborts.
[[noreturn]] void AssertFailed(const char* expression, const char* file, int32_t line);

#if defined(KORVAN_DEBUG)
#define KV_ASSERT(expression) ((expression) ? (void)0 : AssertFailed(#expression, __FILE__, __LINE__))
#else
// Not evaluated, but still compiled, so that names used only in assertions count as used.
#define KV_ASSERT(expression) ((void)sizeof((expression) ? 1 : 0))
#endif
