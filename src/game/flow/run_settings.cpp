#include "game/flow/run_settings.h"

#include "tweak/tweak.h"

#include <memory>
#include <vector>

sRunSettings gRunSettings;

namespace
{

const char* const kStartModeNames[] = {"attract", "frontend", "game", nullptr};
Kv2EnumTweakVariable<eStartMode> gStartModeVariable(eStartMode::Attract, "main/start_mode", kStartModeNames);

// Bound to gRunSettings, which the runner reads.
struct sRunTweaks
{
    std::vector<std::unique_ptr<TweakVariable>> mVariables;

    template <typename T, typename... A>
    void Add(A&&... args)
    {
        mVariables.push_back(std::make_unique<T>(std::forward<A>(args)...));
    }

    sRunTweaks()
    {
        sRunSettings& run = gRunSettings;
        Add<BoolTweakVariable>("run/update_input", &run.mUpdateInput);
        Add<BoolTweakVariable>("run/go", &run.mGo);
        Add<BoolTweakVariable>("run/print_update_diagnostics", &run.mPrintUpdateDiagnostics);
        Add<IntTweakVariable>("run/step", &run.mStep, 0, 10000);
        Add<IntTweakVariable>("run/grab", &run.mGrab, 0, 1000);
        Add<FloatTweakVariable>("run/speed", &run.mSpeed, 0.01f, 10.0f);
        Add<IntTweakVariable>("Profiler_Qelm/game_update_throttle", &run.mUpdateThrottle, 0, 6);
        Add<BoolTweakVariable>("run/break", &run.mBreak);
    }
};

sRunTweaks gRunTweaks;

} // namespace

eStartMode StartMode()
{
    return gStartModeVariable.Get();
}
