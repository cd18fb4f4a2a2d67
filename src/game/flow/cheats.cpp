#include "game/flow/cheats.h"

#include <memory>
#include <string>

sDebugCheats gDebugCheats;
sCheatUnitSettings gCheatUnitSettings;

namespace
{

const char* const kCheatNames[kCheatCount] = {
    "none",   "mirror_track", "reverse_track", "toon",      "wireframe", "grow_color", "sketch",      "brringadingding",
    "emboss", "kill_color",   "turbo",         "pop_video", "mosaic",    "edged",      "kalidescope",
};

struct sCheatSets
{
    std::unique_ptr<BoolTweakVariable> mVariables[3][kCheatCount];
    sCheatSet mSets[3];

    sCheatSets()
    {
        const char* const prefixes[3] = {"cheats/", "cheats/init/", "cheats/render/"};
        for (int set = 0; set < 3; ++set)
            for (int i = 0; i < kCheatCount; ++i)
            {
                const char* name = TweakVar::KeepName(std::string(prefixes[set]) + kCheatNames[i]);
                mVariables[set][i] = std::make_unique<BoolTweakVariable>(false, name);
                mSets[set].mCheats[i] = mVariables[set][i].get();
            }
    }
};

sCheatSets& Sets()
{
    static sCheatSets sets;
    return sets;
}

// Forces the family to register during static initialisation, like every other variable.
[[maybe_unused]] const bool gRegistered = (Sets(), true);

void CopyAllowed(const sCheatSet& from, const sCheatSet& to)
{
    for (int i = 0; i < kCheatCount; ++i)
        to.mCheats[i]->ApplyAllowed(from.mCheats[i]->Value());
}

} // namespace

const sCheatSet& ChosenCheats()
{
    return Sets().mSets[0];
}

const sCheatSet& RaceCheats()
{
    return Sets().mSets[1];
}

const sCheatSet& RenderCheats()
{
    return Sets().mSets[2];
}

void ResetCheats()
{
    for (int i = 0; i < kCheatCount; ++i)
    {
        RaceCheats().mCheats[i]->ApplyAllowed(false);
        RenderCheats().mCheats[i]->ApplyAllowed(false);
    }
}

void ApplyCheatsForRace()
{
    CopyAllowed(ChosenCheats(), RaceCheats());
}

void ApplyCheatsToRender()
{
    CopyAllowed(RaceCheats(), RenderCheats());
}
