#include "storage/files/checksum/checksum_file.h"

#include <cstring>
#include <new>

namespace
{

std::unique_ptr<VesChecksum> MakeHash()
{
    return std::make_unique<VesChecksumHash>();
}

uint32_t Seed(const VesBase& object)
{
    return static_cast<uint32_t>(object.GetOptionInt("hash"));
}

} // namespace

bool VesChecksumHash::Init(uint32_t seed)
{
    mHash = seed;
    return true;
}

bool VesChecksumHash::Update(const uint8_t* data, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        mHash = mHash * 31u + data[i];
    return true;
}

const uint8_t* VesChecksumHash::Result()
{
    for (int i = 0; i < 4; ++i)
        mBytes[i] = static_cast<uint8_t>(mHash >> (8 * i));
    return mBytes;
}

ChecksumFactory::ChecksumFactory(const char* name, VesChecksumMaker maker)
    : VesFactory(name, "", '\\'), mMaker(maker ? maker : MakeHash)
{
}

std::unique_ptr<VesLoader> ChecksumFactory::CreateLoader()
{
    return std::make_unique<ChecksumLoader>(mMaker());
}
std::unique_ptr<VesSaver> ChecksumFactory::CreateSaver()
{
    return std::make_unique<ChecksumSaver>(mMaker());
}

void ChecksumLoader::OpenImpl(const char* translated)
{
    ServeMemory(nullptr, 0);
    mFile.clear();
    VesLoader::OpenImpl(translated);
    if (Error() != VesError::OK)
        return;
    std::unique_ptr<VesBase> inner = TakeInner();
    auto* source = static_cast<VesLoader*>(inner.get());
    if (!source)
    {
        SetError(VesError::NOT_OPEN, "load");
        return;
    }
    mFile.resize(source->Remaining());
    const uint32_t got = source->Read(mFile.data(), static_cast<uint32_t>(mFile.size()));
    source->Close();
    if (got != mFile.size())
    {
        TakeOverError(*source);
        return;
    }
    const uint32_t resultSize = mHash->ResultSize();
    if (mFile.size() < resultSize)
    {
        SetError(VesError::BAD_CHECKSUM, "load");
        return;
    }
    const uint32_t payload = static_cast<uint32_t>(mFile.size()) - resultSize;
    if (!mHash->Init(Seed(*this)))
    {
        SetError(VesError::UNKNOWN_ERROR, "load");
        return;
    }
    for (uint32_t at = 0; at < payload; at += 1024)
    {
        if (!mHash->Update(mFile.data() + at, payload - at < 1024 ? payload - at : 1024))
        {
            SetError(VesError::UNKNOWN_ERROR, "load");
            return;
        }
    }
    const uint8_t* result = mHash->Result();
    if (!result)
    {
        SetError(VesError::UNKNOWN_ERROR, "load");
        return;
    }
    if (std::memcmp(result, mFile.data() + payload, resultSize) != 0)
    {
        SetError(VesError::BAD_CHECKSUM, "load");
        return;
    }
    ServeMemory(mFile.data(), payload);
}

void ChecksumSaver::OpenImpl(const char* translated)
{
    VesSaver::OpenImpl(translated);
    if (Error() != VesError::OK)
        return;
    if (!mHash->Init(Seed(*this)))
    {
        SetError(VesError::UNKNOWN_ERROR, "save");
        if (VesBase* inner = Inner())
            inner->Close();
    }
}

bool ChecksumSaver::WriteRaw(const uint8_t* data, uint32_t count)
{
    VesSaver* inner = InnerSaver();
    if (!inner)
        return false;
    mHash->Update(data, count);
    if (inner->Write(data, count))
        return true;
    TakeOverError(*inner);
    return false;
}

void ChecksumSaver::CloseImpl()
{
    VesSaver* inner = InnerSaver();
    if (!inner)
        return;
    const uint8_t* result = mHash->Result();
    if (!result)
        SetError(VesError::UNKNOWN_ERROR, "save");
    else if (Error() == VesError::OK && !inner->Write(result, mHash->ResultSize()))
        TakeOverError(*inner);
    // The inner saver commits only when it met no error; an error here must not let it commit.
    if (Error() != VesError::OK)
    {
        cVesQuietScope quiet; // Already reported here
        inner->SetError(Error());
    }
    if (!inner->Close() && Error() == VesError::OK)
        TakeOverError(*inner);
    TakeInner();
}
