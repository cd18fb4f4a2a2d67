#include "rules/script_rules.h"

#include "game/season/season_rules.h"

#include <lauxlib.h>
#include <lua.h>

#include <cstdlib>
#include <memory>

namespace
{

constexpr const char* kLanguage = "English";
constexpr const char* kLooseScripts[] = {"tracks", "teams", "bikes", "riders", "liveries", "season", "split_times"};
constexpr const char* kArchivedScripts[] = {"ailist"};

/// Splits Lua's "name:line: reason" into its line and reason.
void ReportCompileError(cBuildContext& context, const std::string& source, const std::string& message)
{
    const std::string prefix = source + ":";
    if (message.compare(0, prefix.size(), prefix) == 0)
    {
        char* end = nullptr;
        const long line = std::strtol(message.c_str() + prefix.size(), &end, 10);
        if (line > 0 && end[0] == ':' && end[1] == ' ')
        {
            context.Fault(source, static_cast<int>(line), end + 2);
            return;
        }
    }
    context.Fault(source, 0, message);
}

} // namespace

bool CheckedScript(cBuildContext& context, const std::string& source, std::vector<uint8_t>& bytes)
{
    const std::string* text = context.Read(source);
    if (!text)
        return false;
    // The game refuses precompiled chunks, which start with Lua's escape byte.
    if (!text->empty() && (*text)[0] == LUA_SIGNATURE[0])
    {
        context.Fault(source, 0, "a precompiled chunk; the game reads only script text");
        return false;
    }
    std::unique_ptr<lua_State, void (*)(lua_State*)> lua(luaL_newstate(), lua_close);
    if (!lua)
    {
        context.Fault(source, 0, "no memory for a script state");
        return false;
    }
    const std::string chunk = "@" + source;
    if (luaL_loadbuffer(lua.get(), text->data(), text->size(), chunk.c_str()) != 0)
    {
        const char* message = lua_tostring(lua.get(), -1);
        ReportCompileError(context, source, message ? message : "does not compile");
        return false;
    }
    bytes.assign(text->begin(), text->end());
    return true;
}

bool CheckedSeasonTables(cBuildContext& context, const std::string& source, const std::vector<uint8_t>& bytes)
{
    // The game would fall back on its built-in tables and report the script: refuse it here.
    sSeasonRules rules;
    std::string error;
    if (ParseSeasonRules(source.c_str(), std::string(bytes.begin(), bytes.end()).c_str(), rules, &error))
        return true;
    context.Fault(source, 0, error);
    return false;
}

void AddScriptRules(std::vector<sProduct>& products, cArchivePlan& archives)
{
    for (const char* name : kLooseScripts)
    {
        const std::string source = std::string("scripts/") + name + ".lua";
        sProduct product;
        product.mOutput = std::string("scripts/") + name + "." + kLanguage + ".lua";
        product.mInputs = {source};
        const bool season = std::string(name) == "season";
        product.mMake = [source, season](cBuildContext& context, std::vector<uint8_t>& bytes) {
            return CheckedScript(context, source, bytes) && (!season || CheckedSeasonTables(context, source, bytes));
        };
        products.push_back(std::move(product));
    }
    for (const char* name : kArchivedScripts)
    {
        const std::string source = std::string("scripts/") + name + ".lua";
        sArchiveMember member;
        member.mName = std::string(name) + "." + kLanguage + ".lua";
        member.mInputs = {source};
        member.mMake = [source](cBuildContext& context, std::vector<uint8_t>& bytes) {
            return CheckedScript(context, source, bytes);
        };
        archives.Add("scripts.ark", std::move(member));
    }
}
