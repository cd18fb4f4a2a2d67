#include "storage/store/vesh/vesh_file_system.h"

#include "storage/store/file_system_super.h"

namespace Store
{
namespace
{

VesLoader* LoaderOf(cFile& file)
{
    Loader* loader = static_cast<VeshFile&>(file).GetLoader();
    return loader ? loader->Object() : nullptr;
}

VesSaver* SaverOf(cFile& file)
{
    Saver* saver = static_cast<VeshFile&>(file).GetSaver();
    return saver ? saver->Object() : nullptr;
}

template <class Handle>
bool RunOperation(const char* path)
{
    Handle handle;
    return handle.Open(path, 0) && handle.Error() == VesError::OK;
}

} // namespace

int32_t StoreCodeOf(VesError error)
{
    switch (error)
    {
    case VesError::OK: return 0;
    case VesError::END_OF_FILE: return 32;
    case VesError::PATH_NOT_FOUND:
    case VesError::FILE_NOT_FOUND: return 2;
    case VesError::TOO_MANY_OPEN_FILES:
    case VesError::NO_MORE_FILES: return 24;
    case VesError::ACCESS_DENIED: return 13;
    case VesError::OUT_OF_MEMORY: return 12;
    case VesError::INVALID_DRIVE: return 19;
    case VesError::WRITE_PROTECTED: return 30;
    case VesError::DEVICE_FULL: return 28;
    case VesError::FILE_EXISTS: return 17;
    case VesError::SHARING_VIOLATION: return 16;
    case VesError::INVALID_ARGUMENT: return 22;
    case VesError::NOT_OPEN: return 9;
    default: return kUnknownError;
    }
}

VeshFile::VeshFile(const char* name, cFileSystem* fileSystem, int32_t mode, int32_t openArgument,
                   std::unique_ptr<Loader> loader, std::unique_ptr<Saver> saver)
    : cFile(name, fileSystem, mode, openArgument), mLoader(std::move(loader)), mSaver(std::move(saver))
{
}

bool VeshFileSystem::Exists(const char* path)
{
    return FileMatchExists(path, eVesFindMode::Files, 0);
}
bool VeshFileSystem::Remove(const char* path)
{
    return RunOperation<FileRemover>(path);
}
bool VeshFileSystem::MakeDir(const char* path)
{
    return RunOperation<DirectoryCreator>(path);
}
bool VeshFileSystem::RemoveDir(const char* path)
{
    return RunOperation<DirectoryRemover>(path);
}

cFile* VeshFileSystem::OpenFile(const char* path, int32_t mode, int32_t openArgument)
{
    if (mode == kModeRead)
    {
        auto loader = std::make_unique<Loader>();
        if (!loader->Open(path, 0))
            return nullptr;
        return new VeshFile(path, this, mode, openArgument, std::move(loader), nullptr);
    }
    if (mode == kModeWrite)
    {
        auto saver = std::make_unique<Saver>();
        if (!saver->Open(path, 1))
            return nullptr;
        return new VeshFile(path, this, mode, openArgument, nullptr, std::move(saver));
    }
    return nullptr;
}

int64_t VeshFileSystem::FileRead(cFile& file, void* buffer, int64_t count)
{
    VesLoader* loader = LoaderOf(file);
    if (!loader || count < 0 || count > 0xFFFFFFFF)
        return -1;
    loader->Read(buffer, static_cast<uint32_t>(count));
    return loader->Error() == VesError::OK ? count : -1;
}

int64_t VeshFileSystem::FileWrite(cFile& file, const void* data, int64_t count)
{
    VesSaver* saver = SaverOf(file);
    if (!saver || count < 0 || count > 0xFFFFFFFF)
        return -1;
    saver->Write(data, static_cast<uint32_t>(count));
    return saver->Error() == VesError::OK ? count : -1;
}

int64_t VeshFileSystem::FileSeek(cFile& file, int32_t offsetLow, int32_t, int32_t origin)
{
    VesLoader* loader = LoaderOf(file);
    if (!loader)
        return -1;
    loader->Seek(offsetLow, origin == 1);
    if (loader->Error() != VesError::OK)
        return -1;
    return loader->Tell();
}

int64_t VeshFileSystem::FileTell(cFile& file)
{
    VesLoader* loader = LoaderOf(file);
    return loader ? static_cast<int64_t>(loader->Tell()) : -1;
}

int64_t VeshFileSystem::FileSize(cFile& file)
{
    VesLoader* loader = LoaderOf(file);
    return loader ? static_cast<int64_t>(loader->Remaining()) : -1;
}

int32_t VeshFileSystem::FileClose(cFile& file)
{
    auto& vesh = static_cast<VeshFile&>(file);
    VesError error = VesError::NOT_OPEN;
    if (Loader* loader = vesh.GetLoader())
    {
        if (loader->Object())
        {
            loader->Close();
            error = loader->Object()->Error();
        }
    }
    else if (Saver* saver = vesh.GetSaver())
    {
        if (saver->Object())
        {
            saver->Close();
            error = saver->Object()->Error();
        }
    }
    else
    {
        return kUnknownError;
    }
    delete &vesh;
    return StoreCodeOf(error);
}

void MountVeshFileSystem()
{
    cFileSystemSuper& super = cFileSystemSuper::GetOrCreate();
    super.Mount(new VeshFileSystem, "ves");
    super.SetDefaults("ves");
}

} // namespace Store
