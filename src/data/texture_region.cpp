#include "data/texture_region.h"

#include "storage/files/handles.h"

void TextureRegion::Read(Loader& loader)
{
    mField[0] = loader.ReadFloat();
    mField[2] = loader.ReadFloat();
    mField[1] = loader.ReadFloat();
    for (int i = 3; i < 8; ++i)
        mField[i] = loader.ReadFloat();
}

int CompareByFloatKey(const sFloatKeyRecord* const* a, const sFloatKeyRecord* const* b)
{
    const float ka = (*a)->mKey, kb = (*b)->mKey;
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}
