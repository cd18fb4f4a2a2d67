#include "storage/files/archive/ark_writer.h"

#include "storage/files/archive/ark_directory.h"
#include "storage/files/compress/compressor.h"
#include "storage/files/ves_objects.h"

#include <algorithm>
#include <map>

namespace
{

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void AppendU32(std::vector<uint8_t>& out, uint32_t value)
{
    out.resize(out.size() + 4);
    PutU32(out, out.size() - 4, value);
}

} // namespace

bool cArkWriter::Add(std::string name, std::vector<uint8_t> data, eVesCompression compression)
{
    if (name.empty() || name.find_first_of("/\\") != std::string::npos)
        return false;
    for (const sPending& entry : mEntries)
        if (ArkCompareNames(entry.mName, name) == 0)
            return false;
    mEntries.push_back({std::move(name), std::move(data), compression});
    return true;
}

std::vector<uint8_t> cArkWriter::Build(eVesCompression archiveCompression) const
{
    std::map<uint32_t, int> hashUses;
    for (const sPending& entry : mEntries)
        ++hashUses[ArkHashName(entry.mName)];
    std::vector<const sPending*> hashed;
    std::vector<const sPending*> named;
    for (const sPending& entry : mEntries)
        (hashUses[ArkHashName(entry.mName)] == 1 ? hashed : named).push_back(&entry);
    std::sort(hashed.begin(), hashed.end(),
              [](const sPending* a, const sPending* b) { return ArkHashName(a->mName) < ArkHashName(b->mName); });
    std::sort(named.begin(), named.end(),
              [](const sPending* a, const sPending* b) { return ArkCompareNames(a->mName, b->mName) < 0; });

    // Directory block: header, hashed table, named table, names.
    const uint32_t hashedAt = 16;
    const uint32_t namedAt = hashedAt + 16 * static_cast<uint32_t>(hashed.size());
    uint32_t namesAt = namedAt + 16 * static_cast<uint32_t>(named.size());
    std::vector<uint8_t> block(namesAt);
    PutU32(block, 0, static_cast<uint32_t>(hashed.size()));
    PutU32(block, 4, hashedAt);
    PutU32(block, 8, static_cast<uint32_t>(named.size()));
    PutU32(block, 12, namedAt);
    std::vector<uint32_t> nameOffsets;
    for (const sPending* entry : named)
    {
        nameOffsets.push_back(static_cast<uint32_t>(block.size()));
        block.insert(block.end(), entry->mName.begin(), entry->mName.end());
        block.push_back(0);
    }

    // A stored archive's stream is the file itself (its type word included); a compressed one starts
    // with the directory size.
    const bool stored = archiveCompression == eVesCompression::Stored;
    const uint32_t streamStart = stored ? 4u : 0u;
    uint32_t position = streamStart + 4 + static_cast<uint32_t>(block.size());
    std::vector<uint8_t> data;
    auto place = [&](const sPending* entry, size_t slot, uint32_t last) {
        std::vector<uint8_t> bytes = entry->mCompression == eVesCompression::Stored
                                         ? entry->mData
                                         : VesCompress(entry->mCompression, entry->mData.data(), entry->mData.size());
        PutU32(block, slot, static_cast<uint32_t>(entry->mCompression));
        PutU32(block, slot + 4, position);
        PutU32(block, slot + 8, static_cast<uint32_t>(bytes.size()));
        PutU32(block, slot + 12, last);
        position += static_cast<uint32_t>(bytes.size());
        data.insert(data.end(), bytes.begin(), bytes.end());
    };
    for (size_t i = 0; i < hashed.size(); ++i)
        place(hashed[i], hashedAt + 16 * i, ArkHashName(hashed[i]->mName));
    for (size_t i = 0; i < named.size(); ++i)
        place(named[i], namedAt + 16 * i, nameOffsets[i]);

    std::vector<uint8_t> stream;
    AppendU32(stream, static_cast<uint32_t>(block.size()));
    stream.insert(stream.end(), block.begin(), block.end());
    stream.insert(stream.end(), data.begin(), data.end());

    std::vector<uint8_t> file;
    AppendU32(file, static_cast<uint32_t>(archiveCompression));
    if (stored)
    {
        file.insert(file.end(), stream.begin(), stream.end());
    }
    else
    {
        const std::vector<uint8_t> packed = VesCompress(archiveCompression, stream.data(), stream.size());
        file.insert(file.end(), packed.begin(), packed.end());
    }
    return file;
}

bool cArkWriter::Write(VesSaver& saver, eVesCompression archiveCompression) const
{
    const std::vector<uint8_t> file = Build(archiveCompression);
    return saver.Write(file.data(), static_cast<uint32_t>(file.size()));
}
