#pragma once
// The archive that was opened last, kept with its directory so that its next entries need no second
// read of the archive's head. Entries hold the archive they came from, so replacing or closing the
// cached archive never pulls it from under a reader, and readers on several threads are safe.

#include "storage/files/archive/ark_directory.h"
#include "storage/files/ves_error.h"

#include <memory>
#include <string>
#include <vector>

class VesLoader;

class cArkArchive
{
public:
    cArkArchive();
    ~cArkArchive();
    /// Opens the archive at a library path and reads its directory; null with the error on failure.
    static std::shared_ptr<cArkArchive> Load(const std::string& path, VesError& error);

    const std::string& Path() const { return mPath; }
    const cArkDirectory& Directory() const { return mDirectory; }

    /// A loader positioned on the entry's data (a new one over the archive file for a stored archive,
    /// a view of the unpacked stream for a compressed one); null with the error on failure.
    std::unique_ptr<VesLoader> OpenHost(const sArkEntry& entry, VesError& error) const;

private:
    std::string mPath;
    cArkDirectory mDirectory;
    std::shared_ptr<std::vector<uint8_t>> mUnpacked; ///< The archive stream of a compressed archive
    /// The loader that read the head, kept open while the archive is cached, so that an archive held
    /// in the memory cache stays there between its entries.
    std::unique_ptr<VesLoader> mHead;
};

/// The cached archive of the path, loading it (and dropping the previous one) when needed.
std::shared_ptr<cArkArchive> ArkAcquire(const std::string& path, VesError& error);
/// Forgets the cached archive.
void ArkCloseArchive();
/// Closes the cached archive, then sets whether archives stay cached once their entry is closed.
void VesSetArchiveKeepOpen(bool keep);
bool VesArchiveKeepOpen();
/// How many times an archive's head has been read (tests use it to see the cache at work).
uint32_t ArkLoadCount();
