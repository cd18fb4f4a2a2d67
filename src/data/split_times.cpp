#include "data/split_times.h"

#include "data/game_tables.h"

#include <cmath>

using Scripting::LuaObject;
using Scripting::ScriptKey;

namespace
{

sSplitTimes gSplitTimes[kNoTrack];

int32_t ReadIntField(Scripting::LuaState& state, const char* name)
{
    LuaObject* object = state.NewObject(ScriptKey(name));
    const int32_t value = Scripting::ReadInt(object);
    Scripting::ReleaseObject(object);
    return value;
}

} // namespace

bool LoadSplitTimes()
{
    for (sSplitTimes& times : gSplitTimes)
        times = sSplitTimes{};
    std::unique_ptr<Scripting::LuaScript> script = Scripting::CallScriptLookupHook("split_times");
    if (!script || !script->Ran())
        return false;
    Scripting::LuaState& state = script->State();
    if (!state.HasFieldIn(nullptr, ScriptKey("split_times")))
        return true;
    state.EnterField(ScriptKey("split_times"));
    state.ForEach([&](LuaObject& key, LuaObject&) {
        const int id = TrackIdFromKey(key.ToString());
        if (id == kNoTrack)
            return 0;
        sSplitTimes& times = gSplitTimes[id];
        state.EnterTable(key);
        times.mLap = ReadIntField(state, "lap");
        if (state.HasField(ScriptKey("splits")))
        {
            state.EnterField(ScriptKey("splits"));
            // More split times than split points are ignored.
            while (times.mCount < kMaxSplitPoints && state.HasField(ScriptKey(times.mCount + 1)))
            {
                LuaObject* value = state.NewObject(ScriptKey(times.mCount + 1));
                times.mSplit[times.mCount++] = Scripting::ReadInt(value);
                Scripting::ReleaseObject(value);
            }
            state.Leave();
        }
        state.Leave();
        return 0;
    });
    state.Leave();
    return true;
}

const sSplitTimes& SplitTimesOfTrack(int trackId)
{
    static const sSplitTimes empty;
    return trackId >= 0 && trackId < kNoTrack ? gSplitTimes[trackId] : empty;
}

sSplitTimes ScaleSplitTimes(const sSplitTimes& reference, int32_t lapSteps)
{
    sSplitTimes scaled = reference;
    for (int i = 0; i < kMaxSplitPoints; ++i)
    {
        if (reference.mLap <= 0 || lapSteps <= 0 || i >= reference.mCount)
            scaled.mSplit[i] = -1;
        else
            scaled.mSplit[i] =
                static_cast<int32_t>(std::lround(static_cast<double>(reference.mSplit[i]) * lapSteps / reference.mLap));
    }
    scaled.mLap = reference.mLap > 0 && lapSteps > 0 ? lapSteps : -1;
    return scaled;
}
