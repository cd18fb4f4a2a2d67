#pragma once
// The router of the Store layer: a path "mount|rest" goes to the file system mounted under that name
// (matched without regard to case); a path without a mount name goes to the read or write default.

#include "storage/store/file_system.h"

#include <list>

namespace Store
{

/// One instance per process, registered by its constructor and cleared by its destructor.
class cFileSystemSuper : public cFileSystem
{
public:
    explicit cFileSystemSuper(bool ownsFileSystems = true);
    ~cFileSystemSuper() override;

    static cFileSystemSuper* Instance();
    /// The singleton, created (owning its file systems) when there is none.
    static cFileSystemSuper& GetOrCreate();
    /// Destroys the singleton (tests and shut-down).
    static void Destroy();

    /// Adds a mount at the front; the first one becomes both defaults. Returns the previous write
    /// default (null for the first mount).
    cFileSystem* Mount(cFileSystem* fileSystem, const char* name);
    void Unmount(const char* name);
    cFileSystem* FindReadFileSystem(const char* mountName) const;
    cFileSystem* FindWriteFileSystem(const char* mountName) const;
    void SetReadDefault(const char* name);
    void SetWriteDefault(const char* name);
    void SetDefaults(const char* name);
    void SetSetting(int32_t value) { mSetting = value; }

    /// Splits at the first "|"; false (empty name, the whole path as rest) when there is none or it
    /// comes first. A part longer than 255 bytes stays empty.
    static bool SplitMountPath(const char* path, Core::cFixedString<256>& name, Core::cFixedString<256>& rest);

    bool Exists(const char* path) override;
    bool Remove(const char* path) override;
    bool MakeDir(const char* path) override;
    bool RemoveDir(const char* path) override;
    cFile* OpenFile(const char* path, int32_t mode, int32_t openArgument) override;
    int32_t PathControl(const char* path, int32_t argument) override;
    void PathNotify(const char* path) override;
    bool PathCheck(int32_t argument, const char* path) override;
    const char* ResolvePath(const char* path) override;
    cFileSystem* Implementation(const char* path) override;
    void FreeSpace(uint64_t& bytes) override;
    int32_t Ioctl(const char* path, int32_t request) override;

    int64_t FileRead(cFile&, void*, int64_t) override { return -1; }
    int64_t FileWrite(cFile&, const void*, int64_t) override { return -1; }
    int64_t FileSeek(cFile&, int32_t, int32_t, int32_t) override { return -1; }
    int64_t FileTell(cFile&) override { return -1; }
    int64_t FileSize(cFile&) override { return -1; }
    int32_t FileClose(cFile&) override { return kUnknownError; }
    bool FileReadAsync(cFile&, void*, int64_t) override { return false; }
    bool FileWaitRead(cFile&, int64_t& count, bool) override;
    bool FileWriteAsync(cFile&, const void*, int64_t) override { return false; }
    bool FileWaitWrite(cFile&, int64_t& count, bool) override;

private:
    struct sMount
    {
        uint32_t mKey;
        cFileSystem* mFileSystem;
    };
    static uint32_t KeyOf(const char* name);
    cFileSystem* Find(const char* name) const;
    /// The file system and the rest of a path; null (with the last error set) when its mount is unknown.
    cFileSystem* Route(const char* path, bool forWriting, Core::cFixedString<256>& rest);
    void Forget(std::list<sMount>::iterator mount);

    std::list<sMount> mMounts;
    cFileSystem* mReadDefault = nullptr;
    cFileSystem* mWriteDefault = nullptr;
    int32_t mSetting = 0;
    bool mOwnsFileSystems;
};

} // namespace Store
