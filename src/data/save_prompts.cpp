#include "data/save_prompts.h"

#include "storage/data_files/data_file.h"

#include "core/format.h"
#include "core/language_table.h"
#include "gen/text_ids.h"
#include "platform/message_box.h"

namespace
{

const char* Text(int32_t id)
{
    const char* text = LanguageTable::GetString(id);
    return text ? text : "";
}

class cMessageBoxPrompts : public DataFiles::IDataFilePrompts
{
public:
    void AskAboutDamagedFile(const char* text1, const char* text2, void (*answer)(int32_t)) override
    {
        char question[512];
        StrFormat(question, "%(%s%s)s", text1, text2, Text(TextId::kDamagedFileQuestion));
        const bool overwrite = Platform::AskChoice(Text(TextId::kReadErrorTitle), question,
                                                   Text(TextId::kDamagedFileOverwrite), Text(TextId::kDamagedFileKeep));
        answer(overwrite ? 0 : 1);
    }
    void ShowNotSaved(const char* text1, const char* text2, bool savingOff) override
    {
        char notice[512];
        StrFormat(notice, "%(%s%s)s", text1, text2,
                  Text(savingOff ? TextId::kSavingOffNotice : TextId::kSaveFailedNotice));
        Platform::ShowMessageBox(text1, notice, Platform::eBoxIcon::Warning);
    }
};
cMessageBoxPrompts gPrompts;

} // namespace

DataFiles::IDataFilePrompts& MessageBoxSavePrompts()
{
    return gPrompts;
}

void InstallSavePrompts()
{
    DataFiles::SetDataFilePrompts(&gPrompts);
}
