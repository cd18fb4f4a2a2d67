#pragma once
// Readers that turn one script object (or none, for a missing key) into a typed value.
#include "scripting/lua_state.h"

#include <cstdint>
#include <initializer_list>

namespace Scripting
{

/// A text interned in the current string pool; equal texts share one pointer. Constructs to the empty
/// text.
class Spaghetto
{
public:
    Spaghetto();
    explicit Spaghetto(const char* pooled) : mText(pooled) {}
    const char* Text() const { return mText; }
    bool operator==(const Spaghetto& other) const { return mText == other.mText; }

private:
    const char* mText;
};

/// Interns a text in the current string pool. The game installs its pool stack's top; until then the
/// texts go to a process-wide pool of this module.
using InternFunction = const char* (*)(const char* text);
void SetStringPool(InternFunction intern);
const char* Intern(const char* text);

int32_t ReadInt(const LuaObject* object);
double ReadDouble(const LuaObject* object);
float ReadFloat(const LuaObject* object);
bool ReadBool(const LuaObject* object);
const char* ReadString(const LuaObject* object);
char ReadChar(const LuaObject* object);
unsigned char ReadUChar(const LuaObject* object);
Spaghetto ReadSpaghetto(const LuaObject* object);
/// The index of the text among names (compared byte for byte), or fallback when none matches or the
/// text is 80 characters or longer.
int32_t ReadEnumByName(const LuaObject* object, std::initializer_list<const char*> names, int32_t fallback = 0);
/// The same over a name function of count values.
int32_t ReadEnumByName(const LuaObject* object, int count, const char* (*name)(int), int32_t fallback = 0);

/// The difficulty among "off", "easy", "normal", "hard", "legend"; "normal" (2) when none matches.
int32_t ReadDifficulty(const LuaObject* object);
/// The track effect among "none", "mirror_track", "reverse_track", "toon", "wireframe", "grow_color",
/// "sketch", "brring_a_ding_ding", "emboss", "kill_color", "turbo", "pop_video", "mosaic", "edged",
/// "kaleidoscope"; "none" (0) when none matches.
int32_t ReadTrackEffect(const LuaObject* object);

/// Releases the object when there is one.
inline void ReleaseObject(LuaObject* object)
{
    if (object)
        object->Release();
}

} // namespace Scripting
