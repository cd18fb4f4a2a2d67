#pragma once
// Archive mounts: a path 'folder\name' reads the entry 'name' of the archive 'folder.ark', which is
// read through the mount that the folder path names.

#include "storage/files/archive/ark_cache.h"
#include "storage/files/ves_factory.h"
#include "storage/files/ves_objects.h"

class ArkFactory : public VesFactory
{
public:
    ArkFactory(const char* name, const char* base) : VesFactory(name, base, '\\') {}
    std::unique_ptr<VesLoader> CreateLoader() override;
    std::unique_ptr<VesFinder> CreateFinder() override;
    /// The archive "folder.ark" of an entry "folder\name".
    std::string HoldingFile(const char* translated) const override;
};

/// An entry of an archive. Reads go to the entry's stream: its window of the archive, wrapped in the
/// entry's decompressor when it is compressed.
class ArkLoader : public VesLoader
{
public:
    bool Seek(int64_t offset, bool relative) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint8_t ReadU8() override;
    uint16_t ReadU16() override;
    uint32_t ReadU32() override;
    const uint8_t* BufferPointer() override;
    int32_t BufferAvailable() override;
    void Skip(int64_t count, bool relative) override;
    uint32_t Tell() override;
    uint32_t Remaining() override;

protected:
    void OpenImpl(const char* translated) override;
    void CloseImpl() override;

private:
    template <class T>
    T Pass(T value);

    std::shared_ptr<cArkArchive> mArchive;
    std::unique_ptr<VesLoader> mStream;
};

/// Answers every pattern with one match (the empty name), then ends.
class ArkFileFinder : public VesFinder
{
public:
    const char* Next(sVesFindInfo* info) override;

protected:
    void OpenImpl(const char*) override { mGiven = false; }
    void CloseImpl() override {}

private:
    bool mGiven = false;
};
