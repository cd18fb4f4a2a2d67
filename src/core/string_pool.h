#pragma once

// A pool of texts stored back to back with their terminators and never removed. Adding a text that is already
// there, whole or as the tail of a longer text, gives the stored bytes again.

#include <cstddef>
#include <cstdint>

class SpaghettiPlate
{
public:
    virtual ~SpaghettiPlate() = default;
    /// The pooled copy of text, or null (with a debug line) when the pool has no room for it.
    virtual const char* Add(const char* text) = 0;
};

/// Finds text in the arena [start, end) or appends it when it fits below start + capacity.
const char* AddToStringPool(char* start, char*& end, size_t capacity, const char* text);

template <size_t N>
class Spaghetti : public SpaghettiPlate
{
public:
    Spaghetti() = default;
    Spaghetti(const Spaghetti&) = delete;
    Spaghetti& operator=(const Spaghetti&) = delete;

    const char* Add(const char* text) override { return AddToStringPool(mArena, mEnd, N, text); }
    size_t Used() const { return static_cast<size_t>(mEnd - mArena); }

private:
    char mArena[N];
    char* mEnd = mArena;
};

using cStringPool = Spaghetti<32768>;
