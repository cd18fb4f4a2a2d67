#pragma once
// The data scripts' side of the game: run a Lua chunk in a fresh state (no standard library opened, so
// a script sees only what it defines) and walk the tables it built, without touching Lua itself.
//
//     Scripting::LuaScript script("root_archive|scripts/tracks.en.lua");
//     Scripting::LuaState& state = script.State();
//     state.EnterField(Scripting::ScriptKey("tracks"));
//     state.ForEach([](Scripting::LuaObject& key, Scripting::LuaObject& value) { ...; return 0; });
//     state.Leave();
//
// The top of the binding's stack is the current table; every EnterTable or EnterField is paired with
// one Leave. Objects (references to Lua values) come from a pool and go back with Release.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct lua_State;

namespace Scripting
{

/// A table key: a name, or an integer index.
struct ScriptKey
{
    explicit ScriptKey(const char* name) : mIsName(true), mName(name) {}
    explicit ScriptKey(int32_t index) : mIsName(false), mIndex(index) {}
    bool mIsName;
    const char* mName = nullptr;
    int32_t mIndex = 0;
};

class LuaState;

/// A reference to one Lua value, held in the state's registry.
class LuaObject
{
public:
    static constexpr size_t kTextBytes = 2048;

    LuaState* GetState() const { return mState; }
    /// Drops the reference and returns the object to its creator.
    void Release();
    /// Lua's number conversion: numbers, and texts that read as numbers; 0 for anything else.
    double ToNumber() const;
    /// ToNumber truncated toward zero, keeping the low 32 bits.
    int32_t ToInt() const;
    /// The value's text (numbers converted by Lua), in one buffer of kTextBytes shared by every object
    /// and valid until the next ToString; cut at a whole UTF-8 character. Empty for values without text.
    const char* ToString(size_t* length = nullptr) const;
    /// False for nil and false, true for everything else.
    bool ToBool() const;
    bool IsNil() const { return mReference < 0; }
    using Callback = std::function<int(LuaObject& key, LuaObject& value)>;
    /// Iterates the value as a table, as LuaState::ForEach does.
    int ForEach(const Callback& callback);

private:
    friend class LuaState;
    friend class LuaObjectCreator;
    void Push() const;
    LuaState* mState = nullptr;
    int mReference = -1;
};

/// The source of objects; the game installs a pool (PoolLuaObjectCreator).
class LuaObjectCreator
{
public:
    virtual ~LuaObjectCreator() = default;
    /// A fresh object, or null when none is left.
    virtual LuaObject* Create() = 0;
    virtual void Release(LuaObject* object) = 0;
};

template <int N>
class PoolLuaObjectCreator : public LuaObjectCreator
{
public:
    LuaObject* Create() override
    {
        for (int i = 0; i < N; ++i)
            if (!mUsed[i])
            {
                mUsed[i] = true;
                return &mObjects[i];
            }
        return nullptr;
    }
    void Release(LuaObject* object) override
    {
        for (int i = 0; i < N; ++i)
            if (&mObjects[i] == object)
                mUsed[i] = false;
    }

private:
    LuaObject mObjects[N];
    bool mUsed[N] = {};
};

void SetObjectCreator(LuaObjectCreator* creator);

class LuaState
{
public:
    LuaState();
    ~LuaState();
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;

    /// Runs the script at path (a path of the file library) with a protected call. False, with the
    /// script's name and the error reported, when it cannot be opened, does not compile or is a
    /// precompiled chunk. A run-time error is reported with the script's name and line and ends the
    /// process with exit code 1, as a half-built table would corrupt the game's data.
    bool RunFile(const char* path);
    /// Runs text as a chunk named name; false on a compile error (reported). Run-time errors as RunFile.
    bool RunText(const std::string& text, const char* name);

    /// True when the current table's value at key is not nil.
    bool HasField(const ScriptKey& key);
    /// The same in the table held by object, or in the global table when object is null.
    bool HasFieldIn(LuaObject* object, const ScriptKey& key);
    LuaObject* GetObjectIn(LuaObject* object, const ScriptKey& key);
    /// The value at the key held by keyObject becomes the current table.
    void EnterTable(LuaObject& keyObject);
    void EnterField(const ScriptKey& key);
    /// The current table's value at key, or null when no object is left (the value reads as nil then).
    LuaObject* NewObject(const ScriptKey& key);
    /// Calls callback for every pair of the current table, keys sorted (numbers ascending, then texts in
    /// byte order, then other keys), until it returns non-zero; returns that result, 0 at the end.
    int ForEach(const LuaObject::Callback& callback);
    void Leave();
    /// Tables entered and not yet left (0: the global table is current).
    int Depth() const;

    lua_State* Raw() const { return mLua; }

private:
    friend class LuaObject;
    bool Load(const std::string& text, const char* name);
    LuaObject* MakeObject(int reference);
    void PushKey(const ScriptKey& key);
    /// Replaces the table at the top of the stack by its value at the key just above it.
    void GetFromTop();
    /// Pushes the object's field at the key (the global table's without an object); nil when absent.
    void PushField(LuaObject* object, const ScriptKey& key);

    lua_State* mLua;
    int mBase;
};

/// A script handle: a state, owned or not, in which a script file has been run.
class LuaScript
{
public:
    /// Runs path (when not null) in state, or in a new state of its own when state is null.
    explicit LuaScript(const char* path, LuaState* state = nullptr);
    ~LuaScript();
    LuaState& State() { return *mState; }
    /// Whether the script ran (false when it could not be opened or compiled).
    bool Ran() const { return mRan; }

private:
    LuaState* mState;
    bool mOwnsState;
    bool mRan = false;
};

/// The game installs the function that finds a data script by table name ("tracks", "bikes", ...).
using ScriptLookupHook = std::unique_ptr<LuaScript> (*)(const char* name);
void SetScriptLookupHook(ScriptLookupHook hook);
/// The hook's script, or null when no hook is installed.
std::unique_ptr<LuaScript> CallScriptLookupHook(const char* name);

} // namespace Scripting
