#include "game/season/season_rules.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "scripting/lua_state.h"
#include "scripting/value_readers.h"

#include <cmath>
#include <memory>
#include <string>

namespace
{

using Scripting::LuaObject;
using Scripting::LuaState;
using Scripting::ScriptKey;

sSeasonRules MakeBuiltInRules()
{
    static constexpr int kPrize[kPrizePlaces][kSeasonLevels] = {
        {10000, 20000, 30000, 50000}, {6000, 12000, 18000, 26000}, {4000, 8000, 12000, 18000},
        {3500, 7000, 11000, 17000},   {3000, 6000, 10000, 16000},  {2500, 5000, 9000, 15000},
        {2000, 4000, 8000, 14000},    {1500, 3000, 7000, 13000},   {1000, 2000, 6000, 12000},
        {500, 1000, 5000, 11000}};
    sSeasonRules rules;
    for (int p = 0; p < kPrizePlaces; ++p)
        for (int l = 0; l < kSeasonLevels; ++l)
            rules.mStreetPrize[p][l] = kPrize[p][l];
    return rules;
}

sSeasonRules& CurrentRules()
{
    static sSeasonRules rules = MakeBuiltInRules();
    return rules;
}

// Reads the values of one script and names the first that is missing or out of its range.
class cRulesReader
{
public:
    cRulesReader(LuaState& state, const char* source) : mState(state), mSource(source) {}
    bool Ok() const { return mOk; }
    const std::string& Error() const { return mError; }

    void Number(const char* key, double lo, double hi, double& out)
    {
        LuaObject* object = mState.NewObject(ScriptKey(key));
        Check(object, key, lo, hi, out);
        Scripting::ReleaseObject(object);
    }
    template <typename T>
    void Value(const char* key, double lo, double hi, T& out)
    {
        double value = 0.0;
        Number(key, lo, hi, value);
        if (mOk)
            out = static_cast<T>(value);
    }
    /// A list of exactly count numbers.
    template <typename T>
    void List(const char* key, int count, double lo, double hi, T* out)
    {
        if (!Enter(key))
            return;
        for (int i = 0; i < count && mOk; ++i)
        {
            LuaObject* object = mState.NewObject(ScriptKey(i + 1));
            double value = 0.0;
            Check(object, key, lo, hi, value);
            Scripting::ReleaseObject(object);
            out[i] = static_cast<T>(value);
        }
        if (mOk && mState.HasField(ScriptKey(count + 1)))
            Fail(key, "holds more entries than it should");
        mState.Leave();
    }
    bool Enter(const char* key)
    {
        if (!mOk)
            return false;
        if (!mState.HasField(ScriptKey(key)))
        {
            Fail(key, "is missing");
            return false;
        }
        mState.EnterField(ScriptKey(key));
        return true;
    }
    void Leave() { mState.Leave(); }
    void Fail(const char* key, const char* what)
    {
        if (mOk)
        {
            mError = std::string("\"") + key + "\" " + what;
            DebugPrintf("%s: %s\n", mSource, mError.c_str());
        }
        mOk = false;
    }

private:
    void Check(LuaObject* object, const char* key, double lo, double hi, double& out)
    {
        if (!mOk)
            return;
        if (!object || object->IsNil())
        {
            Fail(key, "is missing");
            return;
        }
        out = object->ToNumber();
        if (!(out >= lo && out <= hi))
            Fail(key, "is out of its range");
    }

    LuaState& mState;
    const char* mSource;
    bool mOk = true;
    std::string mError;
};

bool ReadRules(LuaState& state, const char* source, sSeasonRules& out, std::string* error)
{
    sSeasonRules rules = MakeBuiltInRules();
    cRulesReader read(state, source);
    if (!read.Enter("season"))
        return false;
    if (read.Enter("field"))
    {
        read.Value("career_kv", 1, 19, rules.mFieldCareerKv);
        read.Value("career_ex", 1, 15, rules.mFieldCareerEx);
        read.Value("championship", 1, 18, rules.mFieldChampionship);
        read.Leave();
    }
    read.Value("form_spread", 0, 500, rules.mFormSpread);
    read.Value("qualifying_step", 0, 0.1, rules.mQualifyingStep);
    read.Value("race_shuffle", 0, 20, rules.mRaceShuffle);
    read.Value("gap_min", 0, 60, rules.mGapMin);
    read.Value("gap_max", 0, 60, rules.mGapMax);
    if (read.Ok() && rules.mGapMax < rules.mGapMin)
        read.Fail("gap_max", "is below gap_min");
    read.Value("credits_base", 0, 100, rules.mCreditsBase);
    read.Value("credits_per_medal_step", 0, 100, rules.mCreditsPerMedalStep);
    read.Value("credits_per_rain_race", 0, 100, rules.mCreditsPerRainRace);
    read.List("grades", kGradePlaces, 0, 100, rules.mGrades);
    if (read.Enter("street_prize"))
    {
        for (int p = 0; p < kPrizePlaces && read.Ok(); ++p)
        {
            char key[24];
            StrFormat(key, sizeof(key), "street_prize[%d]", p + 1);
            if (!state.HasField(ScriptKey(p + 1)))
            {
                read.Fail(key, "is missing");
                break;
            }
            state.EnterField(ScriptKey(p + 1));
            for (int l = 0; l < kSeasonLevels && read.Ok(); ++l)
            {
                LuaObject* object = state.NewObject(ScriptKey(l + 1));
                const double value = object && !object->IsNil() ? object->ToNumber() : -1.0;
                Scripting::ReleaseObject(object);
                if (!(value >= 0.0 && value <= 1000000.0))
                    read.Fail(key, "needs four amounts from 0 to 1000000");
                rules.mStreetPrize[p][l] = static_cast<int>(value);
            }
            state.Leave();
        }
        read.Leave();
    }
    read.Value("podium_places", 0, 20, rules.mPodiumPlaces);
    int fromLevels[2] = {};
    read.List("unlock_from_levels", 2, 0, kSeasonLevels - 1, fromLevels);
    if (read.Ok())
    {
        for (uint8_t& level : rules.mUnlockFromLevel)
            level = 0;
        for (int level : fromLevels)
            rules.mUnlockFromLevel[level] = 1;
    }
    read.Value("unlock_level", 0, kSeasonLevels - 1, rules.mUnlockLevel);
    read.Value("reference_speed_kmh", 10, 500, rules.mReferenceSpeedKmh);
    read.Leave();
    if (read.Ok())
        out = rules;
    else if (error)
        *error = read.Error();
    return read.Ok();
}

} // namespace

const sSeasonRules& SeasonRules()
{
    return CurrentRules();
}

bool LoadSeasonRules()
{
    std::unique_ptr<Scripting::LuaScript> script = Scripting::CallScriptLookupHook("season");
    if (!script || !script->Ran())
    {
        DebugPrintf("Game data: the script \"season\" could not be run\n");
        return false;
    }
    return ReadRules(script->State(), "season", CurrentRules(), nullptr);
}

bool ParseSeasonRules(const char* source, const char* text, sSeasonRules& out, std::string* error)
{
    LuaState state;
    if (!state.RunText(text, source))
    {
        if (error)
            *error = "does not compile";
        return false;
    }
    return ReadRules(state, source, out, error);
}
