#pragma once
// Builds ".ark" archives (for the data builder). Entries whose name hashes collide go to the named
// table, the others to the hashed table; both tables are sorted as the reader searches them.

#include "storage/files/compress/unpack_loader.h"

#include <cstdint>
#include <string>
#include <vector>

class VesSaver;

class cArkWriter
{
public:
    /// False for a name that is empty, holds a separator or repeats another (without regard to case).
    bool Add(std::string name, std::vector<uint8_t> data, eVesCompression compression);

    /// The archive file; the archive stream itself is compressed unless archiveCompression is Stored.
    std::vector<uint8_t> Build(eVesCompression archiveCompression) const;
    bool Write(VesSaver& saver, eVesCompression archiveCompression) const;

private:
    struct sPending
    {
        std::string mName;
        std::vector<uint8_t> mData;
        eVesCompression mCompression;
    };
    std::vector<sPending> mEntries;
};
