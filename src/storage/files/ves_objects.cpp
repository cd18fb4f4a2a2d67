#include "storage/files/ves_objects.h"

#include "storage/files/ves_factory.h"

#include <cstring>
#include <optional>

VesBase::VesBase()
{
    std::memset(mOptions, 0, sizeof(mOptions));
}

VesBase::~VesBase() = default;

bool VesBase::Open(const char* path)
{
    if (mOpen)
        Close();
    char translated[kVesPathSize] = "";
    bool fits = true;
    if (mFactory)
    {
        mPath = path ? path : "";
        fits = mFactory->TranslatePath(mPath.c_str(), translated, sizeof(translated), mOptions);
    }
    else if (path && *path)
    {
        mPath = path;
        VesCopyText(translated, sizeof(translated), mPath);
        std::memset(mOptions, 0, sizeof(mOptions));
    }
    // Objects that the archive and codec code open directly on the empty path keep the path and the
    // options their creator gave them (AdoptIdentity), so that reports name the file and honour
    // "noassert".
    ClearError();
    if (!fits)
    {
        // A cut path could name some other file.
        SetError(VesError::INVALID_ARGUMENT, "open");
        return false;
    }
    OpenImpl(translated);
    if (mError == VesError::OK)
        mOpen = true;
    return mOpen;
}

void VesBase::AdoptIdentity(const VesBase& from)
{
    mPath = from.mPath;
    std::memcpy(mOptions, from.mOptions, sizeof(mOptions));
}

bool VesBase::Close()
{
    if (!mOpen)
        return false;
    CloseImpl();
    mOpen = false;
    return mError == VesError::OK;
}

void VesBase::SetError(VesError code, const char* action)
{
    mError = code;
    if (code == VesError::OK || mReported || !VesErrorReportingEnabled() || IsQuiet())
        return;
    if (const VesErrorCallback callback = VesGetErrorCallback())
    {
        mReported = true;
        callback(code, action ? action : "", mPath.c_str());
    }
}

void VesBase::TakeOverError(const VesBase& inner)
{
    if (inner.mReported)
    {
        mError = inner.mError;
        mReported = true;
        return;
    }
    SetError(inner.mError);
}

void VesBase::CopyOptions(const char* options)
{
    std::memcpy(mOptions, options, sizeof(mOptions));
    mOptions[sizeof(mOptions) - 1] = '\0';
    mOptions[sizeof(mOptions) - 2] = '\0';
}

void VesBase::OpenImpl(const char* translated)
{
    if (!translated[0])
        return;
    VesFactory* factory = VesFindFactory(translated);
    if (!factory)
    {
        SetError(VesError::UNKNOWN_FILESYSTEM, "open");
        return;
    }
    std::unique_ptr<VesBase> inner = CreateObject(*factory);
    if (!inner)
    {
        SetError(VesError::UNKNOWN_FILESYSTEM, "open");
        return;
    }
    inner->SetFactory(factory);
    // A quiet outer path makes the whole chain quiet: the inner path carries no options of its own.
    std::optional<cVesQuietScope> quiet;
    if (IsQuiet())
        quiet.emplace();
    if (!inner->Open(translated))
    {
        TakeOverError(*inner);
        return;
    }
    mInner = std::move(inner);
}

void VesBase::CloseImpl()
{
    if (!mInner)
        return;
    if (!mInner->Close())
        TakeOverError(*mInner);
    mInner.reset();
}

bool VesLoader::Seek(int64_t offset, bool)
{
    for (int64_t i = 0; i < offset && Error() == VesError::OK; ++i)
        ReadU8();
    return Error() == VesError::OK;
}

uint32_t VesLoader::Read(void* buffer, uint32_t count)
{
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    for (; done < count; ++done)
    {
        const uint8_t value = ReadU8();
        if (Error() != VesError::OK)
            break;
        out[done] = value;
    }
    return done;
}

uint8_t VesLoader::ReadU8()
{
    uint8_t value = 0;
    return Read(&value, 1) == 1 ? value : 0;
}

uint16_t VesLoader::ReadU16()
{
    uint8_t bytes[2] = {};
    Read(bytes, 2);
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t VesLoader::ReadU32()
{
    uint8_t bytes[4] = {};
    Read(bytes, 4);
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

float VesLoader::ReadFloat()
{
    const uint32_t bits = ReadU32();
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

void VesLoader::Skip(int64_t, bool) {}

std::unique_ptr<VesBase> VesLoader::CreateObject(VesFactory& factory)
{
    return factory.NewLoader();
}

bool VesSaver::Write(const void* data, uint32_t count)
{
    const auto* in = static_cast<const uint8_t*>(data);
    for (uint32_t i = 0; i < count; ++i)
        if (!WriteU8(in[i]))
            return false;
    return true;
}

bool VesSaver::WriteZeros(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        if (!WriteU8(0))
            return false;
    return true;
}

bool VesSaver::WriteU8(uint8_t value)
{
    return Write(&value, 1);
}

bool VesSaver::WriteU16(uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    return Write(bytes, 2);
}

bool VesSaver::WriteU32(uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return Write(bytes, 4);
}

bool VesSaver::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return WriteU32(bits);
}

std::unique_ptr<VesBase> VesSaver::CreateObject(VesFactory& factory)
{
    return factory.NewSaver();
}
std::unique_ptr<VesBase> VesFinder::CreateObject(VesFactory& factory)
{
    return factory.NewFinder();
}
std::unique_ptr<VesBase> VesRemover::CreateObject(VesFactory& factory)
{
    return factory.NewRemover();
}
std::unique_ptr<VesBase> VesMkdir::CreateObject(VesFactory& factory)
{
    return factory.NewMkdir();
}
std::unique_ptr<VesBase> VesRmdir::CreateObject(VesFactory& factory)
{
    return factory.NewRmdir();
}
