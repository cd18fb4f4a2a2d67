#include "platform/files/native_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Files
{
namespace
{

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

std::string ParentOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool FolderExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

eError FromErrno(int number, const std::string& path)
{
    switch (number)
    {
    case 0: return eError::None;
    case ENOENT: return FolderExists(ParentOf(path)) ? eError::NotFound : eError::PathNotFound;
    case ENOTDIR: return eError::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return eError::AccessDenied;
    case EMFILE:
    case ENFILE: return eError::TooManyOpen;
    case ENOMEM: return eError::OutOfMemory;
    case EEXIST: return eError::Exists;
    case EINVAL:
    case ENAMETOOLONG: return eError::InvalidArgument;
    case ENOSPC:
    case EDQUOT: return eError::DiskFull;
    default: return eError::Other;
    }
}

/// The real name of one component inside a folder: the exact name when it exists, else the first (in
/// byte order) entry that equals it without regard to ASCII case, else empty.
std::string MatchComponent(const std::string& folder, const std::string& component)
{
    const std::string exact = folder.empty() ? component : folder + "/" + component;
    struct stat info;
    if (::lstat(exact.c_str(), &info) == 0)
        return component;
    DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!directory)
        return {};
    std::string best;
    while (const dirent* entry = ::readdir(directory))
    {
        if (::strcasecmp(entry->d_name, component.c_str()) == 0 &&
            (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0))
            best = entry->d_name;
    }
    ::closedir(directory);
    return best;
}

void FillEntry(const struct stat& info, sEntry& entry)
{
    entry.mDirectory = S_ISDIR(info.st_mode);
    entry.mSize = static_cast<uint64_t>(info.st_size);
    entry.mWriteTime = info.st_mtime;
    entry.mAccessTime = info.st_atime;
    entry.mChangeTime = info.st_ctime;
}

} // namespace

std::string ResolvePath(std::string_view root, std::string_view relative)
{
    std::string result(root);
    for (char& c : result)
        if (c == '\\')
            c = '/';
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    bool resolving = true;
    size_t at = 0;
    while (at < relative.size())
    {
        while (at < relative.size() && IsSeparator(relative[at]))
            ++at;
        size_t end = at;
        while (end < relative.size() && !IsSeparator(relative[end]))
            ++end;
        if (end == at)
            break;
        std::string component(relative.substr(at, end - at));
        at = end;
        if (component == ".")
            continue;
        if (resolving && component != "..")
        {
            std::string real = MatchComponent(result, component);
            if (real.empty())
                resolving = false; // Missing: the rest is kept as written, for files yet to be made
            else
                component = real;
        }
        if (!result.empty() && result.back() != '/')
            result += '/';
        result += component;
    }
    return result;
}

std::string ResolveNativePath(std::string_view path)
{
    if (!path.empty() && IsSeparator(path.front()))
        return ResolvePath("/", path.substr(1));
    return ResolvePath("", path);
}

cFile::~cFile()
{
    if (mMode == eOpen::Replace || mPrepared)
        Abandon();
    else
        Close();
}

eError WriteWholeFile(const std::string& path, std::string_view text)
{
    cFile file;
    eError error = file.Open(path, eOpen::Replace);
    if (error == eError::None)
        error = file.Write(text.data(), text.size());
    if (error != eError::None)
    {
        file.Abandon();
        return error;
    }
    return file.Close();
}

eError ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    cFile file;
    eError error = file.Open(path, eOpen::Read);
    if (error != eError::None)
        return error;
    bytes.resize(size_t(file.Size()));
    size_t got = 0;
    error = file.ReadAt(0, bytes.data(), bytes.size(), got);
    bytes.resize(got);
    return error;
}

