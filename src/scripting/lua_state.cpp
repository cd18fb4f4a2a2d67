#include "scripting/lua_state.h"

#include "core/debug_output.h"
#include "core/fatal_error.h"
#include "tweak/settings_file.h"
#include "tweak/tweak_text.h"

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Scripting
{
namespace
{

LuaObjectCreator* gCreator = nullptr;
ScriptLookupHook gLookupHook = nullptr;
char gText[LuaObject::kTextBytes];

LuaObjectCreator& Creator()
{
    if (!gCreator)
    {
        static PoolLuaObjectCreator<32>* pool = new PoolLuaObjectCreator<32>;
        gCreator = pool;
    }
    return *gCreator;
}

int Panic(lua_State* lua)
{
    const char* message = lua_tostring(lua, -1);
    FatalErrorFormat("script error: %s", message ? message : "(no message)");
}

bool IsTable(lua_State* lua, int index)
{
    return lua_type(lua, index) == LUA_TTABLE;
}

} // namespace

void SetObjectCreator(LuaObjectCreator* creator)
{
    gCreator = creator;
}

void LuaObject::Push() const
{
    if (mReference < 0)
        lua_pushnil(mState->mLua);
    else
        lua_rawgeti(mState->mLua, LUA_REGISTRYINDEX, mReference);
}

void LuaObject::Release()
{
    if (mState && mReference >= 0)
        luaL_unref(mState->mLua, LUA_REGISTRYINDEX, mReference);
    mState = nullptr;
    mReference = -1;
    Creator().Release(this);
}

double LuaObject::ToNumber() const
{
    if (mReference < 0)
        return 0.0;
    Push();
    double value = lua_tonumber(mState->mLua, -1);
    lua_pop(mState->mLua, 1);
    return value;
}

int32_t LuaObject::ToInt() const
{
    double value = ToNumber();
    // Through a 64-bit integer, keeping its low 32 bits; values beyond it (and not-a-number) give 0.
    if (!(std::fabs(value) < 9.2e18))
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(value)));
}

const char* LuaObject::ToString(size_t* length) const
{
    gText[0] = 0;
    size_t size = 0;
    if (mReference >= 0)
    {
        Push();
        lua_State* lua = mState->mLua;
        int type = lua_type(lua, -1);
        if (type == LUA_TSTRING || type == LUA_TNUMBER)
        {
            // A copy, so that converting a number does not change the referenced value.
            lua_pushvalue(lua, -1);
            size_t raw = 0;
            const char* text = lua_tolstring(lua, -1, &raw);
            size = TweakText::CutUtf8(text, raw, sizeof gText - 1);
            std::memcpy(gText, text, size);
            gText[size] = 0;
            // A text holding a zero ends there, as a C text does.
            size = std::strlen(gText);
            lua_pop(lua, 1);
        }
        lua_pop(lua, 1);
    }
    if (length)
        *length = size;
    return gText;
}

bool LuaObject::ToBool() const
{
    if (mReference < 0)
        return false;
    Push();
    bool value = lua_toboolean(mState->mLua, -1) != 0;
    lua_pop(mState->mLua, 1);
    return value;
}

int LuaObject::ForEach(const Callback& callback)
{
    if (!mState)
        return 0;
    Push();
    int result = mState->ForEach(callback);
    lua_pop(mState->mLua, 1);
    return result;
}

LuaState::LuaState() : mLua(luaL_newstate())
{
    if (!mLua)
        FatalError("script: no memory for a script state");
    lua_atpanic(mLua, Panic);
    lua_pushvalue(mLua, LUA_GLOBALSINDEX);
    mBase = lua_gettop(mLua);
}

LuaState::~LuaState()
{
    lua_close(mLua);
}

int LuaState::Depth() const
{
    return lua_gettop(mLua) - mBase;
}

bool LuaState::Load(const std::string& text, const char* name)
{
    if (!text.empty() && text[0] == LUA_SIGNATURE[0])
    {
        DebugOutput("script: ", (std::string(name) + ": precompiled chunks are refused\n").c_str());
        return false;
    }
    std::string chunkName = std::string("@") + name;
    if (luaL_loadbuffer(mLua, text.data(), text.size(), chunkName.c_str()) != 0)
    {
        const char* message = lua_tostring(mLua, -1);
        DebugOutput("script: ", (std::string(message ? message : name) + "\n").c_str());
        lua_pop(mLua, 1);
        return false;
    }
    return true;
}

bool LuaState::RunText(const std::string& text, const char* name)
{
    int top = lua_gettop(mLua);
    if (!Load(text, name))
        return false;
    if (lua_pcall(mLua, 0, 0, 0) != 0)
    {
        const char* message = lua_tostring(mLua, -1);
        FatalErrorFormat("script %s: %s", name, message ? message : "(no message)");
    }
    lua_settop(mLua, top);
    return true;
}

bool LuaState::RunFile(const char* path)
{
    if (!path)
        return false;
    std::string text;
    if (!TweakVar::ReadWholeFile(path, 0, text))
    {
        DebugOutput("script: ", (std::string(path) + ": cannot be opened\n").c_str());
        return false;
    }
    return RunText(text, path);
}

void LuaState::PushKey(const ScriptKey& key)
{
    if (key.mIsName)
        lua_pushstring(mLua, key.mName ? key.mName : "");
    else
        lua_pushnumber(mLua, key.mIndex);
}

