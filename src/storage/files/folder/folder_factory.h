#pragma once
// Mounts over native folders: WinFileFactory (the data, save, music and video folders) and
// stdioFactory (the system log). Both reach the disk only through the platform's file calls.

#include "storage/files/buffered_saver.h"
#include "storage/files/ves_factory.h"
#include "storage/files/ves_objects.h"

#include "platform/files/native_files.h"

#include <string>
#include <vector>

VesError VesErrorFromNative(Platform::Files::eError error);

/// A folder mount. Its folder is native and kept apart from the translated paths, so the install
/// location does not count against the 256-byte path limit.
class cFolderFactory : public VesFactory
{
public:
    cFolderFactory(const char* name, uint32_t bufferSize);
    void SetFolder(std::string folder) { mFolder = std::move(folder); }
    const std::string& Folder() const { return mFolder; }
    uint32_t BufferSize() const { return mBufferSize; }

    /// The native path of a translated path within this mount; false (ACCESS_DENIED) when it would
    /// leave the folder.
    bool NativePath(const char* translated, std::string& native) const;
    /// The native path; the translated one when it would leave the folder.
    std::string HoldingFile(const char* translated) const override;

private:
    std::string mFolder; ///< Native, ends with a separator; empty for the current folder
    uint32_t mBufferSize;
};

class WinFileFactory : public cFolderFactory
{
public:
    using cFolderFactory::cFolderFactory;
    std::unique_ptr<VesLoader> CreateLoader() override;
    std::unique_ptr<VesSaver> CreateSaver() override;
    std::unique_ptr<VesFinder> CreateFinder() override;
    std::unique_ptr<VesRemover> CreateRemover() override;
    std::unique_ptr<VesMkdir> CreateMkdir() override;
    std::unique_ptr<VesRmdir> CreateRmdir() override;
};

class stdioFactory : public WinFileFactory
{
public:
    using WinFileFactory::WinFileFactory;
    std::unique_ptr<VesLoader> CreateLoader() override;
    std::unique_ptr<VesSaver> CreateSaver() override;
    std::unique_ptr<VesFinder> CreateFinder() override;
};

/// The native path behind a path of a folder mount (empty when the mount is not a folder mount or the
/// path leaves its folder). For callers that hand paths to other libraries.
std::string VesNativePath(const char* path);

/// Reads ahead with two buffers of the mount's buffer size.
class WinFileLoader : public DoubleBufferedLoader
{
public:
    explicit WinFileLoader(uint32_t bufferSize) : DoubleBufferedLoader(bufferSize) {}

protected:
    void OpenImpl(const char* translated) override;
    void CloseImpl() override;
    bool ReadRaw(uint8_t* destination, uint32_t count) override;
    bool WaitRaw() override;
    void DiscardRaw() override { mWanted = 0; }
    bool SeekRaw(uint32_t position) override;

private:
    Platform::Files::cFile mFile;
    uint64_t mNextOffset = 0; ///< Where the next requested chunk starts
    uint8_t* mDestination = nullptr;
    uint32_t mWanted = 0;
    uint64_t mWantedOffset = 0;
};

class stdioLoader : public SingleBufferedLoader
{
public:
    explicit stdioLoader(uint32_t bufferSize) : SingleBufferedLoader(bufferSize) {}

protected:
    void OpenImpl(const char* translated) override;
    void CloseImpl() override;
    bool ReadRaw(uint8_t* destination, uint32_t count) override;
    bool SeekRaw(uint32_t position) override;

private:
    Platform::Files::cFile mFile;
    uint64_t mOffset = 0;
};

/// Writes beside the target and renames over it when closed without an error, so that a save that
/// fails half way leaves the old file intact. Every save of the game goes through this.
class WinFileSaver : public SingleBufferedSaver
{
public:
    explicit WinFileSaver(uint32_t bufferSize) : SingleBufferedSaver(bufferSize) {}

protected:
    void OpenImpl(const char* translated) override;
    void CloseImpl() override;
    bool WriteRaw(const uint8_t* data, uint32_t count) override;
    /// Appending (the "a" option of the stdio mount) writes in place instead.
    virtual bool Appends() const { return false; }

private:
    Platform::Files::cFile mFile;
};

class stdioSaver : public WinFileSaver
{
public:
    using WinFileSaver::WinFileSaver;

protected:
    bool Appends() const override;
};

class WinFileFinder : public VesFinder
{
public:
    const char* Next(sVesFindInfo* info) override;

protected:
    void OpenImpl(const char* translated) override;
    void CloseImpl() override;
    virtual bool FillsInfo() const { return true; }

private:
    std::vector<Platform::Files::sEntry> mEntries;
    size_t mNext = 0;
    std::string mFolderPart; ///< The pattern's folder within the mount, with its separator
    std::string mResult;
};

class stdioFinder : public WinFileFinder
{
protected:
    bool FillsInfo() const override { return false; }
};

class WinFileRemover : public VesRemover
{
protected:
    void OpenImpl(const char* translated) override;
    void CloseImpl() override {}
};

class WinFileMkdir : public VesMkdir
{
protected:
    void OpenImpl(const char* translated) override;
    void CloseImpl() override {}
};

class WinFileRmdir : public VesRmdir
{
protected:
    void OpenImpl(const char* translated) override;
    void CloseImpl() override {}
};
