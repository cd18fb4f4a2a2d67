#include "core/id_name_table.h"

#include "core/str.h"
#include "core/utf8.h"

void cIdNameTable::Init(int32_t count, sIdName* pairs, bool owned)
{
    Release();
    mPairs = pairs;
    mCount = pairs && count > 0 ? count : 0;
    mOwned = owned;
}

int32_t cIdNameTable::FindById(int32_t id) const
{
    for (int32_t i = 0; i < mCount; ++i)
        if (mPairs[i].mId == id)
            return i;
    return -1;
}

int32_t cIdNameTable::FindByName(const char* name, bool exact) const
{
    for (int32_t i = 0; i < mCount; ++i)
        if ((exact ? StrCompare(mPairs[i].mName, name) : Utf8CompareNoCase(mPairs[i].mName, name)) == 0)
            return i;
    return -1;
}

void cIdNameTable::Release()
{
    if (mOwned)
        delete[] mPairs;
    mPairs = nullptr;
    mCount = 0;
    mOwned = false;
}
