#include "screens/front_end/save_alerts.h"

#include "data/save_prompts.h"
#include "screens/framework/alert_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "storage/data_files/data_file.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "core/language_table.h"
#include "gen/text_ids.h"

#include <string>

namespace
{

const char* Text(int32_t id)
{
    const char* text = LanguageTable::GetString(id);
    return text ? text : "";
}

bool MenusRun()
{
    return CurrentScreenContext() == ScreenContext::kFrontEnd && SharedAlertScreen();
}

// The one job that waits for its question: the jobs refuse another while it waits.
void (*gAnswer)(int32_t) = nullptr;
std::string gOwedNotice;
bool gNoticeOwed = false;

void DamagedFileAnswered(sScreenData&, int32_t result)
{
    void (*answer)(int32_t) = gAnswer;
    gAnswer = nullptr;
    // Back, like the second answer, leaves the file alone.
    DebugPrintf("Data files: the damaged file is %s\n", result == 0 ? "overwritten" : "left alone");
    if (answer)
        answer(result == 0 ? 0 : 1);
}

void ShowNotice(const std::string& notice, ScreenCallback seen)
{
    AlertText message("%s");
    message.mArguments[0] = sFormatArg(notice.c_str());
    DebugPrintf("Notice: %s\n", notice.c_str());
    ShowMessage(message, seen, -1);
}

class cMenuSavePrompts : public DataFiles::IDataFilePrompts
{
public:
    void AskAboutDamagedFile(const char* text1, const char* text2, void (*answer)(int32_t)) override
    {
        if (!MenusRun())
        {
            MessageBoxSavePrompts().AskAboutDamagedFile(text1, text2, answer);
            return;
        }
        gAnswer = answer;
        AlertText message("%(%s%s)s");
        message.mArguments[0] = sFormatArg(text1);
        message.mArguments[1] = sFormatArg(text2);
        message.mArguments[2] = sFormatArg(Text(TextId::kDamagedFileQuestion));
        AlertAnswers answers;
        answers.mAnswers[0] = Text(TextId::kDamagedFileOverwrite);
        answers.mAnswers[1] = Text(TextId::kDamagedFileKeep);
        answers.mFlags = AlertFlags::kBackCancels | 1u; // leaving it alone first: overwriting is a choice
        DebugPrintf("Data files: asked whether to overwrite the damaged %s %s\n", text1, text2);
        ShowAlertWithTitle(message, Text(TextId::kReadErrorTitle), answers, &DamagedFileAnswered, -1);
    }

    void ShowNotSaved(const char* text1, const char* text2, bool savingOff) override
    {
        char notice[512];
        StrFormat(notice, "%(%s%s)s", text1, text2,
                  Text(savingOff ? TextId::kSavingOffNotice : TextId::kSaveFailedNotice));
        if (MenusRun() && !IsScreenShown(SharedAlertScreen()))
            ShowNotice(notice, nullptr);
        else
        {
            gOwedNotice = notice;
            gNoticeOwed = true;
        }
    }
};
cMenuSavePrompts gPrompts;

} // namespace

void InstallMenuSavePrompts()
{
    DataFiles::SetDataFilePrompts(&gPrompts);
}

bool ShowOwedSaveNotice(ScreenCallback seen)
{
    if (!gNoticeOwed || !MenusRun())
        return false;
    gNoticeOwed = false;
    const std::string notice = std::move(gOwedNotice);
    gOwedNotice.clear();
    ShowNotice(notice, seen);
    return true;
}

void ResetMenuSavePrompts()
{
    gAnswer = nullptr;
    gOwedNotice.clear();
    gNoticeOwed = false;
}
