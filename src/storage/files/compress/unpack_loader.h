#pragma once
// Loaders that decompress another loader (their source, which they own) and the mounts "lzss" and
// "lzah" that make them. A compressed stream is a u32 uncompressed size followed by the code.

#include "storage/files/buffered_loader.h"
#include "storage/files/compress/lzah_tree.h"
#include "storage/files/compress/lzss_codec.h"
#include "storage/files/ves_factory.h"

enum class eVesCompression : uint32_t
{
    Stored = 0,
    Lzss = 1,
    Lzah = 2,
};

/// Shared by both decoders: reads the size word on open and only moves forward.
class cUnpackLoader : public SingleBufferedLoader
{
public:
    cUnpackLoader();
    /// Opens over a source that is already open (the path is empty); takes ownership of it.
    bool OpenOver(std::unique_ptr<VesLoader> source);

protected:
    void OpenImpl(const char* translated) override;
    bool CanSeek() const override { return false; }
    virtual void StartDecoding() = 0;
    /// Takes over a source error; true when there was one.
    bool SourceFailed();
};

class lzssLoader : public cUnpackLoader
{
protected:
    void StartDecoding() override;
    bool ReadRaw(uint8_t* destination, uint32_t count) override;

private:
    cLzssDecoder mDecoder;
    uint8_t mStaging[256]; ///< Source bytes for sources without a buffer in memory
    uint32_t mStagingNext = 0;
    uint32_t mStagingEnd = 0;
};

class lzahLoader : public cUnpackLoader
{
protected:
    void StartDecoding() override;
    bool ReadRaw(uint8_t* destination, uint32_t count) override;

private:
    uint32_t GetBit();
    uint32_t GetBits(uint32_t count);
    void RefillBits();
    int DecodeSymbol();
    uint32_t DecodePosition();

    cLzahTree mTree;
    uint8_t mRing[Lzah::kRingSize];
    uint32_t mWrite = 0;
    uint32_t mMatchPosition = 0;
    uint32_t mMatchLeft = 0;
    uint32_t mBits = 0; ///< Left-aligned
    uint32_t mBitCount = 0;
    uint32_t mCodedLeft = 0; ///< Coded bytes not yet taken from the source
    uint32_t mPastEnd = 0;   ///< Zero bits handed out beyond the coded bytes
};

class lzssUnpackFactory : public VesFactory
{
public:
    explicit lzssUnpackFactory(const char* name = "lzss") : VesFactory(name, nullptr, '/') {}
    std::unique_ptr<VesLoader> CreateLoader() override;
};

class lzahUnpackFactory : public VesFactory
{
public:
    explicit lzahUnpackFactory(const char* name = "lzah") : VesFactory(name, nullptr, '/') {}
    std::unique_ptr<VesLoader> CreateLoader() override;
};

/// The loader itself for type 0 and unknown types; otherwise a decompressor opened over it. On a
/// failed open the result is the decompressor holding the error.
std::unique_ptr<VesLoader> VesWrapUnpacker(std::unique_ptr<VesLoader> loader, uint32_t type);
