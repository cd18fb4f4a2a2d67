#include "storage/files/archive/ark_cache.h"

#include "storage/files/archive/ark_window.h"
#include "storage/files/buffered_loader.h"
#include "storage/files/compress/unpack_loader.h"
#include "storage/files/ves_factory.h"

#include <atomic>
#include <mutex>

namespace
{

std::mutex gCacheLock;
std::shared_ptr<cArkArchive> gCached;
std::atomic<bool> gKeepOpen{true};
std::atomic<uint32_t> gLoadCount{0};

std::unique_ptr<VesLoader> OpenArchiveFile(const std::string& path, VesError& error)
{
    VesFactory* factory = VesFindFactory(path.c_str());
    std::unique_ptr<VesLoader> loader = factory ? factory->NewLoader() : nullptr;
    if (!loader)
    {
        error = VesError::UNKNOWN_FILESYSTEM;
        return nullptr;
    }
    loader->SetFactory(factory);
    if (!loader->Open(path.c_str()))
    {
        error = loader->Error();
        return nullptr;
    }
    return loader;
}

/// The whole stream of a compressed archive, grown as it is decoded so that a size word that lies
/// costs only what the code really yields.
bool Unpack(std::unique_ptr<VesLoader> file, uint32_t type, std::vector<uint8_t>& out, VesError& error)
{
    std::unique_ptr<VesLoader> stream = VesWrapUnpacker(std::move(file), type);
    if (stream->Error() != VesError::OK)
    {
        error = stream->Error();
        return false;
    }
    uint32_t left = stream->Remaining();
    constexpr uint32_t kPiece = 65536;
    while (left > 0)
    {
        const uint32_t n = left < kPiece ? left : kPiece;
        const size_t at = out.size();
        out.resize(at + n);
        if (stream->Read(out.data() + at, n) != n)
        {
            error = stream->Error() != VesError::OK ? stream->Error() : VesError::END_OF_FILE;
            return false;
        }
        left -= n;
    }
    return true;
}

} // namespace

cArkArchive::cArkArchive() = default;
cArkArchive::~cArkArchive() = default;

std::shared_ptr<cArkArchive> cArkArchive::Load(const std::string& path, VesError& error)
{
    error = VesError::OK;
    std::unique_ptr<VesLoader> file = OpenArchiveFile(path, error);
    if (!file)
        return nullptr;
    gLoadCount.fetch_add(1);
    auto archive = std::make_shared<cArkArchive>();
    archive->mPath = path;
    const uint32_t fileSize = file->Remaining();
    const uint32_t type = file->ReadU32();
    std::vector<uint8_t> head;
    uint64_t streamSize = 0;
    uint32_t directorySize = 0;
    if (type == static_cast<uint32_t>(eVesCompression::Stored) || type > 2)
    {
        // Stored: the archive stream is the file itself, so positions are file offsets.
        streamSize = fileSize;
        directorySize = file->ReadU32();
        if (file->Error() == VesError::OK && directorySize <= fileSize && fileSize - directorySize >= 8)
        {
            head.resize(directorySize);
            file->Read(head.data(), directorySize);
        }
        else if (file->Error() == VesError::OK)
        {
            error = VesError::INVALID_ARGUMENT;
        }
        if (file->Error() != VesError::OK)
            error = file->Error();
    }
    else
    {
        archive->mUnpacked = std::make_shared<std::vector<uint8_t>>();
        std::vector<uint8_t>& stream = *archive->mUnpacked;
        if (Unpack(std::move(file), type, stream, error))
        {
            streamSize = stream.size();
            directorySize = stream.size() >= 4
                                ? stream[0] | stream[1] << 8 | stream[2] << 16 | static_cast<uint32_t>(stream[3]) << 24
                                : 0;
            if (stream.size() < 4 || directorySize > stream.size() - 4)
                error = VesError::INVALID_ARGUMENT;
            else
                head.assign(stream.begin() + 4, stream.begin() + 4 + directorySize);
        }
    }
    if (error == VesError::OK && !archive->mDirectory.Parse(head.data(), head.size(), streamSize))
        error = VesError::INVALID_ARGUMENT;
    if (error != VesError::OK)
        return nullptr;
    archive->mHead = std::move(file); // Empty for a compressed archive, whose loader went to Unpack
    return archive;
}

std::unique_ptr<VesLoader> cArkArchive::OpenHost(const sArkEntry& entry, VesError& error) const
{
    std::unique_ptr<VesLoader> host;
    if (mUnpacked)
    {
        host =
            std::make_unique<VesMemoryLoader>(mUnpacked->data(), static_cast<uint32_t>(mUnpacked->size()), mUnpacked);
        host->Open("");
    }
    else
    {
        host = OpenArchiveFile(mPath, error);
        if (!host)
            return nullptr;
    }
    if (!host->Seek(entry.mPosition, false))
    {
        error = host->Error();
        return nullptr;
    }
    return host;
}

std::shared_ptr<cArkArchive> ArkAcquire(const std::string& path, VesError& error)
{
    std::lock_guard<std::mutex> lock(gCacheLock);
    if (gCached && gCached->Path() == path)
        return gCached;
    gCached.reset();
    gCached = cArkArchive::Load(path, error);
    return gCached;
}

void ArkCloseArchive()
{
    std::lock_guard<std::mutex> lock(gCacheLock);
    gCached.reset();
}

void VesSetArchiveKeepOpen(bool keep)
{
    ArkCloseArchive();
    gKeepOpen.store(keep);
}

bool VesArchiveKeepOpen()
{
    return gKeepOpen.load();
}
uint32_t ArkLoadCount()
{
    return gLoadCount.load();
}
