#pragma once
// A loader over one window of a host loader: an archive entry's bytes inside the archive stream.
// Reads stop at the window's end with END_OF_FILE; they never run into the next entry.

#include "storage/files/ves_objects.h"

class ParasiteLoader : public VesLoader
{
public:
    /// The host is positioned at base already; it is owned from here on.
    ParasiteLoader(std::unique_ptr<VesLoader> host, uint32_t base, uint32_t size);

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
    void OpenImpl(const char*) override {}
    void CloseImpl() override { mHost.reset(); }

private:
    bool Available(uint32_t count);
    void TakeHostError();

    std::unique_ptr<VesLoader> mHost;
    uint32_t mBase;
    uint32_t mSize;
};