eError cFile::Open(const std::string& path, eOpen mode)
{
    if (mMode == eOpen::Replace || mPrepared)
        Abandon();
    else
        Close();
    mMode = mode;
    mFailed = false;
    mSize = 0;
    if (mode == eOpen::Read)
    {
        mDescriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (mDescriptor < 0)
            return FromErrno(errno, path);
        struct stat info;
        if (::fstat(mDescriptor, &info) != 0 || S_ISDIR(info.st_mode))
        {
            const eError error = S_ISDIR(info.st_mode) ? eError::AccessDenied : FromErrno(errno, path);
            Close();
            return error;
        }
        mSize = static_cast<uint64_t>(info.st_size);
        return eError::None;
    }
    if (mode == eOpen::Append)
    {
        mDescriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        return mDescriptor < 0 ? FromErrno(errno, path) : eError::None;
    }
    if (FolderExists(path))
        return eError::AccessDenied;
    // A write of this file that was killed left its temporary behind: it goes with this write.
    RemoveStaleTemporaries(path);
    const std::string folder = ParentOf(path);
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string pattern = (path.find('/') == std::string::npos ? std::string(".") : folder) + "/." + name + ".XXXXXX";
    mDescriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (mDescriptor < 0)
        return FromErrno(errno, path);
    ::fchmod(mDescriptor, 0644);
    mTarget = path;
    mTemporary = pattern;
    return eError::None;
}

