#pragma once
// A small list of scale records: up to four records of twelve words, handed out one after another.
#include <cstdint>

struct sScaleRecord
{
    float mWord[12] = {0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};

class ScaleRecords
{
public:
    static constexpr int kCapacity = 4;

    void Reset() { mCount = mCursor = 0; }
    /// Stores a new default record at the end; null when the list is full.
    sScaleRecord* Append();
    /// Multiplies words 4 to 6 (the scale vector) of every record.
    void ScaleAll(float a, float b, float c);
    /// On an empty list first appends a record; hands out the record at the cursor and advances it;
    /// past the end empties the list and gives null.
    sScaleRecord* Next();
    sScaleRecord& At(int index) { return mRecords[index]; }
    int Count() const { return mCount; }

private:
    sScaleRecord mRecords[kCapacity];
    int mCount = 0;
    int mCursor = 0;
};
