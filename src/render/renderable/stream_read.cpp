#include "render/renderable/stream_read.h"

#include "core/format.h"
#include "storage/files/handles.h"

#include <vector>

bool ReadRenderableBounds(Loader& loader, sRenderableBox& box, sRenderableSphere& sphere)
{
    if (loader.Remaining() < 12 * 4)
        return false;
    loader.ReadU32();
    for (int axis = 0; axis < 3; ++axis)
    {
        box.mMin[axis] = loader.ReadFloat();
        box.mMax[axis] = loader.ReadFloat();
    }
    for (float& c : sphere.mCentre)
        c = loader.ReadFloat();
    sphere.mRadius = loader.ReadFloat();
    loader.ReadU32();
    return true;
}

bool ReadSizedString(Loader& loader, char* buffer, uint32_t capacity)
{
    if (capacity)
        buffer[0] = '\0';
    if (loader.Remaining() < 4)
        return false;
    const uint32_t n = loader.ReadU32();
    const uint64_t pad = n & 3;
    if (uint64_t(n) + pad > loader.Remaining())
        return false;
    if (n < capacity)
    {
        loader.Read(buffer, n);
        buffer[n] = '\0';
        loader.Seek(int64_t(pad), true);
    }
    else
    {
        loader.Seek(int64_t(n + pad), true);
    }
    return true;
}

bool ReadSizedStringObject(Loader& loader, std::string& text, uint32_t capacity)
{
    std::vector<char> buffer(capacity ? capacity : 1);
    const bool ok = ReadSizedString(loader, buffer.data(), uint32_t(buffer.size()));
    text.assign(buffer.data());
    return ok;
}

bool CheckU32(Loader& loader, uint32_t expected)
{
    return loader.Remaining() >= 4 && loader.ReadU32() == expected;
}

bool CheckTagAndVersion(Loader& loader, uint32_t tag, uint32_t version)
{
    return CheckU32(loader, tag) && CheckU32(loader, version);
}

bool OpenSideFile(Loader& loader, const char* name, const char* extension)
{
    char path[512];
    StrFormat(path, sizeof(path), "%s.%s", name, extension);
    return loader.Open(path);
}
