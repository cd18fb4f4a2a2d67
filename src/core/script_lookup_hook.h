#pragma once

// The game-data loaders find loaded script tables by name ("liveries", "tracks") through a hook that the
// script data set-up installs once, before the loaders run.

/// Maps a table name to the loaded script object, or null when there is none.
using ScriptLookupFn = void* (*)(const char* name);

void SetScriptLookupHook(ScriptLookupFn hook);
/// Forwards to the installed hook; without one it reports the call and gives null.
void* CallScriptLookupHook(const char* name);

/// Does nothing; a callback for when nothing is to be done.
void NullFunction();
