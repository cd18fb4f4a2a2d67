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

const char* const kPrefixes[3] = {"cheats/", "cheats/init/", "cheats/render/"};
constexpr int kRenderSet = 2;

// The legacy drawing layer declares these two render values itself and reads them there; the set uses
// those variables rather than declaring them a second time.
bool IsSharedWithRenderer(int set, int cheat)
{
    return set == kRenderSet && (cheat == int(eCheat::Wireframe) || cheat == int(eCheat::Toon));
}

struct sCheatSets
{
    std::unique_ptr<BoolTweakVariable> mVariables[3][kCheatCount];
    sCheatSet mSets[3] = {};
    bool mResolved = false;

    sCheatSets()
    {
        for (int set = 0; set < 3; ++set)
            for (int i = 0; i < kCheatCount; ++i)
                if (!IsSharedWithRenderer(set, i))
                    Make(set, i);
    }

    void Make(int set, int i)
    {
        const char* name = TweakVar::KeepName(std::string(kPrefixes[set]) + kCheatNames[i]);
        mVariables[set][i] = std::make_unique<BoolTweakVariable>(false, name);
        mSets[set].mCheats[i] = mVariables[set][i].get();
    }

    // After static initialisation, when every module's variables are registered.
    void Resolve()
    {
        if (mResolved)
            return;
        mResolved = true;
        for (int i = 0; i < kCheatCount; ++i)
            if (IsSharedWithRenderer(kRenderSet, i))
            {
                const std::string name = std::string(kPrefixes[kRenderSet]) + kCheatNames[i];
                mSets[kRenderSet].mCheats[i] = dynamic_cast<BoolTweakVariable*>(FindTweakVariable(name));
                if (!mSets[kRenderSet].mCheats[i])
                    Make(kRenderSet, i);
            }
    }
};

sCheatSets& UnresolvedSets()
{
    static sCheatSets sets;
    return sets;
}

sCheatSets& Sets()
{
    sCheatSets& sets = UnresolvedSets();
    sets.Resolve();
    return sets;
}

// Forces the family to register during static initialisation, like every other variable.
[[maybe_unused]] const bool gRegistered = (UnresolvedSets(), true);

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
