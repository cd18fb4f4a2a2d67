#include "storage/files/compress/compressor.h"
#include "storage/files/compress/lzss_codec.h"
#include "storage/files/compress/unpack_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{

std::vector<uint8_t> Unpack(const std::vector<uint8_t>& stream, eVesCompression type, VesError* error = nullptr)
{
    auto source = std::make_unique<VesMemoryLoader>(stream.data(), static_cast<uint32_t>(stream.size()));
    source->Open("");
    std::unique_ptr<VesLoader> loader = VesWrapUnpacker(std::move(source), static_cast<uint32_t>(type));
    std::vector<uint8_t> out(loader->Remaining());
    out.resize(loader->Read(out.data(), static_cast<uint32_t>(out.size())));
    if (error)
        *error = loader->Error();
    return out;
}

/// Text-like data with repeats near and far, and stretches of noise.
std::vector<uint8_t> SampleData(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> data;
    const char* words[] = {"track ", "spline ", "rider ", "throttle ", "lean ", "\x01\x02\x03\x04", "0000"};
    while (data.size() < size)
    {
        const uint32_t pick = random() % 10;
        if (pick < 7)
            for (const char* w = words[pick]; *w; ++w)
                data.push_back(static_cast<uint8_t>(*w));
        else if (pick == 7 && data.size() > 100)
            for (int i = 0; i < 40; ++i)
                data.push_back(data[data.size() - 97]);
        else
            data.push_back(static_cast<uint8_t>(random()));
    }
    data.resize(size);
    return data;
}

} // namespace

// Hand-made LZSS: a literal "A", then a match of 3 at ring position 4078 (where "A" went), giving
// overlapping repeats; then a first-item match from the zero-filled ring.
TEST(Lzss, DecodesHandMadeBytes)
{
    const std::vector<uint8_t> stream = {4, 0, 0, 0, 0x01, 'A', 0xEE, 0xF0};
    EXPECT_EQ(Unpack(stream, eVesCompression::Lzss), (std::vector<uint8_t>{'A', 'A', 'A', 'A'}));

    const std::vector<uint8_t> zeros = {3, 0, 0, 0, 0x00, 0x10, 0x00};
    EXPECT_EQ(Unpack(zeros, eVesCompression::Lzss), (std::vector<uint8_t>{0, 0, 0}));
}

TEST(Lzss, TruncatedCodeReportsEndOfFile)
{
    const std::vector<uint8_t> stream = {10, 0, 0, 0, 0xFF, 'a', 'b'};
    VesError error = VesError::OK;
    EXPECT_TRUE(Unpack(stream, eVesCompression::Lzss, &error).empty());
    EXPECT_EQ(error, VesError::END_OF_FILE);
}

TEST(Lzss, EmptyStreamReportsEndOfFileOnFirstRead)
{
    const std::vector<uint8_t> stream = {0, 0, 0, 0};
    auto source = std::make_unique<VesMemoryLoader>(stream.data(), 4);
    source->Open("");
    std::unique_ptr<VesLoader> loader = VesWrapUnpacker(std::move(source), 1);
    EXPECT_EQ(loader->Remaining(), 0u);
    EXPECT_EQ(loader->ReadU8(), 0);
    EXPECT_EQ(loader->Error(), VesError::END_OF_FILE);
}

