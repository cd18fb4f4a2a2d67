#include "platform/sound/sound_data.h"

#include "platform/sound/byte_stream.h"

#include <cmath>

namespace Sound
{
namespace
{

constexpr char kEventMagic[4] = {'K', 'V', 'E', 'V'};
constexpr char kBankMagic[4] = {'K', 'V', 'B', 'K'};
constexpr size_t kBankHeaderSize = 16;
constexpr size_t kBankEntrySize = 56;

bool Fail(std::string& error, std::string text)
{
    error = std::move(text);
    return false;
}

bool IsFinite(float value)
{
    return std::isfinite(value);
}

void WriteReverb(cByteWriter& out, const sReverbProperties& r)
{
    out.F32(r.mWetDryMix);
    out.I32(r.mRoom);
    out.I32(r.mRoomHF);
    out.F32(r.mRoomRolloffFactor);
    out.F32(r.mDecayTime);
    out.F32(r.mDecayHFRatio);
    out.I32(r.mReflections);
    out.F32(r.mReflectionsDelay);
    out.I32(r.mReverb);
    out.F32(r.mReverbDelay);
    out.F32(r.mDiffusion);
    out.F32(r.mDensity);
    out.F32(r.mHFReference);
}

sReverbProperties ReadReverb(cByteReader& in)
{
    sReverbProperties r;
    r.mWetDryMix = in.F32();
    r.mRoom = in.I32();
    r.mRoomHF = in.I32();
    r.mRoomRolloffFactor = in.F32();
    r.mDecayTime = in.F32();
    r.mDecayHFRatio = in.F32();
    r.mReflections = in.I32();
    r.mReflectionsDelay = in.F32();
    r.mReverb = in.I32();
    r.mReverbDelay = in.F32();
    r.mDiffusion = in.F32();
    r.mDensity = in.F32();
    r.mHFReference = in.F32();
    return r;
}

void WriteEvent(cByteWriter& out, const sEventDesc& event)
{
    out.String(event.mPath);
    out.U16(event.mCategory);
    out.U16(event.mInstanceCount);
    out.U32(static_cast<uint32_t>(event.mFlags));
    out.F32(event.mVolume);
    out.F32(event.mPitch);
    out.F32(event.mMinDistance);
    out.F32(event.mMaxDistance);
    out.U8(static_cast<uint8_t>(event.mParameters.size()));
    for (const sEventParameter& parameter : event.mParameters)
    {
        out.String(parameter.mName);
        out.F32(parameter.mMinimum);
        out.F32(parameter.mMaximum);
    }
    out.U8(static_cast<uint8_t>(event.mLayers.size()));
    for (const sEventLayer& layer : event.mLayers)
    {
        out.U16(layer.mBank);
        out.U16(layer.mSample);
        out.F32(layer.mVolume);
        out.F32(layer.mPitch);
        out.U8(static_cast<uint8_t>(layer.mCurves.size()));
        for (const sLayerCurve& curve : layer.mCurves)
        {
            out.U8(curve.mParameter);
            out.U8(static_cast<uint8_t>(curve.mTarget));
            out.U8(static_cast<uint8_t>(curve.mPoints.size()));
            for (const sCurvePoint& point : curve.mPoints)
            {
                out.F32(point.mX);
                out.F32(point.mY);
            }
        }
    }
}

bool ReadCurve(cByteReader& in, const sEventDesc& event, sLayerCurve& curve, std::string& error)
{
    curve.mParameter = in.U8();
    const uint8_t target = in.U8();
    const uint32_t points = in.U8();
    if (in.Failed())
        return Fail(error, "truncated curve");
    if (curve.mParameter >= event.mParameters.size())
        return Fail(error, "curve names parameter " + std::to_string(curve.mParameter) + " of an event with " +
                               std::to_string(event.mParameters.size()));
    if (target > static_cast<uint8_t>(eCurveTarget::Pitch))
        return Fail(error, "unknown curve target " + std::to_string(target));
    if (points == 0 || points > kMaxCurvePoints)
        return Fail(error, "curve point count " + std::to_string(points) + " out of range");
    curve.mTarget = static_cast<eCurveTarget>(target);
    curve.mPoints.resize(points);
    for (sCurvePoint& point : curve.mPoints)
    {
        point.mX = in.F32();
        point.mY = in.F32();
        if (!IsFinite(point.mX) || !IsFinite(point.mY) || point.mY < 0.0f)
            return Fail(error, "bad curve point");
    }
    for (size_t i = 1; i < curve.mPoints.size(); ++i)
        if (curve.mPoints[i].mX < curve.mPoints[i - 1].mX)
            return Fail(error, "curve points out of order");
    return !in.Failed() || Fail(error, "truncated curve");
}

bool ReadEvent(cByteReader& in, const sEventFile& file, sEventDesc& event, std::string& error)
{
    event.mPath = in.String();
    event.mCategory = in.U16();
    event.mInstanceCount = in.U16();
    event.mFlags = static_cast<eEventFlags>(in.U32());
    event.mVolume = in.F32();
    event.mPitch = in.F32();
    event.mMinDistance = in.F32();
    event.mMaxDistance = in.F32();
    const uint32_t parameters = in.U8();
    if (in.Failed())
        return Fail(error, "truncated event");
    const std::string where = "event '" + event.mPath + "': ";
    if (event.mPath.empty() || event.mPath.size() > kMaxEventPath)
        return Fail(error, where + "path length out of range");
    if (event.mCategory >= file.mCategories.size())
        return Fail(error, where + "category index out of range");
    if (event.mInstanceCount == 0 || event.mInstanceCount > kMaxInstances)
        return Fail(error, where + "instance count out of range");
    if (static_cast<uint32_t>(event.mFlags) > 7)
        return Fail(error, where + "unknown flags");
    if (!IsFinite(event.mVolume) || event.mVolume < 0.0f || !IsFinite(event.mPitch) || event.mPitch <= 0.0f ||
        !(event.mMinDistance > 0.0f) || !(event.mMaxDistance >= event.mMinDistance) || !IsFinite(event.mMaxDistance))
        return Fail(error, where + "volume, pitch or distances out of range");
    if (parameters > kMaxParameters)
        return Fail(error, where + "too many parameters");
    event.mParameters.resize(parameters);
    for (sEventParameter& parameter : event.mParameters)
    {
        parameter.mName = in.String();
        parameter.mMinimum = in.F32();
        parameter.mMaximum = in.F32();
        if (in.Failed())
            return Fail(error, where + "truncated parameter");
        if (!IsFinite(parameter.mMinimum) || !IsFinite(parameter.mMaximum) || parameter.mMaximum < parameter.mMinimum)
            return Fail(error, where + "parameter range out of order");
    }
    const uint32_t layers = in.U8();
    if (layers > kMaxLayers)
        return Fail(error, where + "too many layers");
    event.mLayers.resize(layers);
    for (sEventLayer& layer : event.mLayers)
    {
        layer.mBank = in.U16();
        layer.mSample = in.U16();
        layer.mVolume = in.F32();
        layer.mPitch = in.F32();
        const uint32_t curves = in.U8();
        if (in.Failed())
            return Fail(error, where + "truncated layer");
        if (layer.mBank >= file.mBanks.size())
            return Fail(error, where + "layer names a bank that the file does not list");
        if (!IsFinite(layer.mVolume) || layer.mVolume < 0.0f || !IsFinite(layer.mPitch) || layer.mPitch <= 0.0f)
            return Fail(error, where + "layer volume or pitch out of range");
        if (curves > kMaxCurves)
            return Fail(error, where + "too many curves");
        layer.mCurves.resize(curves);
        for (sLayerCurve& curve : layer.mCurves)
            if (!ReadCurve(in, event, curve, error))
                return Fail(error, where + error);
    }
    return true;
}

} // namespace

float sLayerCurve::Evaluate(float x) const
{
    if (mPoints.empty())
        return 1.0f;
    if (x <= mPoints.front().mX)
        return mPoints.front().mY;
    for (size_t i = 1; i < mPoints.size(); ++i)
    {
        const sCurvePoint& a = mPoints[i - 1];
        const sCurvePoint& b = mPoints[i];
        if (x <= b.mX)
        {
            const float span = b.mX - a.mX;
            return span > 0.0f ? a.mY + (b.mY - a.mY) * (x - a.mX) / span : b.mY;
        }
    }
    return mPoints.back().mY;
}

std::vector<uint8_t> WriteEventFile(const sEventFile& file)
{
    cByteWriter out;
    out.Write(kEventMagic, 4);
    out.U32(kEventFileVersion);
    out.U32(static_cast<uint32_t>(file.mBanks.size()));
    out.U32(static_cast<uint32_t>(file.mCategories.size()));
    out.U32(static_cast<uint32_t>(file.mEvents.size()));
    out.U32(static_cast<uint32_t>(file.mReverbs.size()));
    for (const std::string& bank : file.mBanks)
        out.String(bank);
    for (const std::string& category : file.mCategories)
        out.String(category);
    for (const sEventDesc& event : file.mEvents)
        WriteEvent(out, event);
    for (const sReverbPreset& reverb : file.mReverbs)
    {
        out.String(reverb.mName);
        WriteReverb(out, reverb.mProperties);
    }
    return std::move(out.Bytes());
}

bool ReadEventFile(std::span<const uint8_t> bytes, sEventFile& file, std::string& error)
{
    file = {};
    cByteReader in(bytes);
    char magic[4];
    in.Read(magic, 4);
    const uint32_t version = in.U32();
    const uint32_t banks = in.U32();
    const uint32_t categories = in.U32();
    const uint32_t events = in.U32();
    const uint32_t reverbs = in.U32();
    if (in.Failed() || std::memcmp(magic, kEventMagic, 4) != 0)
        return Fail(error, "not an event file");
    if (version != kEventFileVersion)
        return Fail(error, "event file version " + std::to_string(version) + " is not supported");
    if (banks > kMaxBanksPerFile || categories == 0 || categories > kMaxCategories)
        return Fail(error, "bank or category count out of range");
    // The smallest event takes 29 bytes and the smallest reverb 54: counts beyond that cannot fit.
    if (events > in.Remaining() / 29 || reverbs > in.Remaining() / 54)
        return Fail(error, "event or reverb count larger than the file");
    file.mBanks.resize(banks);
    for (std::string& bank : file.mBanks)
        if ((bank = in.String()).empty() && !in.Failed())
            return Fail(error, "empty bank name");
    file.mCategories.resize(categories);
    for (std::string& category : file.mCategories)
        category = in.String();
    if (in.Failed())
        return Fail(error, "truncated name table");
    file.mEvents.resize(events);
    for (sEventDesc& event : file.mEvents)
        if (!ReadEvent(in, file, event, error))
            return false;
    file.mReverbs.resize(reverbs);
    for (sReverbPreset& reverb : file.mReverbs)
    {
        reverb.mName = in.String();
        reverb.mProperties = ReadReverb(in);
        if (in.Failed())
            return Fail(error, "truncated reverb preset");
        const sReverbProperties& r = reverb.mProperties;
        if (!IsFinite(r.mDecayTime) || r.mDecayTime <= 0.0f || !IsFinite(r.mWetDryMix) || !IsFinite(r.mDensity) ||
            !IsFinite(r.mDiffusion) || !IsFinite(r.mHFReference) || !IsFinite(r.mDecayHFRatio))
            return Fail(error, "reverb preset '" + reverb.mName + "' out of range");
    }
    if (in.Remaining() != 0)
        return Fail(error, "bytes after the last record");
    return true;
}

std::vector<uint8_t> WriteBank(const sBank& bank)
{
    cByteWriter out;
    out.Write(kBankMagic, 4);
    out.U32(kBankVersion);
    out.U32(static_cast<uint32_t>(bank.mSamples.size()));
    out.U32(0);
    size_t dataOffset = kBankHeaderSize + kBankEntrySize * bank.mSamples.size();
    for (const sBankSample& sample : bank.mSamples)
    {
        char name[kMaxSampleName + 1] = {};
        std::memcpy(name, sample.mName.data(), std::min(sample.mName.size(), kMaxSampleName));
        out.Write(name, sizeof(name));
        out.U32(sample.mSampleRate);
        out.U16(sample.mChannels);
        out.U16(16);
        out.U32(sample.FrameCount());
        out.U32(sample.mLoopStart);
        out.U32(sample.mLoopEnd);
        out.U32(static_cast<uint32_t>(dataOffset));
        dataOffset += sample.mFrames.size() * sizeof(int16_t);
    }
    for (const sBankSample& sample : bank.mSamples)
        out.Write(sample.mFrames.data(), sample.mFrames.size() * sizeof(int16_t));
    return std::move(out.Bytes());
}

bool ReadBank(std::span<const uint8_t> bytes, sBank& bank, std::string& error)
{
    bank = {};
    cByteReader in(bytes);
    char magic[4];
    in.Read(magic, 4);
    const uint32_t version = in.U32();
    const uint32_t count = in.U32();
    in.U32();
    if (in.Failed() || std::memcmp(magic, kBankMagic, 4) != 0)
        return Fail(error, "not a sample bank");
    if (version != kBankVersion)
        return Fail(error, "bank version " + std::to_string(version) + " is not supported");
    if (count > in.Remaining() / kBankEntrySize)
        return Fail(error, "sample count larger than the file");
    bank.mSamples.resize(count);
    for (sBankSample& sample : bank.mSamples)
    {
        char name[kMaxSampleName + 1];
        in.Read(name, sizeof(name));
        sample.mSampleRate = in.U32();
        sample.mChannels = in.U16();
        const uint16_t bits = in.U16();
        const uint32_t frames = in.U32();
        sample.mLoopStart = in.U32();
        sample.mLoopEnd = in.U32();
        const uint32_t offset = in.U32();
        if (in.Failed())
            return Fail(error, "truncated sample table");
        if (std::memchr(name, 0, sizeof(name)) == nullptr)
            return Fail(error, "sample name without an end");
        sample.mName = name;
        const std::string where = "sample '" + sample.mName + "': ";
        if (bits != 16 || sample.mChannels == 0 || sample.mChannels > kMaxSampleChannels || sample.mSampleRate < 1000 ||
            sample.mSampleRate > kMaxSampleRate)
            return Fail(error, where + "format not supported");
        if (frames == 0)
            return Fail(error, where + "no frames");
        const uint64_t size = uint64_t(frames) * sample.mChannels * sizeof(int16_t);
        if (offset < kBankHeaderSize + kBankEntrySize * uint64_t(count) || offset > bytes.size() ||
            size > bytes.size() - offset)
            return Fail(error, where + "data lies outside the file");
        if (sample.mLoopEnd > frames || (sample.mLoopEnd != 0 && sample.mLoopStart >= sample.mLoopEnd) ||
            (sample.mLoopEnd == 0 && sample.mLoopStart >= frames))
            return Fail(error, where + "loop region outside the sample");
        sample.mFrames.resize(size / sizeof(int16_t));
        std::memcpy(sample.mFrames.data(), bytes.data() + offset, size);
    }
    return true;
}

} // namespace Sound
