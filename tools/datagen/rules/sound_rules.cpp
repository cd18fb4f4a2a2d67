#include "rules/sound_rules.h"

#include "music/ogg_writer.h"
#include "music/synth.h"
#include "sounds/sound_events.h"

#include <cstdio>
#include <iterator>
#include <memory>

namespace
{

/// The sets of assets/sounds/, each made into "sounds/NAME.evt" and "sounds/NAME.bnk".
constexpr const char* kSoundSets[] = {"frontend", "race"};

/// The race music's tunes; the ten race tracks play them in turn, each round a little faster and higher.
constexpr const char* kRaceTunes[] = {"race_drive", "race_pulse", "race_chase"};
constexpr int kRaceTracks = 10;
constexpr float kRoundTempo = 0.04f; ///< Share faster each round
constexpr float kRoundSemitones = 2.0f;

/// A tune as it plays in `round` (from 0) of the race tracks: faster and higher each round.
void VaryForRound(sTune& tune, int round)
{
    tune.mTempo *= 1.0f + kRoundTempo * float(round);
    for (sNote& note : tune.mNotes)
        note.mPitch += kRoundSemitones * float(round);
}

} // namespace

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

bool LoadSoundSet(cBuildContext& context, const std::string& source, sSoundSet& set)
{
    const std::string* text = context.Read(source);
    if (!text)
        return false;
    sSoundDescError error;
    if (!ParseSoundSet(*text, set, error))
    {
        context.Fault(source, error.mLine, error.mReason);
        return false;
    }
    return true;
}

void AddSoundProducts(std::vector<sProduct>& products)
{
    for (const char* name : kSoundSets)
    {
        const std::string source = std::string("sounds/") + name + ".sounds";
        const std::string bank = std::string(name) + ".bnk";
        // The event file and the bank come from one making of the samples.
        auto files = std::make_shared<cShared<sSoundFiles>>([source, bank](cBuildContext& context, sSoundFiles& out) {
            sSoundSet set;
            if (!LoadSoundSet(context, source, set))
                return false;
            out = BuildSoundFiles(set, bank);
            return true;
        });
        products.push_back({"sounds/" + std::string(name) + ".evt",
                            {source},
                            [files](cBuildContext& context, std::vector<uint8_t>& bytes) {
                                const sSoundFiles* made = files->Get(context);
                                if (made)
                                    bytes = Sound::WriteEventFile(made->mEvents);
                                return made != nullptr;
                            }});
        products.push_back({"sounds/" + bank, {source}, [files](cBuildContext& context, std::vector<uint8_t>& bytes) {
                                const sSoundFiles* made = files->Get(context);
                                if (made)
                                    bytes = Sound::WriteBank(made->mBank);
                                return made != nullptr;
                            }});
    }

    // The sound database is the designer's file as it stands.
    const std::string database = "sounds/SoundDatabase.xml";
    products.push_back({database, {database}, [database](cBuildContext& context, std::vector<uint8_t>& bytes) {
                            const std::string* text = context.Read(database);
                            if (text)
                                bytes.assign(text->begin(), text->end());
                            return text != nullptr;
                        }});

    // The race music: "track01" to "track10", whole pieces that end (the game then plays another).
    for (int index = 0; index < kRaceTracks; ++index)
    {
        const std::string source = std::string("music/") + kRaceTunes[index % std::size(kRaceTunes)] + ".tune";
        char name[32];
        std::snprintf(name, sizeof(name), "music/track%02d.ogg", index + 1);
        const int round = index / int(std::size(kRaceTunes));
        products.push_back({name, {source}, [source, round](cBuildContext& context, std::vector<uint8_t>& bytes) {
                                sTune tune;
                                if (!LoadTune(context, source, tune))
                                    return false;
                                VaryForRound(tune, round);
                                bytes = EncodeVorbis(RenderTune(tune, 44100, false), 0.25f);
                                return true;
                            }});
    }

    // The front end's music (its folder is recognised by this file) and the credits' music; both loop.
    for (const char* name : {"frontend", "credits"})
    {
        const std::string source = std::string("music/") + name + ".tune";
        products.push_back({std::string("music/") + name + ".ogg",
                            {source},
                            [source](cBuildContext& context, std::vector<uint8_t>& bytes) {
                                sTune tune;
                                if (!LoadTune(context, source, tune))
                                    return false;
                                bytes = EncodeVorbis(RenderTune(tune, 44100, true), 0.25f);
                                return true;
                            }});
    }
}
