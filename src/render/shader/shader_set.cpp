#include "render/shader/shader_set.h"
#include "storage/files/ves_error.h"

#include "render/resources/current_device.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader_bytes.h"
#include "render/shader/shader_file_format.h"
#include "render/shader/shader_key.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"

#include <algorithm>

namespace
{
cShaderManager* gShaderManager = nullptr;

// Smallest possible sizes, so that counts can be checked against the bytes left before anything is made.
constexpr size_t kMinDescriptor = 4 + 12;
constexpr size_t kMinFxcRecord = 4 + 4 * 4;
constexpr size_t kMinVertexInput = 4 + 12;
constexpr size_t kMinShadersRecord = 4 + 4 * 5 + 2 * 12;
/// Longest key or source text a file may hold whole.
constexpr uint32_t kWholeString = 1u << 24;

bool Fail(std::string* reason, const char* why)
{
    if (reason)
        *reason = why;
    return false;
}

bool ReadDescriptors(cShaderBytes& in, cShader& shader, eShaderStage stage)
{
    const uint32_t count = in.ReadU32();
    if (in.Failed() || size_t(count) * kMinDescriptor > in.Left())
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        sShaderRegisterDescriptor d;
        d.mName = in.ReadCountedString(kWholeString);
        d.mKind = in.ReadU32();
        d.mFirst = in.ReadU32();
        d.mRegisters = in.ReadU32();
        if (in.Failed())
            return false;
        shader.AddDescriptor(stage, std::move(d));
    }
    return true;
}

std::string_view ReadSource(cShaderBytes& in)
{
    const uint32_t size = in.ReadU32();
    const std::span<const uint8_t> code = in.Take(size);
    auto text = std::string_view(reinterpret_cast<const char*>(code.data()), code.size());
    // Sources are stored with their terminator; the programs take the text before it.
    return text.substr(0, std::min(text.size(), text.find('\0')));
}

void MakePrograms(cShader& shader, std::string_view vertex, std::string_view pixel)
{
    Gfx::IDevice* device = CurrentGfxDevice();
    if (!device)
        return;
    std::string log;
    auto vp = device->CreateVertexProgram(vertex, &log);
    if (!vp)
        DebugPrintf("shader %s: vertex program failed: %s\n", shader.Key().c_str(), log.c_str());
    auto pp = device->CreatePixelProgram(pixel, &log);
    if (!pp)
        DebugPrintf("shader %s: pixel program failed: %s\n", shader.Key().c_str(), log.c_str());
    shader.SetPrograms(std::move(vp), std::move(pp), pixel);
}

uint32_t MapUsage(uint32_t usage)
{
    // Declaration usages 1 to 8 and 10 to 13 stand; the transformed position (9) and unknown codes are
    // read as plain positions.
    return (usage >= 1 && usage <= 8) || (usage >= 10 && usage <= 13) ? usage : 0;
}

struct sShadersRecord
{
    std::string mKey;
    std::vector<std::string> mGlobals[2];
    std::vector<sVertexInput> mInputs;
};

bool ReadNames(cShaderBytes& in, std::vector<std::string>& names)
{
    const uint32_t count = in.ReadU32();
    if (in.Failed() || size_t(count) * 4 > in.Left())
        return false;
    names.reserve(count);
    for (uint32_t i = 0; i < count && !in.Failed(); ++i)
        names.push_back(in.ReadCountedString(kRegisterNameBuffer));
    return !in.Failed();
}

bool ReadShadersRecord(cShaderBytes& in, sShadersRecord& r)
{
    r.mKey = in.ReadCountedString(kShadersKeyBuffer);
    in.ReadU32();
    if (!ReadNames(in, r.mGlobals[0]) || !ReadNames(in, r.mGlobals[1]))
        return false;
    const uint32_t inputs = in.ReadU32();
    if (in.Failed() || size_t(inputs) * kMinVertexInput > in.Left())
        return false;
    for (uint32_t i = 0; i < inputs; ++i)
    {
        sVertexInput v;
        v.mSemantic = in.ReadCountedString(kWholeString);
        v.mWord = in.ReadU32();
        v.mUsage = MapUsage(in.ReadU32());
        v.mUsageIndex = in.ReadU32();
        r.mInputs.push_back(std::move(v));
    }
    in.ReadU32();
    for (int block = 0; block < 2; ++block)
    {
        in.ReadU32();
        in.Skip(in.ReadU32());
        in.ReadU32();
    }
    return !in.Failed();
}

