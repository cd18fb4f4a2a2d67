#include "rules/text_rules.h"

#include "texts/msg_writer.h"
#include "texts/text_table.h"

#include <memory>

namespace
{

bool LoadTable(cBuildContext& context, sTextTable& table)
{
    const std::string* source = context.Read(kTextTableSource);
    if (!source)
        return false;
    sTextError error;
    if (!ParseTextTable(*source, table, error))
    {
        context.Fault(kTextTableSource, error.mLine, error.mReason);
        return false;
    }
    return true;
}

} // namespace

void AddTextRules(cArchivePlan& archives)
{
    auto table = std::make_shared<cShared<sTextTable>>(&LoadTable);
    sArchiveMember english;
    english.mName = "English.msg";
    english.mInputs = {kTextTableSource};
    english.mMake = [table](cBuildContext& context, std::vector<uint8_t>& bytes) {
        const sTextTable* texts = table->Get(context);
        if (!texts)
            return false;
        bytes = WriteStringFile(*texts);
        return true;
    };
    // The game looks in the game folder's strings archive first, then in the front end's.
    archives.Add("strings.ark", english);
    archives.Add("frontend.ark", english);
}
