#include "storage/files/handles.h"

Loader::Loader(const char* path, int flags)
{
    if (path)
        Open(path, flags);
}

bool Loader::OpenQuiet(const char* path)
{
    cVesQuietScope quiet;
    return Open(path, 0);
}

bool ReadFileBytesQuiet(const char* path, std::vector<uint8_t>& bytes)
{
    Loader loader;
    if (!loader.OpenQuiet(path))
        return false;
    bytes.resize(loader.Remaining());
    return loader.Read(bytes.data(), uint32_t(bytes.size())) == bytes.size();
}

Saver::Saver(const char* path, int flags)
{
    if (path)
        Open(path, flags);
}

FileFinder::FileFinder(const char* pattern, eVesFindMode mode, int flags) : mMode(mode)
{
    if (pattern)
        Open(pattern, flags);
}

FileRemover::FileRemover(const char* path, int flags)
{
    if (path)
        Open(path, flags);
}

DirectoryCreator::DirectoryCreator(const char* path, int flags)
{
    if (path)
        Open(path, flags);
}

DirectoryRemover::DirectoryRemover(const char* path, int flags)
{
    if (path)
        Open(path, flags);
}

bool FileMatchExists(const char* pattern, eVesFindMode mode, int flags)
{
    FileFinder finder(pattern, mode, flags);
    return finder.Next(nullptr) != nullptr;
}

bool VesProbe(const char* path)
{
    Loader loader;
    return loader.OpenQuiet(path);
}
