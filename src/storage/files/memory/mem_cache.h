#pragma once
// The memory cache (mount "cache"): whole files held in memory, shared by path and counted, so that
// an archive or a sound bank read many times is read from the disk once. "cache|data|x" caches the
// file "data|x".

#include "storage/files/buffered_loader.h"
#include "storage/files/ves_factory.h"

#include <memory>
#include <vector>

using VesCacheData = std::shared_ptr<const std::vector<uint8_t>>;

class MemLoaderFactory : public VesFactory
{
public:
    explicit MemLoaderFactory(const char* name = "cache") : VesFactory(name, nullptr, '/') {}
    std::unique_ptr<VesLoader> CreateLoader() override;
};

/// Reads a cached file from memory; holds one reference on its entry while open.
class MemLoader : public MemoryBackedLoader
{
public:
    ~MemLoader() override;

protected:
    void OpenImpl(const char* translated) override;
    void CloseImpl() override;

private:
    std::string mEntryPath;
    VesCacheData mData;
};

/// The data of the entry of a path (a path of another mount), loaded when missing, with one more
/// reference; null when the file cannot be read.
VesCacheData VesCacheAcquire(const char* path);
/// Gives back one reference of the entry; a path without an entry is ignored.
void VesCacheRelease(const char* path);
/// Frees every entry whatever its count. Loaders still reading keep their data until they close.
void VesCacheReleaseAll();
/// How many entries the cache holds.
size_t VesCacheCount();
