#pragma once
// Checksummed files (mount "checksum"): the payload followed by a 4-byte hash of it, written through
// any other mount and read back only when the hash matches ('checksum(hash=7)|save|x').

#include "storage/files/buffered_saver.h"
#include "storage/files/ves_factory.h"

#include <memory>
#include <vector>

class VesChecksum
{
public:
    virtual ~VesChecksum() = default;
    virtual bool Init(uint32_t seed) = 0;
    virtual bool Update(const uint8_t* data, uint32_t count) = 0;
    /// The result bytes, or null when there is none.
    virtual const uint8_t* Result() = 0;
    virtual uint32_t ResultSize() = 0;
};

/// h = h * 31 + byte, from the seed; the result is h, little-endian.
class VesChecksumHash : public VesChecksum
{
public:
    bool Init(uint32_t seed) override;
    bool Update(const uint8_t* data, uint32_t count) override;
    const uint8_t* Result() override;
    uint32_t ResultSize() override { return 4; }

private:
    uint32_t mHash = 0;
    uint8_t mBytes[4] = {};
};

using VesChecksumMaker = std::unique_ptr<VesChecksum> (*)();

class ChecksumFactory : public VesFactory
{
public:
    explicit ChecksumFactory(const char* name = "checksum", VesChecksumMaker maker = nullptr);
    std::unique_ptr<VesLoader> CreateLoader() override;
    std::unique_ptr<VesSaver> CreateSaver() override;

private:
    VesChecksumMaker mMaker;
};

class ChecksumLoader : public MemoryBackedLoader
{
public:
    explicit ChecksumLoader(std::unique_ptr<VesChecksum> hash) : mHash(std::move(hash)) {}

protected:
    void OpenImpl(const char* translated) override;
    void CloseImpl() override { mFile.clear(); }

private:
    std::unique_ptr<VesChecksum> mHash;
    std::vector<uint8_t> mFile;
};

class ChecksumSaver : public SingleBufferedSaver
{
public:
    explicit ChecksumSaver(std::unique_ptr<VesChecksum> hash) : SingleBufferedSaver(1024), mHash(std::move(hash)) {}

protected:
    void OpenImpl(const char* translated) override;
    void CloseImpl() override;
    bool WriteRaw(const uint8_t* data, uint32_t count) override;

private:
    std::unique_ptr<VesChecksum> mHash;
};
