#pragma once
// The one place that calls the operating system's file functions. Callers hand in paths as the file
// library keeps them ("\" or "/" between components, any letter case); each component is matched
// against the folder's real entries without regard to case, and "\" becomes "/" here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Files
{

enum class eError
{
    None,
    NotFound,     ///< The file is missing, its folder exists
    PathNotFound, ///< A folder on the way is missing
    TooManyOpen,
    AccessDenied,
    OutOfMemory,
    Exists,
    InvalidArgument,
    DiskFull,
    Other
};

/// Joins a native root folder (used as it stands; empty means the current folder) and a relative
/// library path, resolving the case of every component of the relative part that exists.
std::string ResolvePath(std::string_view root, std::string_view relative);

/// ResolvePath for a path that is native already apart from its separators and case.
std::string ResolveNativePath(std::string_view path);

enum class eOpen
{
    Read,    ///< Existing file, from its start
    Append,  ///< Created when missing, writes go to its end
    Replace, ///< Written beside the target and renamed over it by Close
};

/// An open native file. Replace mode writes a temporary file in the target's folder; Close flushes it
/// to the disk and renames it over the target, so a write that fails or a process that dies half way
/// leaves the old file as it was.
class cFile
{
public:
    cFile() = default;
    cFile(const cFile&) = delete;
    cFile& operator=(const cFile&) = delete;
    ~cFile();

    eError Open(const std::string& path, eOpen mode);
    bool IsOpen() const { return mDescriptor >= 0; }
    uint64_t Size() const { return mSize; }

    /// Reads up to count bytes at the offset; got receives how many arrived (short only at the end).
    eError ReadAt(uint64_t offset, void* destination, size_t count, size_t& got);
    /// Writes all count bytes at the end of what was written so far.
    eError Write(const void* data, size_t count);
    /// Ends the file. In Replace mode a clean close commits the new contents.
    eError Close();
    /// Replace mode: flushes and closes the new contents without committing them yet; Commit renames
    /// them over the target, Abandon throws them away. Several files prepared first and committed after
    /// change together as far as a crash can tell, when their reader checks that they belong together.
    eError Prepare();
    eError Commit();
    /// Closes without committing: in Replace mode the target stays untouched.
    void Abandon();

private:
    int mDescriptor = -1;
    uint64_t mSize = 0;
    eOpen mMode = eOpen::Read;
    bool mFailed = false;   ///< A write failed: Close must not commit
    bool mPrepared = false; ///< Flushed and closed, waiting for Commit
    std::string mTarget;    ///< Replace mode: the file to be replaced
    std::string mTemporary; ///< Replace mode: the file being written
};

/// Replaces the file at path with the text, written beside it and renamed over it as in Replace mode.
eError WriteWholeFile(const std::string& path, std::string_view text);

/// The whole of the file at the native path; bytes holds exactly what was read.
eError ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

struct sEntry
{
    std::string mName;
    bool mDirectory = false;
    bool mHidden = false; ///< Names that begin with "."
    uint64_t mSize = 0;
    int64_t mWriteTime = 0; ///< Seconds since 1970
    int64_t mAccessTime = 0;
    int64_t mChangeTime = 0;
};

/// The entries of a folder, without "." and "..", sorted by name.
eError List(const std::string& folder, std::vector<sEntry>& entries);
eError Stat(const std::string& path, sEntry& entry);
eError Remove(const std::string& path);
/// Renames over an existing target.
eError Rename(const std::string& from, const std::string& to);
/// A second name for an existing file (a hard link); fails where the file system has none.
eError Link(const std::string& existing, const std::string& name);
/// Copies a file's bytes to a new file beside the target and renames it over the target.
eError Copy(const std::string& from, const std::string& to);
/// Flushes a folder's entries (renames and new names) to the disk.
eError SyncFolder(const std::string& folder);
/// Removes the temporary files that Replace-mode writes of path left behind (a process that died).
void RemoveStaleTemporaries(const std::string& path);
eError MakeDir(const std::string& path);
eError RemoveDir(const std::string& path);
/// Removes a folder with everything in it. Links are removed as links: nothing they point at is entered
/// or removed, and a link given as the folder is itself only unlinked.
eError RemoveTree(const std::string& folder);

} // namespace Platform::Files
