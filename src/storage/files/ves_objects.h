#pragma once
// The file objects behind a mount: readable and writable streams, directory listings, and one-shot
// objects that remove a file or make or remove a folder. Each is used by one thread at a time.

#include "storage/files/ves_error.h"
#include "storage/files/vesh_path.h"

#include <cstdint>
#include <memory>
#include <string>

class VesFactory;

class VesBase
{
public:
    VesBase();
    virtual ~VesBase();
    VesBase(const VesBase&) = delete;
    VesBase& operator=(const VesBase&) = delete;

    /// Closes first when open; translates the path through the factory and opens it.
    virtual bool Open(const char* path);
    /// False when not open or when an error is set.
    virtual bool Close();

    bool IsOpen() const { return mOpen; }
    VesError Error() const { return mError; }
    VesFactory* Factory() const { return mFactory; }
    void SetFactory(VesFactory* factory) { mFactory = factory; }
    /// The path given to Open, as the caller wrote it.
    const std::string& Path() const { return mPath; }

    /// Stores the code and, unless it is OK, reporting is off on this thread or the options say
    /// "noassert", passes it to the error callback.
    void SetError(VesError code, const char* action = nullptr);
    /// Takes over the error of an object this one works through, reporting it only when that object
    /// did not report it itself.
    void TakeOverError(const VesBase& inner);
    bool Reported() const { return mReported; }

    const char* GetOption(const char* name) const { return VesFindOption(mOptions, name); }
    int GetOptionInt(const char* name) const { return VesOptionInt(mOptions, name); }
    bool IsQuiet() const { return VesOptionsQuiet(mOptions); }
    const char* Options() const { return mOptions; }
    void CopyOptions(const char* options);
    /// Takes the path and options of another object, for objects opened directly on the empty path.
    void AdoptIdentity(const VesBase& from);

    VesBase* Inner() const { return mInner.get(); }
    void SetInner(std::unique_ptr<VesBase> inner) { mInner = std::move(inner); }
    std::unique_ptr<VesBase> TakeInner() { return std::move(mInner); }

protected:
    /// Makes the object of the same kind as this one through a factory (a loader's NewLoader, ...).
    virtual std::unique_ptr<VesBase> CreateObject(VesFactory& factory) = 0;
    /// The work of Open on the translated path. The default opens an inner object on it through the
    /// mount that the translated path names.
    virtual void OpenImpl(const char* translated);
    /// The default closes and deletes the inner object.
    virtual void CloseImpl();

    void SetOpen(bool open) { mOpen = open; }
    void ClearError()
    {
        mError = VesError::OK;
        mReported = false;
    }

private:
    VesFactory* mFactory = nullptr;
    std::unique_ptr<VesBase> mInner;
    VesError mError = VesError::OK;
    bool mReported = false;
    bool mOpen = false;
    std::string mPath;
    char mOptions[kVesOptionsSize];
};

class VesLoader : public VesBase
{
public:
    /// Moves the read position; relative counts from the current one. False on failure.
    virtual bool Seek(int64_t offset, bool relative);
    /// Copies up to count bytes; returns how many arrived (the rest of buffer is left as it was).
    virtual uint32_t Read(void* buffer, uint32_t count);
    /// The next byte, or 0 at the end (which reports END_OF_FILE).
    virtual uint8_t ReadU8();
    virtual uint16_t ReadU16();
    virtual uint32_t ReadU32();
    virtual float ReadFloat();
    /// The unread bytes in memory and how many lie there (null and -1 when the loader has none).
    virtual const uint8_t* BufferPointer() { return nullptr; }
    virtual int32_t BufferAvailable() { return -1; }
    /// Consumes bytes that the caller took from BufferPointer.
    virtual void Skip(int64_t count, bool relative);
    virtual uint32_t Tell() = 0;
    /// Bytes left to read; right after Open, the size.
    virtual uint32_t Remaining() = 0;

    VesLoader* InnerLoader() const { return static_cast<VesLoader*>(Inner()); }

protected:
    std::unique_ptr<VesBase> CreateObject(VesFactory& factory) override;
};

class VesSaver : public VesBase
{
public:
    /// False when not every byte could be written.
    virtual bool Write(const void* data, uint32_t count);
    virtual bool WriteZeros(uint32_t count);
    virtual bool WriteU8(uint8_t value);
    virtual bool WriteU16(uint16_t value);
    virtual bool WriteU32(uint32_t value);
    virtual bool WriteFloat(float value);

    VesSaver* InnerSaver() const { return static_cast<VesSaver*>(Inner()); }

protected:
    std::unique_ptr<VesBase> CreateObject(VesFactory& factory) override;
};

/// What a finder tells of a match when asked. Times are in 100 ns steps since 1601.
struct sVesFindInfo
{
    char mPath[kVesPathSize]; ///< Relative to the mount
    const char* mName;        ///< The name part of mPath
    uint64_t mCreationTime;
    uint64_t mWriteTime;
    uint64_t mAccessTime;
    uint64_t mSize;
};

enum class eVesFindMode : uint8_t
{
    Files = 0,
    Directories = 1,
};

class VesFinder : public VesBase
{
public:
    /// The next match, relative to the mount, or null at the end. Matches come in name order.
    virtual const char* Next(sVesFindInfo* info) = 0;
    void SetMode(eVesFindMode mode) { mMode = mode; }
    eVesFindMode Mode() const { return mMode; }

protected:
    std::unique_ptr<VesBase> CreateObject(VesFactory& factory) override;

private:
    eVesFindMode mMode = eVesFindMode::Files;
};

/// Removes the file that it is opened on; the result of Open tells success.
class VesRemover : public VesBase
{
protected:
    std::unique_ptr<VesBase> CreateObject(VesFactory& factory) override;
};

/// Creates the one folder that it is opened on (the folder above must exist).
class VesMkdir : public VesBase
{
protected:
    std::unique_ptr<VesBase> CreateObject(VesFactory& factory) override;
};

/// Removes the empty folder that it is opened on.
class VesRmdir : public VesBase
{
protected:
    std::unique_ptr<VesBase> CreateObject(VesFactory& factory) override;
};
