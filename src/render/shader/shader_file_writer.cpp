#include "render/shader/shader_file_writer.h"

#include "render/shader/shader_bytes.h"
#include "render/shader/shader_file_format.h"

namespace
{
void Descriptors(cShaderByteWriter& out, const std::vector<sShaderRegisterDescriptor>& list)
{
    out.U32(uint32_t(list.size()));
    for (const sShaderRegisterDescriptor& d : list)
    {
        out.CountedString(d.mName);
        out.U32(d.mKind);
        out.U32(d.mFirst);
        out.U32(d.mRegisters);
    }
}

void Source(cShaderByteWriter& out, const std::string& text)
{
    out.U32(uint32_t(text.size() + 1));
    out.Bytes(text.c_str(), text.size() + 1);
}

void Names(cShaderByteWriter& out, const std::vector<std::string>& names)
{
    out.U32(uint32_t(names.size()));
    for (const std::string& n : names)
        out.CountedString(n);
}

void Values(cShaderByteWriter& out, const std::vector<sMaterialValue>& values)
{
    out.U32(uint32_t(values.size()));
    for (const sMaterialValue& v : values)
    {
        out.CountedString(v.mRegister);
        out.U32(v.mKind);
        if (v.mKind == 3)
        {
            out.U32(v.mTextureId);
            out.U32(uint32_t(v.mSamplerCodes.size()));
            for (const auto& [state, value] : v.mSamplerCodes)
            {
                out.U32(state);
                out.U32(value);
            }
        }
        else
        {
            out.U32(uint32_t(v.mFloats.size() / 4));
            for (size_t i = 0; i < v.mFloats.size() / 4 * 4; ++i)
                out.Float(v.mFloats[i]);
        }
    }
}
} // namespace

std::vector<uint8_t> WriteFxcFile(const std::vector<sShaderSource>& shaders)
{
    cShaderByteWriter out;
    out.U32(kFxcTag);
    out.U32(kFxcVersion);
    out.U32(uint32_t(shaders.size()));
    for (const sShaderSource& s : shaders)
    {
        out.CountedString(s.mKey);
        Descriptors(out, s.mVertexRegisters);
        Source(out, s.mVertexSource);
        Descriptors(out, s.mPixelRegisters);
        Source(out, s.mPixelSource);
    }
    out.U32(0);
    return std::move(out.Data());
}

std::vector<uint8_t> WriteShadersFile(const std::vector<sShaderSource>& shaders)
{
    cShaderByteWriter out;
    out.U32(kShadersTag);
    out.U32(kShadersVersion);
    out.U32(uint32_t(shaders.size()));
    for (const sShaderSource& s : shaders)
    {
        out.CountedString(s.mKey);
        out.U32(0);
        Names(out, s.mVertexGlobals);
        Names(out, s.mPixelGlobals);
        out.U32(uint32_t(s.mInputs.size()));
        for (const sVertexInput& v : s.mInputs)
        {
            out.CountedString(v.mSemantic);
            out.U32(v.mWord);
            out.U32(v.mUsage);
            out.U32(v.mUsageIndex);
        }
        out.U32(0);
        for (int block = 0; block < 2; ++block)
        {
            out.U32(0);
            out.U32(0);
            out.U32(0);
        }
    }
    out.U32(0);
    return std::move(out.Data());
}

std::vector<uint8_t> WriteShaderInstanceFile(const std::vector<sMaterialRecord>& materials)
{
    cShaderByteWriter out;
    out.U32(kShaderInstanceTag);
    out.U32(kShaderInstanceVersion);
    out.U32(kShaderInstanceChunk);
    out.U32(uint32_t(materials.size()));
    for (const sMaterialRecord& m : materials)
    {
        out.U32(m.mKey);
        out.CountedString(m.mName);
        out.CountedString(m.mShaderKey);
        Values(out, m.mVertexValues);
        Values(out, m.mPixelValues);
    }
    out.U32(0);
    return std::move(out.Data());
}
