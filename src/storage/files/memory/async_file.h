#pragma once
// The single whole-file read of the front end's background loading (mount "fe_async"): the file is
// read into one buffer, and every loader of the mount reads that buffer, whatever path it is given.

#include "storage/files/buffered_loader.h"
#include "storage/files/ves_factory.h"

#include <memory>
#include <vector>

/// Reads the file at a native path (separators and case as the library keeps them) whole. False when
/// it cannot be opened or read, so that nobody waits for a read that will never complete.
bool WinAsyncFileStartRead(const char* nativePath);
/// True once the started read has completed; false when no file is held.
bool WinAsyncFilePoll();
/// Forgets the file and its buffer (loaders still reading keep the buffer until they close).
bool WinAsyncFileClose();

class WinAsyncFileFactory : public VesFactory
{
public:
    explicit WinAsyncFileFactory(const char* name = "fe_async") : VesFactory(name, nullptr, '\\') {}
    std::unique_ptr<VesLoader> CreateLoader() override;
};

class WinAsyncFileLoader : public MemoryBackedLoader
{
protected:
    void OpenImpl(const char* translated) override;
    void CloseImpl() override { mData.reset(); }

private:
    std::shared_ptr<const std::vector<uint8_t>> mData;
};
