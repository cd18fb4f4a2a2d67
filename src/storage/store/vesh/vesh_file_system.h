#pragma once
// The Store file system over the file-access library: a Store path is a file-access path (mount,
// options, bar, path), and every operation goes through the library's scoped handles.

#include "storage/store/file_system.h"
#include "storage/store/store_file.h"

#include "storage/files/handles.h"

#include <memory>

namespace Store
{

/// The Store code of a file-access error.
int32_t StoreCodeOf(VesError error);

class VeshFile : public cFile
{
public:
    VeshFile(const char* name, cFileSystem* fileSystem, int32_t mode, int32_t openArgument,
             std::unique_ptr<Loader> loader, std::unique_ptr<Saver> saver);

    Loader* GetLoader() const { return mLoader.get(); }
    Saver* GetSaver() const { return mSaver.get(); }

private:
    std::unique_ptr<Loader> mLoader;
    std::unique_ptr<Saver> mSaver;
};

class VeshFileSystem : public cFileSystem
{
public:
    bool Exists(const char* path) override;
    bool Remove(const char* path) override;
    bool MakeDir(const char* path) override;
    bool RemoveDir(const char* path) override;
    /// Mode 1 reads, mode 2 writes (beside the old file, renamed over it when closed); others: null.
    cFile* OpenFile(const char* path, int32_t mode, int32_t openArgument) override;
    cFileSystem* Implementation(const char*) override { return this; }
    void FreeSpace(uint64_t& bytes) override { bytes = 0; }

    int64_t FileRead(cFile& file, void* buffer, int64_t count) override;
    int64_t FileWrite(cFile& file, const void* data, int64_t count) override;
    /// Origin 1 is relative; every other origin counts from the start.
    int64_t FileSeek(cFile& file, int32_t offsetLow, int32_t offsetHigh, int32_t origin) override;
    int64_t FileTell(cFile& file) override;
    /// The bytes not yet read (the whole size right after opening).
    int64_t FileSize(cFile& file) override;
    /// Closes and destroys the file; the Store code of its stream's error.
    int32_t FileClose(cFile& file) override;
    bool FileReadAsync(cFile&, void*, int64_t) override { return false; }
    bool FileWaitRead(cFile&, int64_t&, bool) override { return false; }
    bool FileWriteAsync(cFile&, const void*, int64_t) override { return false; }
    bool FileWaitWrite(cFile&, int64_t&, bool) override { return false; }
};

/// Creates the router when needed and mounts one adapter under "ves", which also becomes the read and
/// write default. Called once, after MountFileSystems.
void MountVeshFileSystem();

} // namespace Store
