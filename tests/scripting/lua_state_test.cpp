#include "scripting/lua_state.h"

#include "../tweak/test_mount.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

extern "C"
{
#include <lua.h>
}

namespace
{

using Scripting::LuaObject;
using Scripting::LuaState;
using Scripting::ScriptKey;

TEST(LuaState, WalksNestedTables)
{
    LuaState state;
    ASSERT_TRUE(state.RunText("tracks = { a = { n = 3 } }", "tracks.lua"));
    int top = lua_gettop(state.Raw());
    state.EnterField(ScriptKey("tracks"));
    int calls = 0;
    state.ForEach([&](LuaObject& key, LuaObject& value) {
        ++calls;
        EXPECT_STREQ(key.ToString(), "a");
        EXPECT_FALSE(value.IsNil());
        state.EnterTable(key);
        LuaObject* n = state.NewObject(ScriptKey("n"));
        EXPECT_EQ(n->ToInt(), 3);
        n->Release();
        state.Leave();
        return 0;
    });
    EXPECT_EQ(calls, 1);
    state.Leave();
    EXPECT_EQ(state.Depth(), 0);
    EXPECT_EQ(lua_gettop(state.Raw()), top);
}

TEST(LuaState, Conversions)
{
    LuaState state;
    ASSERT_TRUE(state.RunText("x = 2.5 t = 'hello' f = false z = 0 big = 1e30 neg = -3.9", "values.lua"));
    LuaObject* x = state.NewObject(ScriptKey("x"));
    LuaObject* t = state.NewObject(ScriptKey("t"));
    const char* first = x->ToString();
    EXPECT_STREQ(first, "2.5");
    EXPECT_EQ(t->ToString(), first); // one shared buffer, holding the latest text
    EXPECT_STREQ(first, "hello");
    EXPECT_EQ(x->ToNumber(), 2.5); // converting to text did not change the value
    x->Release();
    t->Release();
    EXPECT_TRUE(state.HasField(ScriptKey("f")));
    EXPECT_FALSE(state.HasField(ScriptKey("missing")));
    LuaObject* z = state.NewObject(ScriptKey("z"));
    EXPECT_TRUE(z->ToBool());
    z->Release();
    LuaObject* neg = state.NewObject(ScriptKey("neg"));
    EXPECT_EQ(neg->ToInt(), -3);
    neg->Release();
    LuaObject* big = state.NewObject(ScriptKey("big"));
    EXPECT_EQ(big->ToInt(), 0);
    big->Release();
    LuaObject* missing = state.NewObject(ScriptKey("missing"));
    EXPECT_TRUE(missing->IsNil());
    EXPECT_EQ(missing->ToInt(), 0);
    EXPECT_STREQ(missing->ToString(), "");
    EXPECT_FALSE(missing->ToBool());
    missing->Release();
}

TEST(LuaState, ForEachVisitsKeysSortedAndStops)
{
    LuaState state;
    ASSERT_TRUE(state.RunText("t = { zeta = 1, alpha = 2, [10] = 3, [2] = 4, mid = 5 }", "t.lua"));
    state.EnterField(ScriptKey("t"));
    std::vector<std::string> order;
    int result = state.ForEach([&](LuaObject& key, LuaObject&) {
        order.push_back(key.ToString());
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"2", "10", "alpha", "mid", "zeta"}));
    int depth = state.Depth();
    int calls = 0;
    result = state.ForEach([&](LuaObject&, LuaObject&) { return ++calls == 2 ? 1 : 0; });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(state.Depth(), depth);
    state.Leave();
}

TEST(LuaState, FieldsOfNonTablesReadAsNil)
{
    LuaState state;
    ASSERT_TRUE(state.RunText("n = 5", "n.lua"));
    state.EnterField(ScriptKey("n"));
    EXPECT_FALSE(state.HasField(ScriptKey("x")));
    LuaObject* x = state.NewObject(ScriptKey("x"));
    EXPECT_TRUE(x->IsNil());
    x->Release();
    EXPECT_EQ(state.ForEach([](LuaObject&, LuaObject&) { return 1; }), 0);
    state.Leave();
    state.Leave(); // one too many leaves the global table in place
    EXPECT_TRUE(state.HasField(ScriptKey("n")));
}

TEST(LuaState, RefusedChunks)
{
    LuaState state;
    int top = lua_gettop(state.Raw());
    EXPECT_FALSE(state.RunText("x = = 1", "broken.lua"));
    EXPECT_EQ(lua_gettop(state.Raw()), top);
    EXPECT_FALSE(state.RunText(std::string("\x1bLua\x51\x00", 6), "compiled.lua"));
    // No standard library is opened.
    EXPECT_FALSE(state.HasField(ScriptKey("print")));
    EXPECT_FALSE(state.HasField(ScriptKey("os")));

    TestExeFolder();
    EXPECT_FALSE(state.RunFile("exe|no_such_script.lua"));
    std::ofstream(TestExeFolder() / "good.lua") << "answer = 42\n";
    Scripting::LuaScript script("exe|good.lua");
    EXPECT_TRUE(script.Ran());
    LuaObject* answer = script.State().NewObject(ScriptKey("answer"));
    EXPECT_EQ(answer->ToInt(), 42);
    answer->Release();
}

TEST(LuaState, RunTimeErrorNamesScriptAndLineAndExits)
{
    EXPECT_EXIT(
        {
            LuaState state;
            state.RunText("x = 1\ny = nil + 1\n", "scripts/bad.lua");
        },
        ::testing::ExitedWithCode(1), "scripts/bad.lua:2:");
}

TEST(LuaState, SyntaxErrorNamesScriptAndLine)
{
    ::testing::internal::CaptureStderr();
    LuaState state;
    EXPECT_FALSE(state.RunText("a = 1\n\nb = = 2\n", "scripts/syntax.lua"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("scripts/syntax.lua:3:"), std::string::npos);
}

} // namespace
