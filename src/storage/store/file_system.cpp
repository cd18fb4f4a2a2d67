#include "storage/store/file_system.h"

#include "storage/store/store_paths.h"

#include <algorithm>

namespace Store
{
namespace
{

std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string ExtensionOf(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    return dot == std::string::npos ? std::string() : Lower(path.substr(dot + 1));
}

} // namespace

void cSearchPath::Add(const std::string& extension, const std::string& folder)
{
    std::vector<sFolder>& list = mFolders[Lower(extension)];
    for (sFolder& entry : list)
        if (entry.mName == folder)
        {
            ++entry.mUses;
            return;
        }
    list.push_back({folder, 1});
}

void cSearchPath::Remove(const std::string& extension, const std::string& folder)
{
    auto found = mFolders.find(Lower(extension));
    if (found == mFolders.end())
        return;
    std::vector<sFolder>& list = found->second;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->mName == folder && --it->mUses <= 0)
        {
            list.erase(it);
            return;
        }
}

std::string cSearchPath::Resolve(cFileSystem& fileSystem, const std::string& path) const
{
    const std::string first = ConvertSeparators("/" + path, mSeparator);
    if (IsAbsolutePath(path))
        return ConvertSeparators(path, mSeparator);
    if (fileSystem.Exists(first.c_str()))
        return first;
    auto found = mFolders.find(ExtensionOf(path));
    if (found != mFolders.end())
        for (const sFolder& folder : found->second)
        {
            const std::string candidate = ConvertSeparators(folder.mName + path, mSeparator);
            if (fileSystem.Exists(candidate.c_str()))
                return candidate;
        }
    return first;
}

cFileSystem::~cFileSystem() = default;

int32_t cFileSystem::PathControl(const char*, int32_t)
{
    mLastError = kReadOnlyFileSystem;
    return 0;
}

void cFileSystem::PathNotify(const char*) {}
bool cFileSystem::PathCheck(int32_t, const char*)
{
    return true;
}
int32_t cFileSystem::Ioctl(const char*, int32_t)
{
    return kIoctlNotSupported;
}

const char* cFileSystem::ResolvePath(const char* path)
{
    mLastError = 0;
    std::string result = path ? path : "";
    if (mResolveFlag && !IsAbsolutePath(result))
        result = mSearchPath ? mSearchPath->Resolve(*this, result) : "/" + result;
    std::replace(result.begin(), result.end(), '\\', '/');
    mResolved = result.c_str();
    return mResolved.CStr();
}

} // namespace Store
