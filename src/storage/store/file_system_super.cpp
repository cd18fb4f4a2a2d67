#include "storage/store/file_system_super.h"

#include "storage/store/store_file.h"

#include "core/crc.h"

#include <cstring>

namespace Store
{

namespace
{
cFileSystemSuper* gInstance = nullptr;
}

cFileSystemSuper::cFileSystemSuper(bool ownsFileSystems) : mOwnsFileSystems(ownsFileSystems)
{
    if (!gInstance)
        gInstance = this;
}

cFileSystemSuper::~cFileSystemSuper()
{
    while (!mMounts.empty())
        Forget(mMounts.begin());
    if (gInstance == this)
        gInstance = nullptr;
}

cFileSystemSuper* cFileSystemSuper::Instance()
{
    return gInstance;
}

cFileSystemSuper& cFileSystemSuper::GetOrCreate()
{
    if (!gInstance)
        new cFileSystemSuper(true);
    return *gInstance;
}

void cFileSystemSuper::Destroy()
{
    delete gInstance;
}

uint32_t cFileSystemSuper::KeyOf(const char* name)
{
    return Crc32Lower(name, 0xFFFFFFFFu);
}

cFileSystem* cFileSystemSuper::Mount(cFileSystem* fileSystem, const char* name)
{
    cFileSystem* previous = mWriteDefault;
    mMounts.push_front({KeyOf(name), fileSystem});
    if (!mReadDefault)
        mReadDefault = fileSystem;
    if (!mWriteDefault)
        mWriteDefault = fileSystem;
    return previous;
}

void cFileSystemSuper::Forget(std::list<sMount>::iterator mount)
{
    cFileSystem* fileSystem = mount->mFileSystem;
    mMounts.erase(mount);
    if (!mOwnsFileSystems)
        return;
    for (const sMount& other : mMounts)
        if (other.mFileSystem == fileSystem)
            return;
    if (mReadDefault == fileSystem)
        mReadDefault = nullptr;
    if (mWriteDefault == fileSystem)
        mWriteDefault = nullptr;
    delete fileSystem;
}

void cFileSystemSuper::Unmount(const char* name)
{
    const uint32_t key = KeyOf(name);
    for (auto it = mMounts.begin(); it != mMounts.end(); ++it)
        if (it->mKey == key)
        {
            Forget(it);
            return;
        }
}

cFileSystem* cFileSystemSuper::Find(const char* name) const
{
    const uint32_t key = KeyOf(name);
    for (const sMount& mount : mMounts)
        if (mount.mKey == key)
            return mount.mFileSystem;
    return nullptr;
}

cFileSystem* cFileSystemSuper::FindReadFileSystem(const char* mountName) const
{
    return mountName && *mountName ? Find(mountName) : mReadDefault;
}

cFileSystem* cFileSystemSuper::FindWriteFileSystem(const char* mountName) const
{
    return mountName && *mountName ? Find(mountName) : mWriteDefault;
}

void cFileSystemSuper::SetReadDefault(const char* name)
{
    mReadDefault = Find(name);
}
void cFileSystemSuper::SetWriteDefault(const char* name)
{
    mWriteDefault = Find(name);
}

void cFileSystemSuper::SetDefaults(const char* name)
{
    SetReadDefault(name);
    SetWriteDefault(name);
}

bool cFileSystemSuper::SplitMountPath(const char* path, Core::cFixedString<256>& name, Core::cFixedString<256>& rest)
{
    const char* bar = path ? std::strchr(path, '|') : nullptr;
    if (!bar || bar == path)
    {
        name = "";
        rest = path ? path : "";
        return false;
    }
    const std::string mount(path, static_cast<size_t>(bar - path));
    name = mount.c_str();
    rest = bar + 1;
    return true;
}

cFileSystem* cFileSystemSuper::Route(const char* path, bool forWriting, Core::cFixedString<256>& rest)
{
    Core::cFixedString<256> name;
    SplitMountPath(path, name, rest);
    cFileSystem* target = forWriting ? FindWriteFileSystem(name.CStr()) : FindReadFileSystem(name.CStr());
    mLastError = target ? 0 : kNoSuchDevice;
    return target;
}

bool cFileSystemSuper::Exists(const char* path)
{
    Core::cFixedString<256> rest;
    cFileSystem* target = Route(path, false, rest);
    if (!target)
        return false;
    const bool result = target->Exists(rest.CStr());
    mLastError = target->LastError();
    return result;
}

bool cFileSystemSuper::Remove(const char* path)
{
    Core::cFixedString<256> rest;
    cFileSystem* target = Route(path, true, rest);
    if (!target)
        return false;
    const bool result = target->Remove(rest.CStr());
    mLastError = target->LastError();
    return result;
}

bool cFileSystemSuper::MakeDir(const char* path)
{
    Core::cFixedString<256> rest;
    cFileSystem* target = Route(path, true, rest);
    if (!target)
        return false;
    const bool result = target->MakeDir(rest.CStr());
    mLastError = target->LastError();
    return result;
}

bool cFileSystemSuper::RemoveDir(const char* path)
{
    Core::cFixedString<256> rest;
    cFileSystem* target = Route(path, true, rest);
    if (!target)
        return false;
    const bool result = target->RemoveDir(rest.CStr());
    mLastError = target->LastError();
    return result;
}

cFile* cFileSystemSuper::OpenFile(const char* path, int32_t mode, int32_t openArgument)
{
    Core::cFixedString<256> rest;
    cFileSystem* target = Route(path, mode != kModeRead, rest);
    if (!target)
        return nullptr;
    cFile* file = target->OpenFile(rest.CStr(), mode, openArgument);
    mLastError = target->LastError();
    return file;
}

int32_t cFileSystemSuper::PathControl(const char* path, int32_t argument)
{
    Core::cFixedString<256> rest;
    cFileSystem* target = Route(path, false, rest);
    if (!target)
        return 0;
    const int32_t result = target->PathControl(rest.CStr(), argument);
    mLastError = target->LastError();
    return result;
}

void cFileSystemSuper::PathNotify(const char* path)
{
    Core::cFixedString<256> rest;
    if (cFileSystem* target = Route(path, false, rest))
        target->PathNotify(rest.CStr());
}

bool cFileSystemSuper::PathCheck(int32_t argument, const char* path)
{
    Core::cFixedString<256> rest;
    cFileSystem* target = Route(path, false, rest);
    return target && target->PathCheck(argument, rest.CStr());
}

const char* cFileSystemSuper::ResolvePath(const char* path)
{
    Core::cFixedString<256> rest;
    cFileSystem* target = Route(path, false, rest);
    if (!target)
        return nullptr;
    const char* result = target->ResolvePath(rest.CStr());
    mLastError = target->LastError();
    return result;
}

cFileSystem* cFileSystemSuper::Implementation(const char* path)
{
    Core::cFixedString<256> rest;
    cFileSystem* target = Route(path, false, rest);
    if (!target)
        return nullptr;
    cFileSystem* result = target->Implementation(rest.CStr());
    mLastError = target->LastError();
    return result;
}

void cFileSystemSuper::FreeSpace(uint64_t& bytes)
{
    bytes = 0;
    if (mWriteDefault)
        mWriteDefault->FreeSpace(bytes);
}

int32_t cFileSystemSuper::Ioctl(const char* path, int32_t request)
{
    Core::cFixedString<256> rest;
    cFileSystem* target = Route(path, false, rest);
    if (!target)
        return kIoctlNotSupported;
    const int32_t result = target->Ioctl(rest.CStr(), request);
    mLastError = target->LastError();
    return result;
}

bool cFileSystemSuper::FileWaitRead(cFile&, int64_t& count, bool)
{
    count = -1;
    return true;
}

bool cFileSystemSuper::FileWaitWrite(cFile&, int64_t& count, bool)
{
    count = -1;
    return true;
}

} // namespace Store
