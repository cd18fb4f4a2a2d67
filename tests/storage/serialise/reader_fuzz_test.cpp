// Damaged files fed to the readers: every one must give an error or a result, never a crash, a hang
// or a huge allocation (run under the address sanitiser to see the last).

#include "storage/serialise/serialise_bin.h"

#include "memory_file.h"
#include "storage/serialise/serialise_xml.h"

#include "sample_object.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace Pemm;

namespace
{
using tBytes = std::vector<uint8_t>;
constexpr uint32_t kSeed = 20261228;
constexpr int32_t kRounds = 1500;
constexpr size_t kMaxLength = 4096;

/// Reads everything a file might hold, the way object code does: nodes, lists, arrays and texts.
struct sGreedyReader : ISerialisable
{
    bool Serialise(cSerialise& s) override
    {
        sSampleObject sample;
        sample.Serialise(s);
        float* floats = nullptr;
        int32_t* ints = nullptr;
        uint32_t floatCount = 0, intCount = 0;
        s.SerialiseFloatArray("Floats", floats, floatCount);
        s.SerialiseIntArray("Ints", ints, intCount);
        delete[] floats;
        delete[] ints;
        char* text = nullptr;
        s.SerialiseNewText("Name", text);
        delete[] text;
        char buffer[8];
        s.SerialiseAttribute("Name", buffer, sizeof(buffer));
        const int32_t count = s.CountNodes("Item");
        if (count > 0 && s.BeginNode("Item"))
        {
            int32_t walked = 0;
            do
            {
                int32_t value = 0;
                s.SerialiseInt("V", value, kIntMin, kIntMax);
                s.NodeName();
            } while (++walked < 100 && s.NextNode("Item"));
            s.EndNode();
        }
        if (s.BeginNode(nullptr))
        {
            s.FirstNode(nullptr);
            s.EndNode();
        }
        return true;
    }
};

struct sWriter : ISerialisable
{
    bool Serialise(cSerialise& s) override
    {
        sSampleObject sample;
        sample.Serialise(s);
        float floats[3] = {1, -2, 3};
        int32_t ints[2] = {-4, 5};
        float* f = floats;
        int32_t* i = ints;
        uint32_t three = 3, two = 2;
        s.SerialiseFloatArray("Floats", f, three);
        s.SerialiseIntArray("Ints", i, two);
        for (int32_t n = 0; n < 3; ++n)
        {
            s.BeginNode("Item", eNodeKind::NamedObject);
            s.SerialiseInt("V", n, kIntMin, kIntMax);
            s.EndNode();
        }
        return true;
    }
};

template <class T>
tBytes SaveWith(uint32_t flags)
{
    cMemoryFile file(Store::kModeWrite, "seed");
    T s(&file, flags, 1.0f);
    s.Begin();
    sWriter writer;
    writer.Serialise(s);
    s.End();
    return file.Bytes();
}

tBytes Mutate(const tBytes& original, std::mt19937& random)
{
    tBytes bytes = original;
    switch (random() % 4)
    {
    case 0: // truncated
        bytes.resize(random() % (bytes.size() + 1));
        break;
    case 1: // bytes changed
        for (uint32_t n = 1 + random() % 8; n && !bytes.empty(); --n)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        break;
    case 2: // a large word somewhere: counts and sizes
        if (bytes.size() >= 4)
        {
            const size_t at = random() % (bytes.size() - 3);
            const uint32_t word = random() % 2 ? 0xFFFFFFF0u : static_cast<uint32_t>(random());
            for (int b = 0; b < 4; ++b)
                bytes[at + b] = static_cast<uint8_t>(word >> (8 * b));
        }
        break;
    default: // a run copied from elsewhere, as a damaged disk sector might
        if (bytes.size() > 8)
        {
            const size_t from = random() % bytes.size();
            const size_t to = random() % bytes.size();
            const size_t length = std::min<size_t>(random() % 64, std::min(bytes.size() - from, bytes.size() - to));
            std::copy(original.begin() + from, original.begin() + from + length, bytes.begin() + to);
        }
        break;
    }
    if (bytes.size() > kMaxLength)
        bytes.resize(kMaxLength);
    return bytes;
}

template <class T>
void Read(const tBytes& bytes, uint32_t flags)
{
    cMemoryFile file(Store::kModeRead, "fuzz", bytes);
    T s(&file, flags, 1.0f);
    if (s.Begin())
    {
        sGreedyReader reader;
        reader.Serialise(s);
        s.End();
    }
    EXPECT_TRUE(file.IsClosed());
}
} // namespace

TEST(ReaderFuzz, DamagedXmlFiles)
{
    std::mt19937 random(kSeed);
    const tBytes seed = SaveWith<cSerialiseXML>(0);
    for (int32_t round = 0; round < kRounds; ++round)
    {
        const tBytes bytes = Mutate(seed, random);
        Read<cSerialiseXML>(bytes, SerialiseFlag::kKeepLog);
        cXMLDocument document(round % 2 == 1);
        document.ParseText(std::string(bytes.begin(), bytes.end()).c_str());
    }
}

TEST(ReaderFuzz, DamagedBinaryFiles)
{
    std::mt19937 random(kSeed + 1);
    const uint32_t forms[] = {0, SerialiseFlag::kPacked, SerialiseFlag::kNameless, SerialiseFlag::kNoHeader};
    for (const uint32_t form : forms)
    {
        const tBytes seed = SaveWith<cSerialiseBIN>(form);
        for (int32_t round = 0; round < kRounds; ++round)
            Read<cSerialiseBIN>(Mutate(seed, random), SerialiseFlag::kKeepLog | (form & SerialiseFlag::kNoHeader));
    }
}

TEST(ReaderFuzz, DynamicCreationOfDamagedFiles)
{
    std::mt19937 random(kSeed + 2);
    const uint32_t flags = SerialiseFlag::kClassTable | SerialiseFlag::kCreateOnDemand;
    for (const bool binary : {false, true})
    {
        const tBytes seed = binary ? SaveWith<cSerialiseBIN>(flags) : SaveWith<cSerialiseXML>(flags);
        for (int32_t round = 0; round < kRounds / 3; ++round)
        {
            const tBytes bytes = Mutate(seed, random);
            if (binary)
                Read<cSerialiseBIN>(bytes, flags);
            else
                Read<cSerialiseXML>(bytes, flags);
        }
    }
}
