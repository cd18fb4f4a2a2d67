#include "rules/design_data_rules.h"

#include "race/custom_livery/parts_catalogue.h"

namespace
{

// The archive of the championship bikes and that of the street bikes.
constexpr const char* kDesignArchives[] = {"bikes_main/design_data.ark", "bikes_extreme/design_data.ark"};
// The generic file, the AI's control file and one file per bike model's params name.
constexpr const char* kHandlingFiles[] = {"generic_phys.params", "ai_control.params", "starter_phys.params"};

} // namespace

void AddDesignDataRules(cArchivePlan& archives)
{
    for (const char* archive : kDesignArchives)
        for (const char* name : kHandlingFiles)
        {
            const std::string source = std::string("handling/") + name;
            sArchiveMember member;
            member.mName = name;
            member.mInputs = {source};
            member.mMake = [source](cBuildContext& context, std::vector<uint8_t>& bytes) {
                const std::string* text = context.Read(source);
                if (!text)
                    return false;
                if (text->find_first_not_of(" \t\r\n") == std::string::npos)
                {
                    context.Fault(source, 0, "an empty tuning file");
                    return false;
                }
                bytes.assign(text->begin(), text->end());
                return true;
            };
            archives.Add(archive, std::move(member));
        }
}

void AddPartsCatalogueRules(cArchivePlan& archives)
{
    const std::string source = "frontend/bike_parts.params";
    sArchiveMember member;
    member.mName = "bike_parts.params";
    member.mInputs = {source};
    member.mMake = [source](cBuildContext& context, std::vector<uint8_t>& bytes) {
        const std::string* text = context.Read(source);
        if (!text)
            return false;
        // The game reads it as the builder does: a catalogue the game would refuse stops the build here.
        cPartsCatalogue catalogue;
        int line = 0;
        std::string reason;
        if (!catalogue.Parse(*text, line, reason))
        {
            context.Fault(source, line, reason);
            return false;
        }
        bytes.assign(text->begin(), text->end());
        return true;
    };
    archives.Add("frontend.ark", std::move(member));
}