// Decoding stops wherever its input or output runs out and resumes there: fed and drained in pieces of
// every small size, it must give the bytes that one call gives, whichever way each group is decoded.
TEST(Lzss, DecodesTheSameInAnyPieces)
{
    const std::vector<uint8_t> data = SampleData(20000, 5);
    const std::vector<uint8_t> stream = LzssEncode(data.data(), data.size());
    for (size_t inPiece : {size_t{1}, size_t{2}, size_t{7}, size_t{17}, size_t{18}, size_t{200}, stream.size()})
        for (size_t outPiece : {size_t{1}, size_t{3}, size_t{143}, size_t{144}, size_t{145}, size_t{4096}, size_t{4249},
                                size_t{9000}, data.size()})
        {
            cLzssDecoder decoder;
            std::vector<uint8_t> out;
            size_t in = 0;
            for (size_t step = 1; out.size() < data.size() && step > 0;)
            {
                // Each piece alone, with bytes beyond it that are not the stream's, so that reading or
                // writing past a piece shows.
                const size_t inSize = std::min(inPiece, stream.size() - in);
                std::vector<uint8_t> piece(inSize + 32, 0xFF), made(outPiece + 32, 0xFF);
                std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(in), inSize, piece.begin());
                size_t used = 0;
                const size_t wanted = std::min(outPiece, data.size() - out.size());
                step = decoder.Decode(piece.data(), inSize, used, made.data(), wanted);
                ASSERT_LE(step, wanted);
                ASSERT_EQ(made[wanted], 0xFF);
                out.insert(out.end(), made.begin(), made.begin() + static_cast<std::ptrdiff_t>(step));
                in += used;
                step += used;
            }
            EXPECT_EQ(out, data) << "in " << inPiece << " out " << outPiece;
        }
}

// Past its first ring's worth of output a call reads matches from the output itself: runs that overlap
// their own output (one byte and five bytes back), near and far matches, and the ring the next call starts
// from all come out the same, whole or in pieces.
TEST(Lzss, LongOutputsDecodeTheSameWholeOrInPieces)
{
    std::vector<uint8_t> data = SampleData(6000, 9);
    data.insert(data.end(), 300, 'x');
    for (int i = 0; i < 60; ++i)
        data.insert(data.end(), {'a', 'b', 'c', 'd', 'e'});
    const std::vector<uint8_t> tail = SampleData(7000, 9);
    data.insert(data.end(), tail.begin(), tail.end());
    const std::vector<uint8_t> stream = LzssEncode(data.data(), data.size());
    for (size_t outPiece : {size_t{5000}, size_t{8191}, data.size()})
    {
        cLzssDecoder decoder;
        std::vector<uint8_t> out(data.size() + 32, 0xFF);
        size_t in = 0, made = 0;
        while (made < data.size())
        {
            size_t used = 0;
            const size_t wanted = std::min(outPiece, data.size() - made);
            const size_t step = decoder.Decode(stream.data() + in, stream.size() - in, used, out.data() + made, wanted);
            ASSERT_GT(step, 0u);
            ASSERT_EQ(out[made + wanted], 0xFF) << "wrote past the piece";
            in += used;
            made += step;
        }
        out.resize(data.size());
        EXPECT_EQ(out, data) << "out " << outPiece;
    }
}

// A match of the write position itself reaches a whole ring back: by hand, a ring of literals and then
// such matches only, decoded in one call and a byte at a time.
TEST(Lzss, AMatchOfTheWritePositionRepeatsTheBytesAWholeRingBack)
{
    std::vector<uint8_t> stream, expected;
    for (uint32_t i = 0; i < Lzss::kRingSize; ++i)
    {
        if (i % 8 == 0)
            stream.push_back(0xFF);
        stream.push_back(static_cast<uint8_t>(i * 7 + i / 256));
        expected.push_back(stream.back());
    }
    // After a whole ring of literals the write position is back at the start; every match of 18 keeps it
    // there modulo the ring as the matches advance it together with their source.
    uint32_t write = Lzss::kStartPosition;
    for (int item = 0; item < 20 * 8; ++item)
    {
        if (item % 8 == 0)
            stream.push_back(0x00);
        stream.push_back(static_cast<uint8_t>(write & 0xFF));
        stream.push_back(static_cast<uint8_t>((write >> 4 & 0xF0) | (Lzss::kMaxMatch - Lzss::kMinMatch)));
        for (uint32_t k = 0; k < Lzss::kMaxMatch; ++k)
            expected.push_back(expected[expected.size() - Lzss::kRingSize]);
        write = (write + Lzss::kMaxMatch) & (Lzss::kRingSize - 1);
    }
    for (size_t outPiece : {expected.size(), size_t{1}})
    {
        cLzssDecoder decoder;
        std::vector<uint8_t> out(expected.size());
        size_t in = 0, made = 0;
        while (made < out.size())
        {
            size_t used = 0;
            const size_t step = decoder.Decode(stream.data() + in, stream.size() - in, used, out.data() + made,
                                               std::min(outPiece, out.size() - made));
            ASSERT_GT(step, 0u);
            in += used;
            made += step;
        }
        EXPECT_EQ(out, expected) << "out " << outPiece;
    }
}

