#include "storage/files/folder/folder_factory.h"

#include "storage/files/folder/contained_path.h"

namespace Files = Platform::Files;

VesError VesErrorFromNative(Files::eError error)
{
    switch (error)
    {
    case Files::eError::None: return VesError::OK;
    case Files::eError::NotFound: return VesError::FILE_NOT_FOUND;
    case Files::eError::PathNotFound: return VesError::PATH_NOT_FOUND;
    case Files::eError::TooManyOpen: return VesError::TOO_MANY_OPEN_FILES;
    case Files::eError::AccessDenied: return VesError::ACCESS_DENIED;
    case Files::eError::OutOfMemory: return VesError::OUT_OF_MEMORY;
    case Files::eError::Exists: return VesError::FILE_EXISTS;
    case Files::eError::InvalidArgument: return VesError::INVALID_ARGUMENT;
    case Files::eError::DiskFull: return VesError::DEVICE_FULL;
    case Files::eError::Other: break;
    }
    return VesError::UNKNOWN_ERROR;
}

namespace
{

const cFolderFactory* FolderOf(const VesBase& object)
{
    return static_cast<const cFolderFactory*>(object.Factory());
}

/// The native path of an object's translated path, or the error that stops it.
VesError NativeOf(const VesBase& object, const char* translated, std::string& native)
{
    const cFolderFactory* folder = FolderOf(object);
    if (!folder)
        return VesError::UNKNOWN_FILESYSTEM;
    return folder->NativePath(translated, native) ? VesError::OK : VesError::ACCESS_DENIED;
}

} // namespace

cFolderFactory::cFolderFactory(const char* name, uint32_t bufferSize)
    : VesFactory(name, nullptr, '\\'), mBufferSize(bufferSize)
{
}

bool cFolderFactory::NativePath(const char* translated, std::string& native) const
{
    std::string clean;
    if (!VesContainPath(translated, clean))
        return false;
    native = Files::ResolvePath(mFolder, clean);
    return true;
}

std::string cFolderFactory::HoldingFile(const char* translated) const
{
    std::string native;
    return NativePath(translated, native) ? native : std::string(translated);
}

std::string VesNativePath(const char* path)
{
    auto* folder = dynamic_cast<cFolderFactory*>(VesFindFactory(path));
    if (!folder)
        return {};
    char translated[kVesPathSize];
    char options[kVesOptionsSize];
    folder->TranslatePath(path, translated, sizeof(translated), options);
    std::string native;
    folder->NativePath(translated, native);
    return native;
}

std::unique_ptr<VesLoader> WinFileFactory::CreateLoader()
{
    return std::make_unique<WinFileLoader>(BufferSize());
}
std::unique_ptr<VesSaver> WinFileFactory::CreateSaver()
{
    return std::make_unique<WinFileSaver>(BufferSize());
}
std::unique_ptr<VesFinder> WinFileFactory::CreateFinder()
{
    return std::make_unique<WinFileFinder>();
}
std::unique_ptr<VesRemover> WinFileFactory::CreateRemover()
{
    return std::make_unique<WinFileRemover>();
}
std::unique_ptr<VesMkdir> WinFileFactory::CreateMkdir()
{
    return std::make_unique<WinFileMkdir>();
}
std::unique_ptr<VesRmdir> WinFileFactory::CreateRmdir()
{
    return std::make_unique<WinFileRmdir>();
}
std::unique_ptr<VesLoader> stdioFactory::CreateLoader()
{
    return std::make_unique<stdioLoader>(BufferSize());
}
std::unique_ptr<VesSaver> stdioFactory::CreateSaver()
{
    return std::make_unique<stdioSaver>(BufferSize());
}
std::unique_ptr<VesFinder> stdioFactory::CreateFinder()
{
    return std::make_unique<stdioFinder>();
}

namespace
{

/// Opens a native file for reading on behalf of a loader; false with the loader's error set.
bool OpenForReading(VesBase& loader, const char* translated, Files::cFile& file, uint32_t& size)
{
    std::string native;
    VesError error = NativeOf(loader, translated, native);
    if (error == VesError::OK)
        error = VesErrorFromNative(file.Open(native, Files::eOpen::Read));
    if (error == VesError::OK && file.Size() > 0xFFFFFFFFu)
    {
        file.Close();
        error = VesError::INVALID_ARGUMENT; // Larger than the library's 32-bit positions
    }
    if (error != VesError::OK)
    {
        loader.SetError(error, "open");
        return false;
    }
    size = static_cast<uint32_t>(file.Size());
    return true;
}

bool ReadExactly(VesBase& loader, Files::cFile& file, uint64_t offset, uint8_t* destination, uint32_t count)
{
    size_t got = 0;
    VesError error = VesErrorFromNative(file.ReadAt(offset, destination, count, got));
    if (error == VesError::OK && got != count)
        error = VesError::END_OF_FILE; // The file shrank while it was read
    if (error != VesError::OK)
    {
        loader.SetError(error, "read");
        return false;
    }
    return true;
}

} // namespace

void WinFileLoader::OpenImpl(const char* translated)
{
    mNextOffset = 0;
    mWanted = 0;
    uint32_t size = 0;
    if (OpenForReading(*this, translated, mFile, size))
        mRemaining = size;
}

void WinFileLoader::CloseImpl()
{
    mFile.Close();
}

// The chunk is read when it is waited for: the request only records it, so a seek that discards the
// read-ahead costs nothing.
bool WinFileLoader::ReadRaw(uint8_t* destination, uint32_t count)
{
    mDestination = destination;
    mWanted = count;
    mWantedOffset = mNextOffset;
    mNextOffset += count;
    return true;
}

