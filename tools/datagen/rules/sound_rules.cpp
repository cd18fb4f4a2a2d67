#include "rules/sound_rules.h"

#include "music/ogg_writer.h"
#include "music/synth.h"

bool LoadTune(cBuildContext& context, const std::string& source, sTune& tune)
{
    const std::string* text = context.Read(source);
    if (!text)
        return false;
    sTuneError error;
    if (!ParseTune(*text, tune, error))
    {
        context.Fault(source, error.mLine, error.mReason);
        return false;
    }
    return true;
}

void AddSoundProducts(std::vector<sProduct>& products)
{
    // The front end's music; its folder is recognised by this file.
    const std::string source = "music/frontend.tune";
    products.push_back({"music/frontend.ogg", {source}, [source](cBuildContext& context, std::vector<uint8_t>& bytes) {
                            sTune tune;
                            if (!LoadTune(context, source, tune))
                                return false;
                            bytes = EncodeVorbis(RenderTune(tune, 44100, true), 0.25f);
                            return true;
                        }});
}
