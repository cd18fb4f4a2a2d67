#pragma once
// Savers that collect writes in a buffer and hand them on in chunks.

#include "storage/files/buffered_loader.h"

class BufferedSaver : public VesSaver
{
public:
    bool Write(const void* data, uint32_t count) override;
    bool WriteU8(uint8_t value) override;
    bool WriteZeros(uint32_t count) override;
    bool Close() override;

protected:
    /// Hands the buffered bytes on; the buffer is empty afterwards whatever the result.
    virtual bool Flush() = 0;
    virtual bool FlushAll() { return Flush(); }

    sVesBuffer* mCurrent = nullptr;
};

class SingleBufferedSaver : public BufferedSaver
{
public:
    explicit SingleBufferedSaver(uint32_t capacity);
    bool Open(const char* path) override;

protected:
    bool Flush() override;
    /// Writes all count bytes to the stream.
    virtual bool WriteRaw(const uint8_t* data, uint32_t count) = 0;

    sVesBuffer mBuffer;
};
