#pragma once
// A file system of the Store layer: path operations, opening files, and the per-file operations that
// cFile forwards to it.

#include "storage/store/store_errors.h"

#include "core/string_base.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Store
{

class cFile;
class cFileSystem;

/// Folders searched for relative paths by their extension. Part of the layer; the game attaches none.
class cSearchPath
{
public:
    explicit cSearchPath(char separator = '/') : mSeparator(separator) {}
    /// Adds a folder for an extension (lower-cased); an existing one only counts once more.
    void Add(const std::string& extension, const std::string& folder);
    /// Counts a use off; the folder goes at zero.
    void Remove(const std::string& extension, const std::string& folder);
    /// The first candidate that exists: "/" + path, then each folder of the path's extension.
    std::string Resolve(cFileSystem& fileSystem, const std::string& path) const;

private:
    struct sFolder
    {
        std::string mName;
        int mUses;
    };
    char mSeparator;
    std::map<std::string, std::vector<sFolder>> mFolders;
};

class cFileSystem
{
public:
    cFileSystem() = default;
    virtual ~cFileSystem();
    cFileSystem(const cFileSystem&) = delete;
    cFileSystem& operator=(const cFileSystem&) = delete;

    virtual bool Exists(const char* path) = 0;
    virtual bool Remove(const char* path) = 0;
    virtual bool MakeDir(const char* path) = 0;
    virtual bool RemoveDir(const char* path) = 0;
    /// A new open file, or null.
    virtual cFile* OpenFile(const char* path, int32_t mode, int32_t openArgument) = 0;
    /// Path operations that no file system of the game gives a meaning to.
    virtual int32_t PathControl(const char* path, int32_t argument);
    virtual void PathNotify(const char* path);
    virtual bool PathCheck(int32_t argument, const char* path);
    /// The path as this file system takes it ("/" separators, rooted); valid until the next call.
    virtual const char* ResolvePath(const char* path);
    virtual cFileSystem* Implementation(const char* path) = 0;
    virtual int32_t Alignment() { return 16; }
    virtual void FreeSpace(uint64_t& bytes) = 0;
    virtual int32_t Ioctl(const char* path, int32_t request);

    virtual int64_t FileRead(cFile& file, void* buffer, int64_t count) = 0;
    virtual int64_t FileWrite(cFile& file, const void* data, int64_t count) = 0;
    virtual int64_t FileSeek(cFile& file, int32_t offsetLow, int32_t offsetHigh, int32_t origin) = 0;
    virtual int64_t FileTell(cFile& file) = 0;
    virtual int64_t FileSize(cFile& file) = 0;
    virtual int32_t FileClose(cFile& file) = 0;
    virtual bool FileReadAsync(cFile& file, void* buffer, int64_t count) = 0;
    virtual bool FileWaitRead(cFile& file, int64_t& count, bool wait) = 0;
    virtual bool FileWriteAsync(cFile& file, const void* data, int64_t count) = 0;
    virtual bool FileWaitWrite(cFile& file, int64_t& count, bool wait) = 0;

    int32_t LastError() const { return mLastError; }
    void SetLastError(int32_t error) { mLastError = error; }
    void SetSearchPath(cSearchPath* searchPath) { mSearchPath = searchPath; }

protected:
    Core::cFixedString<256> mResolved;
    int32_t mLastError = 0;
    cSearchPath* mSearchPath = nullptr;
    int32_t mResolveFlag = 1;
};

} // namespace Store
