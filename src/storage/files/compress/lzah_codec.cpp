#include "storage/files/compress/lzah_codec.h"

#include "storage/files/compress/match_finder.h"

using namespace Lzah;

namespace
{

class cBitWriter
{
public:
    explicit cBitWriter(std::vector<uint8_t>& out) : mOut(out) {}
    void Put(uint32_t bits, uint32_t count) // The low count bits, most significant first
    {
        for (uint32_t i = count; i-- > 0;)
        {
            mByte = static_cast<uint8_t>(mByte << 1 | (bits >> i & 1u));
            if (++mUsed == 8)
            {
                mOut.push_back(mByte);
                mByte = 0;
                mUsed = 0;
            }
        }
    }
    void Finish()
    {
        if (mUsed)
            mOut.push_back(static_cast<uint8_t>(mByte << (8 - mUsed)));
        mUsed = 0;
    }

private:
    std::vector<uint8_t>& mOut;
    uint8_t mByte = 0;
    uint32_t mUsed = 0;
};

void PutSymbol(cLzahTree& tree, cBitWriter& bits, int symbol)
{
    uint8_t path[kNodes];
    int depth = 0;
    for (int k = tree.mParent[symbol + kNodes]; k != kRoot; k = tree.mParent[k])
        path[depth++] = static_cast<uint8_t>(k & 1);
    while (depth > 0)
        bits.Put(path[--depth], 1);
    tree.Update(symbol);
}

void PutPosition(cBitWriter& bits, uint32_t position)
{
    const sPositionCodes& codes = PositionCodes();
    const uint32_t upper = position >> 6;
    bits.Put(codes.mCode[upper] >> (8 - codes.mLength[upper]), codes.mLength[upper]);
    bits.Put(position & 0x3F, 6);
}

} // namespace

std::vector<uint8_t> LzahEncode(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> coded;
    coded.reserve(size / 2 + 16);
    cBitWriter bits(coded);
    cLzahTree tree;
    tree.Start();
    cMatchFinder finder(data, size, kRingSize - 1);
    size_t at = 0;
    while (at < size)
    {
        const sMatch match = finder.Longest(at, kLookAhead, true);
        if (match.mLength >= kMinMatch)
        {
            PutSymbol(tree, bits, static_cast<int>(256 - kMinMatch + match.mLength));
            PutPosition(bits, match.mDistance - 1);
            finder.Advance(at, match.mLength);
            at += match.mLength;
        }
        else
        {
            PutSymbol(tree, bits, data[at]);
            finder.Advance(at, 1);
            ++at;
        }
    }
    bits.Finish();
    return coded;
}