// Hand-made LZAH: the first symbol of a fresh tree. Symbol 'A' (65) is leaf 65; its path from the
// root in the initial balanced tree is the code below, written most significant bit first.
TEST(Lzah, DecodesHandMadeBytes)
{
    cLzahTree tree;
    tree.Start();
    std::vector<int> bits;
    for (int k = tree.mParent[65 + Lzah::kNodes]; k != Lzah::kRoot; k = tree.mParent[k])
        bits.insert(bits.begin(), k & 1);
    ASSERT_EQ(bits.size(), 9u); // 314 leaves: the 256 lowest sit 9 levels deep
    uint16_t code = 0;
    for (int b : bits)
        code = static_cast<uint16_t>(code << 1 | b);
    const uint8_t high = static_cast<uint8_t>(code >> 1);
    const uint8_t low = static_cast<uint8_t>((code & 1) << 7);
    const std::vector<uint8_t> stream = {1, 0, 0, 0, high, low};
    EXPECT_EQ(Unpack(stream, eVesCompression::Lzah), (std::vector<uint8_t>{'A'}));
}

TEST(Lzah, PositionCodesAreCanonical)
{
    const Lzah::sPositionCodes& codes = Lzah::PositionCodes();
    EXPECT_EQ(codes.mCode[0], 0x00);
    EXPECT_EQ(codes.mLength[0], 3);
    EXPECT_EQ(codes.mCode[1], 0x20);
    EXPECT_EQ(codes.mCode[4], 0x50);
    EXPECT_EQ(codes.mCode[12], 0x90);
    EXPECT_EQ(codes.mCode[24], 0xC0);
    EXPECT_EQ(codes.mCode[48], 0xF0);
    EXPECT_EQ(codes.mLength[63], 8);
    EXPECT_EQ(codes.mCode[63], 0xFF);
}

TEST(Compression, RoundTripsBothFormats)
{
    for (const eVesCompression type : {eVesCompression::Lzss, eVesCompression::Lzah})
    {
        for (const size_t size : {size_t{0}, size_t{1}, size_t{1023}, size_t{1024}, size_t{1025}, size_t{70000}})
        {
            const std::vector<uint8_t> data = SampleData(size, static_cast<uint32_t>(size));
            const std::vector<uint8_t> stream = VesCompress(type, data.data(), data.size());
            VesError error = VesError::OK;
            EXPECT_EQ(Unpack(stream, type, &error), data) << "type " << static_cast<int>(type) << " size " << size;
            EXPECT_EQ(error, VesError::OK);
        }
    }
}

TEST(Compression, LongRunsAndFrequencyRebuildRoundTrip)
{
    // 200 KB of one byte drives the LZAH tree past its frequency limit many times.
    std::vector<uint8_t> data(200000, 'x');
    for (size_t i = 0; i < data.size(); i += 4099)
        data[i] = static_cast<uint8_t>(i);
    for (const eVesCompression type : {eVesCompression::Lzss, eVesCompression::Lzah})
    {
        const std::vector<uint8_t> stream = VesCompress(type, data.data(), data.size());
        EXPECT_LT(stream.size(), data.size() / 8);
        EXPECT_EQ(Unpack(stream, type), data);
    }
}

TEST(Compression, UnknownTypeHandsTheSourceBack)
{
    const std::vector<uint8_t> bytes = {1, 2, 3};
    auto source = std::make_unique<VesMemoryLoader>(bytes.data(), 3);
    VesLoader* raw = source.get();
    EXPECT_EQ(VesWrapUnpacker(std::move(source), 5).get(), raw);
}
