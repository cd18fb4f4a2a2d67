#include "storage/files/memory/mem_cache.h"

#include "storage/files/handles.h"

#include "core/utf8.h"

#include <list>
#include <mutex>
#include <optional>

namespace
{

struct sCacheEntry
{
    std::string mPath;
    VesCacheData mData;
    int mReferences = 0;
};

// Never destroyed: an archive that another file-static object keeps open may release its entry
// while the program exits, after this file's own objects would have gone.
std::mutex& gLock = *new std::mutex;
std::list<sCacheEntry>& gEntries = *new std::list<sCacheEntry>; ///< Newest first

bool SamePath(const std::string& a, const std::string& b)
{
    return Utf8CompareNoCase(a.c_str(), b.c_str()) == 0;
}

std::list<sCacheEntry>::iterator FindLocked(const std::string& path)
{
    for (auto it = gEntries.begin(); it != gEntries.end(); ++it)
        if (SamePath(it->mPath, path))
            return it;
    return gEntries.end();
}

/// Reads the whole file through its own mount; outside the lock, so that slow reads do not hold up
/// other threads and a cache path inside a cache path cannot deadlock.
VesCacheData LoadWhole(const std::string& path, VesError& error)
{
    Loader loader(path.c_str(), 0);
    if (!loader.IsOpen())
    {
        error = loader.Object() ? loader.Error() : VesError::UNKNOWN_FILESYSTEM;
        return nullptr;
    }
    auto data = std::make_shared<std::vector<uint8_t>>(loader.Remaining());
    if (loader.Read(data->data(), static_cast<uint32_t>(data->size())) != data->size())
    {
        error = loader.Error();
        return nullptr;
    }
    loader.Close();
    error = VesError::OK;
    return data;
}

VesCacheData AcquireEntry(const std::string& path, VesError& error)
{
    {
        std::lock_guard<std::mutex> lock(gLock);
        auto it = FindLocked(path);
        if (it != gEntries.end())
        {
            ++it->mReferences;
            error = VesError::OK;
            return it->mData;
        }
    }
    VesCacheData data = LoadWhole(path, error);
    if (!data)
        return nullptr;
    std::lock_guard<std::mutex> lock(gLock);
    auto it = FindLocked(path);
    if (it == gEntries.end())
    {
        gEntries.push_front({path, data, 0});
        it = gEntries.begin();
    }
    ++it->mReferences;
    return it->mData;
}

void ReleaseEntry(const std::string& path)
{
    std::lock_guard<std::mutex> lock(gLock);
    auto it = FindLocked(path);
    if (it != gEntries.end() && --it->mReferences <= 0)
        gEntries.erase(it);
}

} // namespace

std::unique_ptr<VesLoader> MemLoaderFactory::CreateLoader()
{
    return std::make_unique<MemLoader>();
}

MemLoader::~MemLoader()
{
    if (!mEntryPath.empty())
        ReleaseEntry(mEntryPath);
}

void MemLoader::OpenImpl(const char* translated)
{
    mEntryPath.clear();
    mData.reset();
    ServeMemory(nullptr, 0);
    if (!translated[0])
        return;
    std::optional<cVesQuietScope> quiet;
    if (IsQuiet())
        quiet.emplace();
    VesError error = VesError::OK;
    mData = AcquireEntry(translated, error);
    quiet.reset();
    if (!mData)
    {
        SetError(error, "open");
        return;
    }
    mEntryPath = translated;
    ServeMemory(mData->data(), static_cast<uint32_t>(mData->size()));
}

void MemLoader::CloseImpl()
{
    if (!mEntryPath.empty())
        ReleaseEntry(mEntryPath);
    mEntryPath.clear();
    mData.reset();
}

VesCacheData VesCacheAcquire(const char* path)
{
    VesError error = VesError::OK;
    return AcquireEntry(path, error);
}

void VesCacheRelease(const char* path)
{
    ReleaseEntry(path);
}

void VesCacheReleaseAll()
{
    std::lock_guard<std::mutex> lock(gLock);
    gEntries.clear();
}

size_t VesCacheCount()
{
    std::lock_guard<std::mutex> lock(gLock);
    return gEntries.size();
}
