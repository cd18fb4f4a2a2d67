#include "storage/files/archive/ark_window.h"

ParasiteLoader::ParasiteLoader(std::unique_ptr<VesLoader> host, uint32_t base, uint32_t size)
    : mHost(std::move(host)), mBase(base), mSize(size)
{
}

void ParasiteLoader::TakeHostError()
{
    if (mHost && mHost->Error() != VesError::OK && Error() == VesError::OK)
        TakeOverError(*mHost);
}

bool ParasiteLoader::Available(uint32_t count)
{
    if (mHost && Remaining() >= count)
        return true;
    SetError(VesError::END_OF_FILE, "read");
    return false;
}

uint32_t ParasiteLoader::Tell()
{
    return mHost ? mHost->Tell() - mBase : 0;
}

uint32_t ParasiteLoader::Remaining()
{
    if (!mHost)
        return 0;
    const uint32_t at = mHost->Tell();
    return at >= mBase + mSize ? 0 : mBase + mSize - at;
}

bool ParasiteLoader::Seek(int64_t offset, bool relative)
{
    if (!mHost)
        return false;
    const int64_t target = relative ? offset + Tell() : offset;
    if (target < 0 || target > mSize)
    {
        SetError(target < 0 ? VesError::INVALID_ARGUMENT : VesError::END_OF_FILE, "seek");
        return false;
    }
    const bool moved = mHost->Seek(mBase + target, false);
    TakeHostError();
    return moved;
}

uint32_t ParasiteLoader::Read(void* buffer, uint32_t count)
{
    if (!mHost)
        return 0;
    const uint32_t left = Remaining();
    const uint32_t n = count < left ? count : left;
    const uint32_t got = mHost->Read(buffer, n);
    TakeHostError();
    if (got < count && Error() == VesError::OK)
        SetError(VesError::END_OF_FILE, "read");
    return got;
}

uint8_t ParasiteLoader::ReadU8()
{
    if (!Available(1))
        return 0;
    const uint8_t value = mHost->ReadU8();
    TakeHostError();
    return value;
}

uint16_t ParasiteLoader::ReadU16()
{
    if (!Available(2))
        return 0;
    const uint16_t value = mHost->ReadU16();
    TakeHostError();
    return value;
}

uint32_t ParasiteLoader::ReadU32()
{
    if (!Available(4))
        return 0;
    const uint32_t value = mHost->ReadU32();
    TakeHostError();
    return value;
}

const uint8_t* ParasiteLoader::BufferPointer()
{
    return mHost ? mHost->BufferPointer() : nullptr;
}

int32_t ParasiteLoader::BufferAvailable()
{
    if (!mHost)
        return 0;
    const int32_t available = mHost->BufferAvailable();
    const uint32_t left = Remaining();
    return available >= 0 && static_cast<uint32_t>(available) > left ? static_cast<int32_t>(left) : available;
}

void ParasiteLoader::Skip(int64_t count, bool relative)
{
    if (relative)
        Seek(count, true);
    else
        Seek(count, false);
}