void BindGlobals(cShader& shader, eShaderStage stage, const std::vector<std::string>& names)
{
    cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    for (const std::string& name : names)
    {
        if (globals && globals->FindStageBinding(stage, name))
            continue;
        Pigmo2::cShaderRegisterData* value = globals ? globals->FindRegister(name, true) : nullptr;
        if (!value)
        {
            DebugPrintf("global shader register '%s' not found, either as float or sampler\n", name.c_str());
            continue;
        }
        auto binding = std::make_unique<cShaderRegisterBinding>(name);
        binding->SetValue(value, false);
        if (sShaderRegisterDescriptor* d = shader.FindDescriptor(stage, name))
        {
            binding->Set(d->mFirst, d->mRegisters, true);
            d->mServed = true;
        }
        shader.GlobalBindings().Add(stage, std::move(binding));
    }
}
} // namespace

bool cShaderSet::Insert(std::unique_ptr<cShader> shader)
{
    const std::string& key = shader->Key();
    auto it = std::lower_bound(mShaders.begin(), mShaders.end(), key,
                               [](const sEntry& e, const std::string& k) { return e.mKey < k; });
    if (it != mShaders.end() && it->mKey == key)
        return false;
    mShaders.insert(it, {key, std::move(shader)});
    return true;
}

cShader* cShaderSet::Find(std::string_view key) const
{
    auto it = std::lower_bound(mShaders.begin(), mShaders.end(), key,
                               [](const sEntry& e, std::string_view k) { return e.mKey < k; });
    return it != mShaders.end() && it->mKey == key ? it->mShader.get() : nullptr;
}

bool ReadFxcFile(std::span<const uint8_t> bytes, cShaderSet& set, std::string* reason)
{
    cShaderBytes in(bytes);
    if (in.ReadU32() != kFxcTag || in.ReadU32() != kFxcVersion)
        return Fail(reason, "not a compiled shader file of this version");
    const uint32_t count = in.ReadU32();
    if (in.Failed() || size_t(count) * kMinFxcRecord > in.Left())
        return Fail(reason, "shader count exceeds the file");
    for (uint32_t i = 0; i < count; ++i)
    {
        auto shader = std::make_unique<cShader>(in.ReadCountedString(kWholeString));
        if (!ReadDescriptors(in, *shader, eShaderStage::Vertex))
            return Fail(reason, "vertex registers damaged");
        const std::string_view vertex = ReadSource(in);
        if (!ReadDescriptors(in, *shader, eShaderStage::Pixel))
            return Fail(reason, "pixel registers damaged");
        const std::string_view pixel = ReadSource(in);
        if (in.Failed())
            return Fail(reason, "shader record cut short");
        MakePrograms(*shader, vertex, pixel);
        set.Insert(std::move(shader));
    }
    in.ReadU32();
    return true;
}

bool ReadShadersFile(std::span<const uint8_t> bytes, cShaderSet& set, std::string* reason)
{
    cShaderBytes in(bytes);
    if (in.ReadU32() != kShadersTag || in.ReadU32() != kShadersVersion)
        return Fail(reason, "not a shader description file of this version");
    const uint32_t count = in.ReadU32();
    if (in.Failed() || size_t(count) * kMinShadersRecord > in.Left())
        return Fail(reason, "record count exceeds the file");
    for (uint32_t i = 0; i < count; ++i)
    {
        sShadersRecord record;
        if (!ReadShadersRecord(in, record))
            return Fail(reason, "shader description cut short");
        cShader* shader = set.Find(record.mKey);
        if (!shader)
            continue;
        BindGlobals(*shader, eShaderStage::Vertex, record.mGlobals[0]);
        BindGlobals(*shader, eShaderStage::Pixel, record.mGlobals[1]);
        shader->VertexInputs() = std::move(record.mInputs);
    }
    in.ReadU32();
    return true;
}