bool WinFileLoader::WaitRaw()
{
    if (mWanted == 0)
        return true;
    const uint32_t count = mWanted;
    mWanted = 0;
    return ReadExactly(*this, mFile, mWantedOffset, mDestination, count);
}

bool WinFileLoader::SeekRaw(uint32_t position)
{
    mNextOffset = position;
    return true;
}

void stdioLoader::OpenImpl(const char* translated)
{
    mOffset = 0;
    uint32_t size = 0;
    if (OpenForReading(*this, translated, mFile, size))
        mRemaining = size;
}

void stdioLoader::CloseImpl()
{
    mFile.Close();
}

bool stdioLoader::ReadRaw(uint8_t* destination, uint32_t count)
{
    if (!ReadExactly(*this, mFile, mOffset, destination, count))
        return false;
    mOffset += count;
    return true;
}

bool stdioLoader::SeekRaw(uint32_t position)
{
    mOffset = position;
    return true;
}

void WinFileSaver::OpenImpl(const char* translated)
{
    std::string native;
    VesError error = NativeOf(*this, translated, native);
    if (error == VesError::OK)
        error = VesErrorFromNative(mFile.Open(native, Appends() ? Files::eOpen::Append : Files::eOpen::Replace));
    if (error != VesError::OK)
        SetError(error, "write");
}

bool WinFileSaver::WriteRaw(const uint8_t* data, uint32_t count)
{
    const VesError error = VesErrorFromNative(mFile.Write(data, count));
    if (error == VesError::OK)
        return true;
    SetError(error, "write");
    return false;
}

void WinFileSaver::CloseImpl()
{
    if (Error() != VesError::OK)
    {
        mFile.Abandon();
        return;
    }
    const VesError error = VesErrorFromNative(mFile.Close());
    if (error != VesError::OK)
        SetError(error, "write");
}

bool stdioSaver::Appends() const
{
    const char* value = GetOption("a");
    return value && (*value == '\0' || GetOptionInt("a") != 0);
}

namespace
{

char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Wildcard match without regard to ASCII case: "*" any run, "?" one character.
bool MatchesPattern(const char* pattern, const char* name)
{
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name)
    {
        if (*pattern == '*')
        {
            star = pattern++;
            resume = name;
        }
        else if (*pattern == '?' || (*pattern && FoldAscii(*pattern) == FoldAscii(*name)))
        {
            ++pattern;
            ++name;
        }
        else if (star)
        {
            pattern = star + 1;
            name = ++resume;
        }
        else
        {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

uint64_t ToFileTime(int64_t unixSeconds)
{
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
    return static_cast<uint64_t>((unixSeconds + kSecondsFrom1601To1970) * 10000000);
}

} // namespace

void WinFileFinder::OpenImpl(const char* translated)
{
    mEntries.clear();
    mNext = 0;
    mFolderPart.clear();
    std::string clean;
    if (!VesContainPath(translated, clean))
    {
        SetError(VesError::ACCESS_DENIED, "find");
        return;
    }
    const size_t slash = clean.find_last_of('\\');
    std::string pattern = slash == std::string::npos ? clean : clean.substr(slash + 1);
    if (slash != std::string::npos)
        mFolderPart = clean.substr(0, slash + 1);
    if (pattern == "*.*")
        pattern = "*"; // Names without an extension match it too
    const cFolderFactory* folder = FolderOf(*this);
    if (!folder)
    {
        SetError(VesError::UNKNOWN_FILESYSTEM, "find");
        return;
    }
    std::vector<Files::sEntry> all;
    const Files::eError listed = Files::List(Files::ResolvePath(folder->Folder(), mFolderPart), all);
    if (listed != Files::eError::None)
    {
        SetError(VesErrorFromNative(listed), "find");
        return;
    }
    const bool directories = Mode() == eVesFindMode::Directories;
    for (Files::sEntry& entry : all)
        if (!pattern.empty() && entry.mDirectory == directories && !entry.mHidden &&
            MatchesPattern(pattern.c_str(), entry.mName.c_str()))
            mEntries.push_back(std::move(entry));
}

void WinFileFinder::CloseImpl()
{
    mEntries.clear();
}

const char* WinFileFinder::Next(sVesFindInfo* info)
{
    if (mNext >= mEntries.size())
        return nullptr;
    const Files::sEntry& entry = mEntries[mNext++];
    mResult = mFolderPart + entry.mName;
    if (info && FillsInfo())
    {
        const size_t length = VesCopyText(info->mPath, sizeof(info->mPath), mResult);
        info->mName = info->mPath + (mFolderPart.size() < length ? mFolderPart.size() : length);
        info->mCreationTime = ToFileTime(entry.mChangeTime);
        info->mWriteTime = ToFileTime(entry.mWriteTime);
        info->mAccessTime = ToFileTime(entry.mAccessTime);
        info->mSize = entry.mSize;
    }
    return mResult.c_str();
}

void WinFileRemover::OpenImpl(const char* translated)
{
    std::string native;
    VesError error = NativeOf(*this, translated, native);
    if (error == VesError::OK)
        error = VesErrorFromNative(Files::Remove(native));
    if (error != VesError::OK)
        SetError(error, "delete");
}

void WinFileMkdir::OpenImpl(const char* translated)
{
    std::string native;
    VesError error = NativeOf(*this, translated, native);
    if (error == VesError::OK)
        error = VesErrorFromNative(Files::MakeDir(native));
    if (error != VesError::OK)
        SetError(error, "make directory");
}

void WinFileRmdir::OpenImpl(const char* translated)
{
    std::string native;
    VesError error = NativeOf(*this, translated, native);
    if (error == VesError::OK)
        error = VesErrorFromNative(Files::RemoveDir(native));
    if (error != VesError::OK)
        SetError(error, "delete directory");
}
