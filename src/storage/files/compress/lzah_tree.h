#pragma once
// The adaptive Huffman code of LZAH: 314 symbols (256 bytes and the match lengths 3 to 60) in a tree
// of 627 nodes kept in order of rising frequency, with siblings side by side.

#include <cstdint>

namespace Lzah
{
constexpr uint32_t kRingSize = 4096;
constexpr uint32_t kLookAhead = 60;
constexpr uint32_t kStartPosition = kRingSize - kLookAhead;
constexpr uint32_t kMinMatch = 3;
constexpr int kSymbols = 256 - kMinMatch + 1 + kLookAhead; ///< 314
constexpr int kNodes = kSymbols * 2 - 1;                   ///< 627
constexpr int kRoot = kNodes - 1;
constexpr uint32_t kMaxFrequency = 0x8000;

/// The fixed prefix code of the upper six bits of a match position.
struct sPositionCodes
{
    uint8_t mCode[64];         ///< Left-aligned in eight bits
    uint8_t mLength[64];       ///< 3 to 8 bits
    uint8_t mDecodeValue[256]; ///< By the next eight bits of the stream
    uint8_t mDecodeLength[256];
};
const sPositionCodes& PositionCodes();
} // namespace Lzah

class cLzahTree
{
public:
    void Start();
    /// Counts one more use of the symbol and restores the order; rebuilds at the frequency limit.
    void Update(int symbol);

    /// Children of node n are mSon[n] (bit 0) and mSon[n] + 1 (bit 1); values >= kNodes are leaves.
    int16_t mSon[Lzah::kNodes];
    /// Parent of each node; leaf s has its node at mParent[s + kNodes].
    int16_t mParent[Lzah::kNodes + Lzah::kSymbols];
    uint16_t mFrequency[Lzah::kNodes + 1]; ///< The extra entry is a sentinel above every count

private:
    void Rebuild();
};
