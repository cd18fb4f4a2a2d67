#pragma once
// Scoped handles through which the game uses the file library. A handle built empty owns the object it
// makes and closes and deletes it when destroyed.

#include "storage/files/ves_factory.h"
#include "storage/files/ves_objects.h"

#include <cstdint>
#include <vector>

template <class T>
class VesWrapper
{
public:
    VesWrapper() = default;
    /// Wraps an existing object without owning it.
    explicit VesWrapper(T* object) : mObject(object), mOwns(false) {}
    virtual ~VesWrapper() { Release(); }
    VesWrapper(const VesWrapper&) = delete;
    VesWrapper& operator=(const VesWrapper&) = delete;

    /// Opens the path, reusing the held object when it belongs to the same mount. A path whose mount
    /// is not registered fails without a report.
    virtual bool Open(const char* path, int flags = 0);
    virtual bool Close() { return mObject && mObject->Close(); }
    virtual const char* ActionName() const = 0;

    T* Object() const { return mObject; }
    T* operator->() const { return mObject; }
    bool IsOpen() const { return mObject && mObject->IsOpen(); }
    VesError Error() const { return mObject ? mObject->Error() : VesError::NOT_OPEN; }

protected:
    virtual std::unique_ptr<T> Make(VesFactory& factory) = 0;
    virtual void Prepare(T&) {}

private:
    void Release()
    {
        if (mObject && mOwns)
        {
            mObject->Close();
            delete mObject;
        }
        mObject = nullptr;
    }

    T* mObject = nullptr;
    bool mOwns = true;
};

template <class T>
bool VesWrapper<T>::Open(const char* path, int)
{
    VesFactory* factory = VesGetFactory(path);
    if (mObject && mObject->Factory() != factory)
        Release();
    if (!mObject)
    {
        if (!factory)
            return false;
        std::unique_ptr<T> made = Make(*factory);
        if (!made)
            return false;
        made->SetFactory(factory);
        mObject = made.release();
        mOwns = true;
    }
    Prepare(*mObject);
    return mObject->Open(path);
}

class Loader : public VesWrapper<VesLoader>
{
public:
    Loader() = default;
    explicit Loader(const char* path, int flags = 0);
    /// Reads through an open loader that the caller keeps.
    explicit Loader(VesLoader* object) : VesWrapper(object) {}
    const char* ActionName() const override { return "Reading"; }

    /// Opens with every report of this open switched off, whatever the path's options: for files that
    /// may legitimately be missing, on any mount (an archive mount whose archive is missing included).
    bool OpenQuiet(const char* path);

    // The stream's operations; without a stream they read nothing and give 0.
    uint32_t Read(void* buffer, uint32_t count) { return Object() ? Object()->Read(buffer, count) : 0; }
    uint8_t ReadU8() { return Object() ? Object()->ReadU8() : 0; }
    uint16_t ReadU16() { return Object() ? Object()->ReadU16() : 0; }
    uint32_t ReadU32() { return Object() ? Object()->ReadU32() : 0; }
    float ReadFloat() { return Object() ? Object()->ReadFloat() : 0.0f; }
    bool Seek(int64_t offset, bool relative) { return Object() && Object()->Seek(offset, relative); }
    uint32_t Tell() { return Object() ? Object()->Tell() : 0; }
    uint32_t Remaining() { return Object() ? Object()->Remaining() : 0; }

protected:
    std::unique_ptr<VesLoader> Make(VesFactory& factory) override { return factory.NewLoader(); }
};

/// The whole of a file that may legitimately be missing (opened as OpenQuiet does); false when it does not
/// open or reads short.
bool ReadFileBytesQuiet(const char* path, std::vector<uint8_t>& bytes);

class Saver : public VesWrapper<VesSaver>
{
public:
    Saver() = default;
    explicit Saver(const char* path, int flags = 0);
    const char* ActionName() const override { return "Writing"; }

    bool Write(const void* data, uint32_t count) { return Object() && Object()->Write(data, count); }
    bool WriteU8(uint8_t value) { return Object() && Object()->WriteU8(value); }
    bool WriteU16(uint16_t value) { return Object() && Object()->WriteU16(value); }
    bool WriteU32(uint32_t value) { return Object() && Object()->WriteU32(value); }
    bool WriteFloat(float value) { return Object() && Object()->WriteFloat(value); }

protected:
    std::unique_ptr<VesSaver> Make(VesFactory& factory) override { return factory.NewSaver(); }
};

class FileFinder : public VesWrapper<VesFinder>
{
public:
    FileFinder() = default;
    FileFinder(const char* pattern, eVesFindMode mode, int flags = 0);
    const char* ActionName() const override
    {
        return mMode == eVesFindMode::Directories ? "Find directories matching" : "Find files matching";
    }
    void SetMode(eVesFindMode mode) { mMode = mode; }
    const char* Next(sVesFindInfo* info = nullptr) { return Object() && IsOpen() ? Object()->Next(info) : nullptr; }

protected:
    std::unique_ptr<VesFinder> Make(VesFactory& factory) override { return factory.NewFinder(); }
    void Prepare(VesFinder& finder) override { finder.SetMode(mMode); }

private:
    eVesFindMode mMode = eVesFindMode::Files;
};

class FileRemover : public VesWrapper<VesRemover>
{
public:
    FileRemover() = default;
    explicit FileRemover(const char* path, int flags = 0);
    const char* ActionName() const override { return "Removing"; }

protected:
    std::unique_ptr<VesRemover> Make(VesFactory& factory) override { return factory.NewRemover(); }
};

class DirectoryCreator : public VesWrapper<VesMkdir>
{
public:
    DirectoryCreator() = default;
    explicit DirectoryCreator(const char* path, int flags = 0);
    const char* ActionName() const override { return "Creating directory"; }

protected:
    std::unique_ptr<VesMkdir> Make(VesFactory& factory) override { return factory.NewMkdir(); }
};

class DirectoryRemover : public VesWrapper<VesRmdir>
{
public:
    DirectoryRemover() = default;
    explicit DirectoryRemover(const char* path, int flags = 0);
    const char* ActionName() const override { return "Removing directory"; }

protected:
    std::unique_ptr<VesRmdir> Make(VesFactory& factory) override { return factory.NewRmdir(); }
};

/// True when a finder on the pattern yields at least one name.
bool FileMatchExists(const char* pattern, eVesFindMode mode, int flags = 0);

/// True when the path opens for reading; reports nothing, whatever the mount.
bool VesProbe(const char* path);
