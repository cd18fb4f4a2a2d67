#include "storage/files/archive/ark_loader.h"

#include "storage/files/archive/ark_window.h"
#include "storage/files/compress/unpack_loader.h"

#include <cstring>
#include <string>

std::unique_ptr<VesLoader> ArkFactory::CreateLoader()
{
    return std::make_unique<ArkLoader>();
}
std::unique_ptr<VesFinder> ArkFactory::CreateFinder()
{
    return std::make_unique<ArkFileFinder>();
}

std::string ArkFactory::HoldingFile(const char* translated) const
{
    const std::string path(translated);
    const size_t cut = path.size() > 1 ? path.find_last_of("/\\", path.size() - 1) : std::string::npos;
    if (cut == std::string::npos || cut == 0)
        return path;
    return path.substr(0, cut) + ".ark";
}

void ArkLoader::OpenImpl(const char* translated)
{
    mStream.reset();
    mArchive.reset();
    const std::string path(translated);
    const size_t cut = path.size() > 1 ? path.find_last_of("/\\", path.size() - 1) : std::string::npos;
    if (cut == std::string::npos || cut == 0)
    {
        SetError(VesError::FILE_NOT_FOUND, "open"); // An entry path always names its archive
        return;
    }
    const std::string archivePath = path.substr(0, cut) + ".ark";
    const std::string entryName = path.substr(cut + 1);
    VesError error = VesError::OK;
    {
        // The archive's own failure is reported once, below, under the entry's path and options.
        cVesQuietScope quiet;
        mArchive = ArkAcquire(archivePath, error);
    }
    if (!mArchive)
    {
        SetError(error, "open");
        return;
    }
    const sArkEntry* entry = mArchive->Directory().Find(entryName);
    if (!entry)
    {
        mArchive.reset();
        SetError(VesError::FILE_NOT_FOUND, "open");
        return;
    }
    std::unique_ptr<VesLoader> host;
    {
        cVesQuietScope quiet;
        host = mArchive->OpenHost(*entry, error);
    }
    if (!host)
    {
        mArchive.reset();
        SetError(error, "open");
        return;
    }
    auto window = std::make_unique<ParasiteLoader>(std::move(host), entry->mPosition, entry->mSize);
    window->AdoptIdentity(*this);
    window->Open("");
    mStream = VesWrapUnpacker(std::move(window), entry->mCompression);
    if (mStream->Error() != VesError::OK)
    {
        TakeOverError(*mStream);
        mStream.reset();
        mArchive.reset();
    }
}

void ArkLoader::CloseImpl()
{
    mStream.reset();
    mArchive.reset();
    if (!VesArchiveKeepOpen())
        ArkCloseArchive();
}

template <class T>
T ArkLoader::Pass(T value)
{
    if (mStream && mStream->Error() != VesError::OK && Error() == VesError::OK)
        TakeOverError(*mStream);
    return value;
}

bool ArkLoader::Seek(int64_t offset, bool relative)
{
    return mStream ? Pass(mStream->Seek(offset, relative)) : false;
}
uint32_t ArkLoader::Read(void* buffer, uint32_t count)
{
    return mStream ? Pass(mStream->Read(buffer, count)) : 0;
}
uint8_t ArkLoader::ReadU8()
{
    return mStream ? Pass(mStream->ReadU8()) : 0;
}
uint16_t ArkLoader::ReadU16()
{
    return mStream ? Pass(mStream->ReadU16()) : 0;
}
uint32_t ArkLoader::ReadU32()
{
    return mStream ? Pass(mStream->ReadU32()) : 0;
}
const uint8_t* ArkLoader::BufferPointer()
{
    return mStream ? mStream->BufferPointer() : nullptr;
}
int32_t ArkLoader::BufferAvailable()
{
    return mStream ? mStream->BufferAvailable() : 0;
}

void ArkLoader::Skip(int64_t count, bool relative)
{
    if (mStream)
    {
        mStream->Skip(count, relative);
        Pass(0);
    }
}

uint32_t ArkLoader::Tell()
{
    return mStream ? mStream->Tell() : 0;
}
uint32_t ArkLoader::Remaining()
{
    return mStream ? mStream->Remaining() : 0;
}

const char* ArkFileFinder::Next(sVesFindInfo* info)
{
    if (mGiven)
        return nullptr;
    mGiven = true;
    if (info)
    {
        std::memset(info, 0, sizeof(*info));
        info->mName = info->mPath;
    }
    return "";
}
