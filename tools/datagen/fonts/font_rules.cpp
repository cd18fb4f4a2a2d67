#include "fonts/font_rules.h"

#include "fonts/font_raster.h"
#include "frontend/text/font_writer.h"

#include <memory>

void AddFontRules(cArchivePlan& archives)
{
    for (const sFontRecipe& recipe : GameFontRecipes())
    {
        // Rendered once for both members.
        auto built = std::make_shared<cShared<sBuiltFont>>([recipe](cBuildContext& context, sBuiltFont& font) {
            std::string reason;
            if (RenderFont(recipe, font, reason))
                return true;
            context.Fault(recipe.mainFace, 0, reason);
            return false;
        });
        sArchiveMember font;
        font.mName = recipe.name + ".font";
        font.mMake = [built](cBuildContext& context, std::vector<uint8_t>& bytes) {
            const sBuiltFont* f = built->Get(context);
            if (!f)
                return false;
            bytes = WriteFontFile(f->page);
            return true;
        };
        sArchiveMember zones;
        zones.mName = recipe.name + ".zones";
        zones.mMake = [built](cBuildContext& context, std::vector<uint8_t>& bytes) {
            const sBuiltFont* f = built->Get(context);
            if (!f)
                return false;
            bytes = WriteZonesFile(f->zones);
            return true;
        };
        archives.Add("fonts.ark", font);
        archives.Add("fonts.ark", zones);
    }
}
