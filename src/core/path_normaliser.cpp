#include "core/path_normaliser.h"

#include <cstring>

#include "core/debug_output.h"
#include "core/format.h"
#include "core/str.h"

bool IsAbsolutePath(const char* text)
{
    const char* p = SkipSpaces(text ? text : "");
    return *p == '\\' || *p == '/';
}

bool NormalisePath(sNormalisedPath& path, const char* text)
{
    text = text ? text : "";
    char working[256];
    bool complete = true;
    if (IsAbsolutePath(text))
        complete = StrCopy(working, SkipSpaces(text)) == StrLength(SkipSpaces(text));
    else
        complete =
            StrFormat(working, "%s\\%s", path.mPath.CStr(), text) == StrLength(path.mPath.CStr()) + 1 + StrLength(text);

    path.mComponentCount = 0;
    size_t used = 0;
    for (const char* p = SkipSlashes(working); *p; p = SkipSlashes(p))
    {
        const char* end = FindSlash(p);
        const size_t length = static_cast<size_t>(end - p);
        const bool here = length == 1 && p[0] == '.';
        const bool up = length == 2 && p[0] == '.' && p[1] == '.';
        if (up)
        {
            if (path.mComponentCount > 0)
                used = static_cast<size_t>(path.mComponents[--path.mComponentCount] - path.mComponentBuffer);
        }
        else if (!here)
        {
            if (path.mComponentCount == sNormalisedPath::kMaxComponents ||
                used + length + 1 > sizeof(path.mComponentBuffer))
            {
                DebugPrintf("Path '%s' has too many components; the rest is dropped\n", working);
                complete = false;
                break;
            }
            std::memcpy(path.mComponentBuffer + used, p, length);
            path.mComponentBuffer[used + length] = 0;
            path.mComponents[path.mComponentCount++] = path.mComponentBuffer + used;
            used += length + 1;
        }
        p = end;
    }

    path.mPath.AssignText("\\");
    for (int32_t i = 0; i < path.mComponentCount; ++i)
    {
        if (i > 0 && !path.mPath.AppendText("\\"))
            return false;
        if (!path.mPath.AppendText(path.mComponents[i]))
            return false;
    }
    return complete;
}