eError cFile::ReadAt(uint64_t offset, void* destination, size_t count, size_t& got)
{
    got = 0;
    if (mDescriptor < 0)
        return eError::InvalidArgument;
    auto* out = static_cast<unsigned char*>(destination);
    while (got < count)
    {
        const ssize_t n = ::pread(mDescriptor, out + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return FromErrno(errno, mTarget);
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return eError::None;
}

eError cFile::Write(const void* data, size_t count)
{
    if (mDescriptor < 0 || mMode == eOpen::Read)
        return eError::InvalidArgument;
    const auto* in = static_cast<const unsigned char*>(data);
    size_t done = 0;
    while (done < count)
    {
        const ssize_t n = ::write(mDescriptor, in + done, count - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            mFailed = true;
            return FromErrno(errno, mTarget);
        }
        done += static_cast<size_t>(n);
    }
    mSize += count;
    return eError::None;
}

eError cFile::Close()
{
    if (mDescriptor < 0 && !mPrepared)
        return eError::None;
    if (mMode != eOpen::Replace)
    {
        const eError error = ::close(mDescriptor) != 0 ? FromErrno(errno, mTarget) : eError::None;
        mDescriptor = -1;
        return error;
    }
    const eError error = Prepare();
    return error != eError::None ? error : Commit();
}

eError cFile::Prepare()
{
    if (mMode != eOpen::Replace || mPrepared)
        return mPrepared ? eError::None : eError::InvalidArgument;
    if (mDescriptor < 0 || mFailed)
    {
        Abandon();
        return eError::Other;
    }
    eError error = eError::None;
    if (::fsync(mDescriptor) != 0)
        error = FromErrno(errno, mTarget);
    if (::close(mDescriptor) != 0 && error == eError::None)
        error = FromErrno(errno, mTarget);
    mDescriptor = -1;
    if (error != eError::None)
    {
        Abandon();
        return error;
    }
    mPrepared = true;
    return eError::None;
}

eError cFile::Commit()
{
    if (!mPrepared)
        return eError::InvalidArgument;
    mPrepared = false;
    eError error = eError::None;
    if (::rename(mTemporary.c_str(), mTarget.c_str()) != 0)
    {
        error = FromErrno(errno, mTarget);
        ::unlink(mTemporary.c_str());
    }
    else
    {
        // The rename itself must reach the disk too, or a crash can bring the old name back empty.
        SyncFolder(ParentOf(mTarget));
    }
    mTemporary.clear();
    mTarget.clear();
    return error;
}

void cFile::Abandon()
{
    if (mDescriptor >= 0)
        ::close(mDescriptor);
    mDescriptor = -1;
    mPrepared = false;
    if (!mTemporary.empty())
        ::unlink(mTemporary.c_str());
    mTemporary.clear();
    mTarget.clear();
}

eError List(const std::string& folder, std::vector<sEntry>& entries)
{
    entries.clear();
    const std::string where = folder.empty() ? "." : folder;
    DIR* directory = ::opendir(where.c_str());
    if (!directory)
        return errno == ENOENT ? eError::PathNotFound : FromErrno(errno, where);
    while (const dirent* found = ::readdir(directory))
    {
        if (std::strcmp(found->d_name, ".") == 0 || std::strcmp(found->d_name, "..") == 0)
            continue;
        sEntry entry;
        entry.mName = found->d_name;
        entry.mHidden = found->d_name[0] == '.';
        struct stat info;
        if (::stat((where + "/" + entry.mName).c_str(), &info) != 0)
            continue; // A dangling link or a file removed meanwhile
        FillEntry(info, entry);
        entries.push_back(std::move(entry));
    }
    ::closedir(directory);
    std::sort(entries.begin(), entries.end(), [](const sEntry& a, const sEntry& b) { return a.mName < b.mName; });
    return eError::None;
}

eError Stat(const std::string& path, sEntry& entry)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return FromErrno(errno, path);
    const size_t slash = path.find_last_of('/');
    entry.mName = slash == std::string::npos ? path : path.substr(slash + 1);
    entry.mHidden = !entry.mName.empty() && entry.mName[0] == '.';
    FillEntry(info, entry);
    return eError::None;
}

eError Remove(const std::string& path)
{
    if (FolderExists(path))
        return eError::AccessDenied;
    return ::unlink(path.c_str()) == 0 ? eError::None : FromErrno(errno, path);
}

eError MakeDir(const std::string& path)
{
    return ::mkdir(path.c_str(), 0755) == 0 ? eError::None : FromErrno(errno, path);
}

eError RemoveDir(const std::string& path)
{
    return ::rmdir(path.c_str()) == 0 ? eError::None : FromErrno(errno, path);
}

eError RemoveTree(const std::string& folder)
{
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0)
        return FromErrno(errno, folder);
    if (!S_ISDIR(info.st_mode))
        return ::unlink(folder.c_str()) == 0 ? eError::None : FromErrno(errno, folder);
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return FromErrno(errno, folder);
    std::vector<std::string> names;
    while (const dirent* found = ::readdir(directory))
        if (std::strcmp(found->d_name, ".") != 0 && std::strcmp(found->d_name, "..") != 0)
            names.emplace_back(found->d_name);
    ::closedir(directory);
    eError first = eError::None;
    for (const std::string& name : names)
    {
        const eError removed = RemoveTree(folder + "/" + name);
        if (first == eError::None)
            first = removed;
    }
    if (first != eError::None)
        return first;
    return ::rmdir(folder.c_str()) == 0 ? eError::None : FromErrno(errno, folder);
}

eError Rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? eError::None : FromErrno(errno, to);
}

eError Link(const std::string& existing, const std::string& name)
{
    return ::link(existing.c_str(), name.c_str()) == 0 ? eError::None : FromErrno(errno, name);
}

eError Copy(const std::string& from, const std::string& to)
{
    // The source first: a source that cannot be read leaves the target as it was.
    std::vector<uint8_t> bytes;
    const eError error = ReadWholeFile(from, bytes);
    if (error != eError::None)
        return error;
    return WriteWholeFile(to, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

eError SyncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return FromErrno(errno, folder);
    const eError error = ::fsync(descriptor) == 0 ? eError::None : FromErrno(errno, folder);
    ::close(descriptor);
    return error;
}

void RemoveStaleTemporaries(const std::string& path)
{
    const std::string folder = ParentOf(path);
    const size_t slash = path.find_last_of('/');
    const std::string prefix = "." + (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        // The temporary's own part is the six characters mkostemp chose.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
}

} // namespace Platform::Files
