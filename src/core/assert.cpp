#include "core/assert.h"

#include <atomic>
#include <cstdlib>

#include "core/debug_output.h"
#include "core/format.h"
#include "core/log_sink.h"
#include "core/string_base.h"

namespace
{
std::atomic<QuestionBoxFn> gQuestionBox{nullptr};
std::atomic<AssertHookFn> gAssertHook{nullptr};
} // namespace

QuestionBoxFn SetQuestionBoxHook(QuestionBoxFn hook)
{
    return gQuestionBox.exchange(hook);
}

AssertHookFn SetAssertHook(AssertHookFn hook)
{
    return gAssertHook.exchange(hook);
}

bool AssertDialog(const char* file, int32_t line, const char* message)
{
    Core::cFixedString<512> text;
    if (message && *message)
        text.Format("ASSERT in `%s' at line %d:\n\n%s\n\nDo you want to break?", file, line, message);
    else
        text.Format("ASSERT in `%s' at line %d\n\nDo you want to break?", file, line);
    if (const QuestionBoxFn box = gQuestionBox.load())
        return box("ASSERT", text.CStr());
    DebugOutput(nullptr, text.CStr());
    DebugOutput(nullptr, "\n");
    return false;
}

void AssertFailed(const char* expression, const char* file, int32_t line)
{
    char text[1024];
    StrFormat2(text, "Assert failed:\n  %s\n", expression);
    LogSink(text);
    StrFormat2(text, "  at %s line %d\n", file, line);
    LogSink(text);
    if (const AssertHookFn hook = gAssertHook.load())
        hook();
    std::abort();
}