void LuaState::PushField(LuaObject* object, const ScriptKey& key)
{
    if (object)
        object->Push();
    else
        lua_pushvalue(mLua, LUA_GLOBALSINDEX);
    PushKey(key);
    GetFromTop();
}

// Stack: ... table key -> ... value. A value that is not a table has no fields: it gives nil.
void LuaState::GetFromTop()
{
    if (IsTable(mLua, -2))
    {
        lua_gettable(mLua, -2);
        lua_remove(mLua, -2);
    }
    else
    {
        lua_pop(mLua, 2);
        lua_pushnil(mLua);
    }
}

LuaObject* LuaState::MakeObject(int reference)
{
    LuaObject* object = Creator().Create();
    if (!object)
    {
        DebugPrintf("script: no script object left in the pool\n");
        if (reference >= 0)
            luaL_unref(mLua, LUA_REGISTRYINDEX, reference);
        return nullptr;
    }
    object->mState = this;
    object->mReference = reference;
    return object;
}

bool LuaState::HasField(const ScriptKey& key)
{
    lua_pushvalue(mLua, -1);
    PushKey(key);
    GetFromTop();
    bool present = !lua_isnil(mLua, -1);
    lua_pop(mLua, 1);
    return present;
}

bool LuaState::HasFieldIn(LuaObject* object, const ScriptKey& key)
{
    PushField(object, key);
    bool present = !lua_isnil(mLua, -1);
    lua_pop(mLua, 1);
    return present;
}

LuaObject* LuaState::GetObjectIn(LuaObject* object, const ScriptKey& key)
{
    PushField(object, key);
    return MakeObject(luaL_ref(mLua, LUA_REGISTRYINDEX));
}

void LuaState::EnterTable(LuaObject& keyObject)
{
    lua_pushvalue(mLua, -1);
    keyObject.Push();
    GetFromTop();
}

void LuaState::EnterField(const ScriptKey& key)
{
    lua_pushvalue(mLua, -1);
    PushKey(key);
    GetFromTop();
}

LuaObject* LuaState::NewObject(const ScriptKey& key)
{
    lua_pushvalue(mLua, -1);
    PushKey(key);
    GetFromTop();
    return MakeObject(luaL_ref(mLua, LUA_REGISTRYINDEX));
}

void LuaState::Leave()
{
    // The global table stays: a Leave too many changes nothing.
    if (Depth() > 0)
        lua_pop(mLua, 1);
}

namespace
{

struct sSortedKey
{
    int mType;
    double mNumber = 0.0;
    std::string mText;
    int mReference;
};

bool KeyLess(const sSortedKey& a, const sSortedKey& b)
{
    auto rank = [](int type) { return type == LUA_TNUMBER ? 0 : (type == LUA_TSTRING ? 1 : 2); };
    if (rank(a.mType) != rank(b.mType))
        return rank(a.mType) < rank(b.mType);
    if (a.mType == LUA_TNUMBER)
        return a.mNumber < b.mNumber;
    if (a.mType == LUA_TSTRING)
        return a.mText < b.mText;
    return false;
}

} // namespace

int LuaState::ForEach(const LuaObject::Callback& callback)
{
    int top = lua_gettop(mLua);
    if (!IsTable(mLua, -1))
        return 0;
    // Lua's own order is its hash order, which moves when a key is added; indices that saves keep
    // depend on this order, so the keys are visited sorted.
    std::vector<sSortedKey> keys;
    lua_pushnil(mLua);
    while (lua_next(mLua, top) != 0)
    {
        lua_pop(mLua, 1);
        sSortedKey key;
        key.mType = lua_type(mLua, -1);
        if (key.mType == LUA_TNUMBER)
            key.mNumber = lua_tonumber(mLua, -1);
        else if (key.mType == LUA_TSTRING)
        {
            size_t length = 0;
            const char* text = lua_tolstring(mLua, -1, &length);
            key.mText.assign(text, length);
        }
        lua_pushvalue(mLua, -1);
        key.mReference = luaL_ref(mLua, LUA_REGISTRYINDEX);
        keys.push_back(std::move(key));
    }
    std::stable_sort(keys.begin(), keys.end(), KeyLess);
    int result = 0;
    size_t next = 0;
    for (; next < keys.size() && result == 0; ++next)
    {
        LuaObject* key = MakeObject(keys[next].mReference);
        keys[next].mReference = -1;
        if (!key)
            continue;
        lua_pushvalue(mLua, top);
        key->Push();
        GetFromTop();
        LuaObject* value = MakeObject(luaL_ref(mLua, LUA_REGISTRYINDEX));
        if (value)
        {
            result = callback(*key, *value);
            value->Release();
        }
        key->Release();
        lua_settop(mLua, top);
    }
    for (; next < keys.size(); ++next)
        if (keys[next].mReference >= 0)
            luaL_unref(mLua, LUA_REGISTRYINDEX, keys[next].mReference);
    lua_settop(mLua, top);
    return result;
}

LuaScript::LuaScript(const char* path, LuaState* state)
    : mState(state ? state : new LuaState), mOwnsState(state == nullptr)
{
    if (path)
        mRan = mState->RunFile(path);
}

LuaScript::~LuaScript()
{
    if (mOwnsState)
        delete mState;
}

void SetScriptLookupHook(ScriptLookupHook hook)
{
    gLookupHook = hook;
}

std::unique_ptr<LuaScript> CallScriptLookupHook(const char* name)
{
    return gLookupHook ? gLookupHook(name) : nullptr;
}

} // namespace Scripting
