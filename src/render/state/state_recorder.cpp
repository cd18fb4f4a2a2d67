#include "render/state/state_recorder.h"

#include "core/debug_output.h"

namespace RenderState
{

void ReportRecorderOverflow(const char* what)
{
    DebugPrintf("Render state recorder: %s\n", what);
}

} // namespace RenderState
