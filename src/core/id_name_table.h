#pragma once

#include <cstdint>

/// One {id, name} pair of a cIdNameTable.
struct sIdName
{
    int32_t mId = 0;
    const char* mName = nullptr;
};

/// A plain table of {id, name} pairs, looked up by either side.
class cIdNameTable
{
public:
    cIdNameTable() = default;
    ~cIdNameTable() { Release(); }
    cIdNameTable(const cIdNameTable&) = delete;
    cIdNameTable& operator=(const cIdNameTable&) = delete;

    /// With owned set, pairs came from operator new[] and Release frees them.
    void Init(int32_t count, sIdName* pairs, bool owned);
    /// Index of the first pair with the id, or -1.
    int32_t FindById(int32_t id) const;
    /// Index of the first pair with the name (exact bytes, or without case when exact is false), or -1.
    int32_t FindByName(const char* name, bool exact) const;
    void Release();

    int32_t Count() const { return mCount; }
    const sIdName& operator[](int32_t index) const { return mPairs[index]; }

private:
    sIdName* mPairs = nullptr;
    int32_t mCount = 0;
    bool mOwned = false;
};