cShaderManager* ShaderManager()
{
    return gShaderManager;
}

cShaderManager::cShaderManager(bool simpleShaders) : mSimpleShaders(simpleShaders)
{
    gShaderManager = this;
}

cShaderManager::~cShaderManager()
{
    Clear();
}

std::string cShaderManager::SetPath(const char* path) const
{
    std::string p = path;
    if (!mSimpleShaders)
        return p;
    const size_t name = p.find_last_of("\\/|:");
    const size_t dot = p.find_last_of('.');
    const size_t at = dot != std::string::npos && (name == std::string::npos || dot > name) ? dot : p.size();
    return p.insert(at, "_sm2");
}

std::vector<std::string>& DamagedShaderFiles()
{
    static std::vector<std::string> files;
    return files;
}

void ReportDamagedShaderFile(const std::string& path, const std::string& reason)
{
    DebugPrintf("%s: %s\n", path.c_str(), reason.c_str());
    DamagedShaderFiles().push_back(path);
    if (VesErrorCallback callback = VesGetErrorCallback(); callback && VesErrorReportingEnabled())
        callback(VesError::UNKNOWN_ERROR, "load", path.c_str());
}

uint32_t cShaderManager::LoadShaderFiles(const char* fxcPath, const char* shadersPath)
{
    const std::string fxc = SetPath(fxcPath);
    const std::string shaders = SetPath(shadersPath);
    std::vector<uint8_t> fxcBytes, shadersBytes;
    // A missing file leaves the set empty, without a message.
    ReadWholeFile(fxc.c_str(), fxcBytes, true);
    ReadWholeFile(shaders.c_str(), shadersBytes, true);
    auto set = std::make_unique<cShaderSet>();
    std::string reason;
    if (!fxcBytes.empty() && !ReadFxcFile(fxcBytes, *set, &reason))
        ReportDamagedShaderFile(fxc, reason);
    else if (!shadersBytes.empty() && !ReadShadersFile(shadersBytes, *set, &reason))
        ReportDamagedShaderFile(shaders, reason);
    return Push(std::move(set));
}

uint32_t cShaderManager::LoadShaderBytes(std::span<const uint8_t> fxc, std::span<const uint8_t> shaders,
                                         const char* name)
{
    auto set = std::make_unique<cShaderSet>();
    std::string reason;
    if (!ReadFxcFile(fxc, *set, &reason))
        DebugPrintf("%s.fxc: %s\n", name, reason.c_str());
    else if (!ReadShadersFile(shaders, *set, &reason))
        DebugPrintf("%s.shaders: %s\n", name, reason.c_str());
    return Push(std::move(set));
}

uint32_t cShaderManager::Push(std::unique_ptr<cShaderSet> set)
{
    if (mTop >= kMaxSets)
    {
        DebugPrintf("shader set table full (%u sets); set not loaded\n", kMaxSets);
        return 0;
    }
    mSets[++mTop] = std::move(set);
    return mTop;
}

cShader* cShaderManager::FindShader(std::string_view key) const
{
    for (uint32_t i = 1; i <= mTop; ++i)
        if (cShader* shader = mSets[i]->Find(key))
            return shader;
    DebugPrintf("couldn't find shader %s\n", std::string(key).c_str());
    return nullptr;
}

cShader* cShaderManager::FindShaderById(uint32_t id) const
{
    return FindShader(ShaderKeyFromId(id));
}

void cShaderManager::PopShaderSet()
{
    if (mTop == 0)
    {
        DebugPrintf("no shader set to pop\n");
        return;
    }
    mSets[mTop--].reset();
}

void cShaderManager::Clear()
{
    while (mTop)
        mSets[mTop--].reset();
    if (gShaderManager == this)
        gShaderManager = nullptr;
}
