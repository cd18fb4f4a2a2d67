#pragma once
// A Store file over bytes in memory, for feeding hand-made files to the serialisers and catching what
// they write. Mode 3 reads the bytes given and replaces them when written from the start.

#include "storage/store/store_errors.h"
#include "storage/store/store_file.h"

#include <cstring>
#include <string>
#include <vector>

class cMemoryFile : public Store::cFile
{
public:
    cMemoryFile(int32_t mode, const char* name, std::vector<uint8_t> bytes = {})
        : Store::cFile(name, nullptr, mode, 0), mBytes(std::move(bytes))
    {
    }
    cMemoryFile(int32_t mode, const char* name, const std::string& text)
        : cMemoryFile(mode, name, std::vector<uint8_t>(text.begin(), text.end()))
    {
    }

    int64_t Read(void* buffer, int64_t count) override
    {
        if (mClosed || !(mOpenMode & Store::kModeRead) || count < 0)
            return Fail();
        const int64_t n = std::min<int64_t>(count, static_cast<int64_t>(mBytes.size()) - mPosition);
        if (n > 0)
            std::memcpy(buffer, mBytes.data() + mPosition, static_cast<size_t>(n));
        mPosition += n;
        return n;
    }
    int64_t Write(const void* data, int64_t count) override
    {
        if (mClosed || !(mOpenMode & Store::kModeWrite) || mFailWrites || count < 0)
            return Fail();
        if (mPosition == 0 && mOpenMode == 3)
            mBytes.clear();
        if (mPosition + count > static_cast<int64_t>(mBytes.size()))
            mBytes.resize(static_cast<size_t>(mPosition + count));
        if (count)
            std::memcpy(mBytes.data() + mPosition, data, static_cast<size_t>(count));
        mPosition += count;
        return count;
    }
    int64_t Seek(int32_t offsetLow, int32_t, int32_t origin) override
    {
        mPosition = (origin == 1 ? mPosition : 0) + offsetLow;
        return mPosition;
    }
    int64_t Tell() override { return mPosition; }
    int64_t Size() override { return static_cast<int64_t>(mBytes.size()); }
    int32_t Close() override
    {
        mClosed = true;
        SetMode(Store::kModeClosed);
        return mError;
    }

    /// Every later write fails, as on a full disk.
    void FailWrites() { mFailWrites = true; }
    bool IsClosed() const { return mClosed; }
    const std::vector<uint8_t>& Bytes() const { return mBytes; }
    std::string Text() const { return std::string(mBytes.begin(), mBytes.end()); }

private:
    int64_t Fail()
    {
        LatchError(Store::kIoError);
        return -1;
    }

    std::vector<uint8_t> mBytes;
    int64_t mPosition = 0;
    int32_t mOpenMode = Mode();
    bool mClosed = false;
    bool mFailWrites = false;
};
