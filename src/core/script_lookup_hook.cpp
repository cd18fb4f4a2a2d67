#include "core/script_lookup_hook.h"

#include <atomic>

#include "core/debug_output.h"

namespace
{
std::atomic<ScriptLookupFn> gScriptLookup{nullptr};
}

void SetScriptLookupHook(ScriptLookupFn hook)
{
    gScriptLookup.store(hook);
}

void* CallScriptLookupHook(const char* name)
{
    const ScriptLookupFn hook = gScriptLookup.load();
    if (!hook)
    {
        DebugPrintf("Script table '%s' looked up before the script data was set up\n", name);
        return nullptr;
    }
    return hook(name);
}

void NullFunction() {}
