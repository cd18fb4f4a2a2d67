#pragma once
// A region record of a texture file: eight floats that follow the texture data.
#include <cstdint>

class Loader;

struct TextureRegion
{
    float mField[8] = {}; ///< Fields 1..8 of the record

    /// Reads the eight floats; the file holds fields 2 and 3 swapped.
    void Read(Loader& loader);
};

/// -1, 1 or 0 as the float key (the second 32-bit field) of the first record is smaller, greater or
/// equal; for sorting lists of record pointers by that key.
struct sFloatKeyRecord
{
    int32_t mFirst;
    float mKey;
};
int CompareByFloatKey(const sFloatKeyRecord* const* a, const sFloatKeyRecord* const* b);
