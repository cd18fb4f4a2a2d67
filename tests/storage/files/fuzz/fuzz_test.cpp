// Damaged input fed to the readers: truncated and mutated archives, compressed streams and string
// files, from a fixed seed. Each must give an error or a result; under the sanitizers a crash, a read
// out of bounds or a huge allocation fails the run, and a hang fails it through the test's time-out.

#include "../mount_fixture.h"

#include "storage/files/archive/ark_writer.h"
#include "storage/files/compress/compressor.h"
#include "storage/files/strings/language_strings.h"

#include "core/language_table.h"

#include <cstring>
#include <random>

namespace
{

constexpr uint32_t kSeed = 20261228;
constexpr int kRounds = 400;
constexpr uint32_t kMaxOutput = 1u << 20; ///< Bytes a reader takes from one stream at most

std::vector<uint8_t> Text(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i)
        data[i] = i > 8 && random() % 3 ? data[i - 1 - random() % 8] : static_cast<uint8_t>('a' + random() % 26);
    return data;
}

std::vector<uint8_t> Mutate(std::vector<uint8_t> bytes, std::mt19937& random)
{
    switch (random() % 4)
    {
    case 0: // Cut short
        bytes.resize(bytes.empty() ? 0 : random() % bytes.size());
        break;
    case 1: // A few bytes changed
        for (uint32_t n = 1 + random() % 8; n > 0 && !bytes.empty(); --n)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        break;
    case 2: // A word made large, where counts and offsets live
        if (bytes.size() >= 4)
        {
            const uint32_t values[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x00100000u, 0xFFFFu};
            const size_t at = (random() % (bytes.size() / 4)) * 4;
            const uint32_t v = values[random() % 5];
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
        }
        break;
    default: // Bytes inserted
        if (!bytes.empty())
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(random() % bytes.size()), 1 + random() % 16,
                         static_cast<uint8_t>(random()));
        break;
    }
    return bytes;
}

void Drain(Loader& loader, std::mt19937& random)
{
    std::vector<uint8_t> buffer(4096);
    uint32_t taken = 0;
    while (loader.IsOpen() && loader.Error() == VesError::OK && taken < kMaxOutput && loader.Remaining() > 0)
    {
        switch (random() % 4)
        {
        case 0: loader.ReadU32(); break;
        case 1: loader.ReadU8(); break;
        case 2: loader.Seek(static_cast<int64_t>(random() % 64), true); break;
        default: taken += loader.Read(buffer.data(), static_cast<uint32_t>(buffer.size())); break;
        }
        taken += 4;
    }
}

} // namespace

using Fuzz = MountFixture;

TEST_F(Fuzz, DamagedCompressedStreams)
{
    std::mt19937 random(kSeed);
    const std::vector<uint8_t> data = Text(20000, 1);
    const std::vector<uint8_t> streams[] = {VesCompress(eVesCompression::Lzss, data.data(), data.size()),
                                            VesCompress(eVesCompression::Lzah, data.data(), data.size())};
    for (int round = 0; round < kRounds; ++round)
    {
        const uint32_t type = 1 + random() % 2;
        const std::vector<uint8_t> bytes = Mutate(streams[type - 1], random);
        auto source = std::make_unique<VesMemoryLoader>(bytes.data(), static_cast<uint32_t>(bytes.size()));
        source->Open("");
        std::unique_ptr<VesLoader> loader = VesWrapUnpacker(std::move(source), type);
        std::vector<uint8_t> out(4096);
        uint32_t taken = 0;
        while (loader->Error() == VesError::OK && loader->Remaining() > 0 && taken < kMaxOutput)
            taken += loader->Read(out.data(), static_cast<uint32_t>(out.size()));
        EXPECT_LE(taken, kMaxOutput + out.size());
    }
}

TEST_F(Fuzz, DamagedArchives)
{
    std::mt19937 random(kSeed + 1);
    const char* names[] = {"plain.bin", "small.lzss", "big.lzah", "a@.dat", "b!.dat"};
    std::vector<std::vector<uint8_t>> archives;
    for (const eVesCompression archiveType : {eVesCompression::Stored, eVesCompression::Lzss, eVesCompression::Lzah})
    {
        cArkWriter writer;
        writer.Add(names[0], Text(3000, 2), eVesCompression::Stored);
        writer.Add(names[1], Text(500, 3), eVesCompression::Lzss);
        writer.Add(names[2], Text(9000, 4), eVesCompression::Lzah);
        writer.Add(names[3], Text(40, 5), eVesCompression::Stored);
        writer.Add(names[4], Text(60, 6), eVesCompression::Lzah);
        archives.push_back(writer.Build(archiveType));
    }
    for (int round = 0; round < kRounds; ++round)
    {
        mFolder.Write("tracks/fuzz.ark", Mutate(archives[random() % archives.size()], random));
        ArkCloseArchive();
        for (const char* name : names)
        {
            const std::string path = std::string("track_archive(noassert)|fuzz/") + name;
            Loader loader(path.c_str());
            Drain(loader, random);
        }
    }
    EXPECT_TRUE(gReports().empty());
}

TEST_F(Fuzz, DamagedStringFiles)
{
    std::mt19937 random(kSeed + 2);
    ArkFactory rootArchive("root_archive", "data|");
    ArkFactory rootExe("root_exe", "data|nowhere\\");
    VesRegisterFactory(&rootArchive);
    VesRegisterFactory(&rootExe);
    std::vector<uint8_t> msg = {3, 0, 0, 0, 12, 0, 0, 0, 16, 0, 0, 0, 17, 0, 0, 0};
    for (const char* text : {"Go!", "", "Retry"})
        msg.insert(msg.end(), text, text + std::strlen(text) + 1);
    for (int round = 0; round < kRounds; ++round)
    {
        cArkWriter writer;
        writer.Add("English.msg", Mutate(msg, random), eVesCompression::Stored);
        mFolder.Write("frontend.ark", writer.Build(eVesCompression::Stored));
        ArkCloseArchive();
        if (!LoadLanguageStrings("English", 1))
            continue;
        for (int32_t id = 0x10000; id < 0x10000 + 8; ++id)
            EXPECT_NE(LanguageTable::GetString(id), nullptr);
    }
}
