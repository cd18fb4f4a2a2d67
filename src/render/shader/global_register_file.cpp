#include "render/shader/global_register_file.h"

#include "render/shader/shader_bytes.h"

namespace
{
constexpr size_t kMinFloatRecord = 4 + 12;
constexpr size_t kMinSamplerRecord = 4;
/// The larger of the two stages' register files.
constexpr uint32_t kMaxRegistersPerValue = 256;
} // namespace

std::vector<uint8_t> WriteGlobalRegisterFile(const sGlobalRegisterFile& file)
{
    cShaderByteWriter out;
    uint32_t vertexBound = 0, pixelBound = 0;
    for (const sGlobalFloatRecord& r : file.mFloats)
    {
        vertexBound += r.mVertex >= 0;
        pixelBound += r.mPixel >= 0;
    }
    out.U32(uint32_t(file.mFloats.size()));
    out.U32(uint32_t(file.mSamplers.size()));
    out.U32(vertexBound);
    out.U32(pixelBound);
    for (const sGlobalFloatRecord& r : file.mFloats)
    {
        out.CountedString(r.mName);
        out.U32(r.mRegisters);
        out.I32(r.mVertex);
        out.I32(r.mPixel);
    }
    for (const std::string& name : file.mSamplers)
        out.CountedString(name);
    out.Data().shrink_to_fit();
    return std::move(out.Data());
}

bool ReadGlobalRegisterFile(std::span<const uint8_t> bytes, sGlobalRegisterFile& file, std::string* reason)
{
    auto fail = [&](const char* why) {
        if (reason)
            *reason = why;
        return false;
    };
    cShaderBytes in(bytes);
    const uint32_t floats = in.ReadU32();
    const uint32_t samplers = in.ReadU32();
    in.ReadU32(); // the bound counts follow from the records
    in.ReadU32();
    if (in.Failed())
        return fail("header cut short");
    if (floats > kMaxGlobalFloatRegisters || samplers > kMaxGlobalSamplerRegisters)
        return fail("more registers than the tables hold");
    if (floats * kMinFloatRecord + samplers * kMinSamplerRecord > in.Left())
        return fail("register counts exceed the file");
    file.mFloats.reserve(floats);
    for (uint32_t i = 0; i < floats; ++i)
    {
        sGlobalFloatRecord r;
        r.mName = in.ReadCountedString(kRegisterNameBuffer);
        r.mRegisters = in.ReadU32();
        r.mVertex = in.ReadI32();
        r.mPixel = in.ReadI32();
        if (in.Failed())
            return fail("float record cut short");
        if (r.mRegisters > kMaxRegistersPerValue)
            return fail("register count out of range");
        file.mFloats.push_back(std::move(r));
    }
    file.mSamplers.reserve(samplers);
    for (uint32_t i = 0; i < samplers; ++i)
    {
        std::string name = in.ReadCountedString(kRegisterNameBuffer);
        if (in.Failed())
            return fail("sampler record cut short");
        file.mSamplers.push_back(std::move(name));
    }
    return true;
}
