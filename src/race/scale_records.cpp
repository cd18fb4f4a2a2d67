#include "race/scale_records.h"

sScaleRecord* ScaleRecords::Append()
{
    if (mCount >= kCapacity)
        return nullptr;
    mRecords[mCount] = sScaleRecord{};
    return &mRecords[mCount++];
}

void ScaleRecords::ScaleAll(float a, float b, float c)
{
    for (int i = 0; i < mCount; ++i)
    {
        mRecords[i].mWord[4] *= a;
        mRecords[i].mWord[5] *= b;
        mRecords[i].mWord[6] *= c;
    }
}

sScaleRecord* ScaleRecords::Next()
{
    if (mCount == 0 && mCursor == 0)
        Append();
    if (mCursor < mCount)
        return &mRecords[mCursor++];
    Reset();
    return nullptr;
}
