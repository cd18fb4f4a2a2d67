#pragma once
// Loaders that read their stream in chunks through a buffer, and the memory-backed loader whose whole
// data is one buffer.

#include "storage/files/ves_objects.h"

#include <cstdint>
#include <memory>

/// One buffer: the aligned data, its capacity and how much of it holds valid bytes.
struct sVesBuffer
{
    std::unique_ptr<uint8_t[]> mRaw;
    uint8_t* mData = nullptr;
    uint32_t mCapacity = 0;
    uint32_t mLength = 0;

    /// Frees the previous block; capacity 0 leaves the record empty. False when out of memory.
    bool Allocate(uint32_t capacity, uint32_t alignment = 1);
    /// Points the record at memory it does not own.
    void Borrow(const uint8_t* data, uint32_t size);
};

class BufferedLoader : public VesLoader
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
    /// Brings the next chunk into the current buffer; false (with the error set) at the end.
    virtual bool Fill() = 0;
    virtual bool CanSeek() const { return true; }
    virtual bool SeekRawAndStart(uint32_t position) { return SeekRaw(position); }
    /// Moves the native read position.
    virtual bool SeekRaw(uint32_t) { return false; }
    /// Drops data read ahead of the current buffer (a seek to the end makes it stale).
    virtual void DropReadAhead() {}

    void ResetPositions();
    uint32_t BufferLength() const { return mCurrent ? mCurrent->mLength : 0; }

    sVesBuffer* mCurrent = nullptr;
    uint32_t mReadPosition = 0;
    uint32_t mRemaining = 0;   ///< Stream bytes not yet in any buffer
    uint32_t mEndPosition = 0; ///< Stream position just after the current buffer's data
};

class SingleBufferedLoader : public BufferedLoader
{
public:
    explicit SingleBufferedLoader(uint32_t capacity);
    bool Open(const char* path) override;

protected:
    bool Fill() override;
    /// Reads exactly count bytes of the stream into destination.
    virtual bool ReadRaw(uint8_t* destination, uint32_t count) = 0;

    sVesBuffer mBuffer;
};

/// Reads ahead: while the caller reads one buffer, the next chunk is requested into the other.
class DoubleBufferedLoader : public BufferedLoader
{
public:
    explicit DoubleBufferedLoader(uint32_t capacity);
    bool Open(const char* path) override;
    bool Close() override;

protected:
    bool Fill() override;
    bool SeekRawAndStart(uint32_t position) override;
    void DropReadAhead() override;
    /// Starts reading count bytes of the stream into destination.
    virtual bool ReadRaw(uint8_t* destination, uint32_t count) = 0;
    /// Completes the read that ReadRaw started.
    virtual bool WaitRaw() = 0;
    /// Forgets a started read whose data is no longer wanted; the default completes it.
    virtual void DiscardRaw() { WaitRaw(); }

private:
    bool StartRead();
    sVesBuffer& Other() { return mCurrent == &mBuffers[0] ? mBuffers[1] : mBuffers[0]; }

    sVesBuffer mBuffers[2];
    bool mPending = false;
};

/// A loader over data that lies whole in memory. Seeks stay within the data: its end is allowed,
/// beyond it is END_OF_FILE.
class MemoryBackedLoader : public BufferedLoader
{
public:
    bool Seek(int64_t offset, bool relative) override;
    uint32_t Tell() override { return mReadPosition; }

protected:
    bool Fill() override;
    /// Serves size bytes at data from position 0; the memory must outlive the loader's use of it.
    void ServeMemory(const uint8_t* data, uint32_t size);

    sVesBuffer mWhole;
};

/// Serves a block of memory as a stream. The block is borrowed, or kept alive by a shared owner.
class VesMemoryLoader : public MemoryBackedLoader
{
public:
    VesMemoryLoader(const uint8_t* data, uint32_t size, std::shared_ptr<const void> owner = nullptr);

protected:
    void OpenImpl(const char*) override { ServeMemory(mData, mSize); }
    void CloseImpl() override {}

private:
    const uint8_t* mData;
    uint32_t mSize;
    std::shared_ptr<const void> mOwner;
};
