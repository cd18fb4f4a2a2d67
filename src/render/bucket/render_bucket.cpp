#include "render/bucket/render_bucket.h"

#include "render/bucket/render_env.h"
#include "render/renderable/renderable.h"
#include "render/shader/global_shader_registers.h"
#include "render/shader/shader.h"
#include "render/shader/shader_instance.h"

#include "core/debug_output.h"
#include "tweak/tweak_tree.h"

namespace Pigmo2
{

namespace
{
std::string NodePath(const char* bucket, const char* flag)
{
    return std::string("renderer/bucket_") + bucket + "/" + flag;
}

bool Batched(const cRenderItem* item)
{
    return item && item->mRenderable && (item->mRenderable->mFlags & kRenderableBatched);
}

/// An item whose material's alpha the data builder found whole, sampling only textures read from the data or
/// painted whole by the game, drawn while the bike lighting's alpha scale (w of the global that the paint and
/// rider programs multiply their alpha by) is whole: its alpha is 1 at every pixel, so no alpha test can
/// discard any of them.
bool DrawnSolid(const cRenderItem* item, const cGlobalShaderRegisters* globals)
{
    if (!item || !item->mRenderable || !(item->mRenderable->mFlags & kRenderableOpaqueAlpha) || !item->mInstance ||
        !item->mInstance->SamplesOnlyVouchedTextures())
        return false;
    const cShaderRegisterDataFloat* scale = globals ? globals->FindConstant("bikelight_ColourScale", true) : nullptr;
    return !scale || scale->Count() == 0 || scale->Values()[3] >= 1.0f;
}

uint64_t ShaderSerial(const sBucketEntry& e)
{
    const cShaderInstance* instance = e.mItem ? e.mItem->mInstance : nullptr;
    return instance && instance->Shader() ? instance->Shader()->Serial() : 0;
}

uint64_t InstanceSerial(const sBucketEntry& e)
{
    const cShaderInstance* instance = e.mItem ? e.mItem->mInstance : nullptr;
    return instance ? uint64_t(instance->Id()) + 1 : 0;
}
} // namespace

void RegisterBucketNode(const char* bucket, const char* flag, bool* value)
{
    TweakVar::RegisterBool(NodePath(bucket, flag), value);
}

void UnregisterBucketNode(const char* bucket, const char* flag)
{
    TweakVar::Unregister(NodePath(bucket, flag));
}

cRenderableBucket::cRenderableBucket(const char* name, uint32_t passMask) : mPassMask(passMask), mName(name) {}

void cRenderableBucket::TakeBlock(const cRenderStateStack& stack)
{
    stack.CapturePending(mBlock);
    if (mBlock.size() > kMaxBlockStates)
    {
        DebugPrintf("bucket '%s': %u render states, only %u kept\n", mName, uint32_t(mBlock.size()),
                    uint32_t(kMaxBlockStates));
        mBlock.resize(kMaxBlockStates);
    }
}

void cRenderableBucket::PreRender()
{
    if (mEnabled)
        mPreRenderSignal.Emit();
}

void cRenderableBucket::PostRender()
{
    if (!mEnabled)
        return;
    Clear();
    mPostRenderSignal.Emit();
}

cNonSortedRenderableBucket::cNonSortedRenderableBucket(const char* name, uint32_t passMask, uint32_t capacity)
    : cRenderableBucket(name, passMask), mCapacity(capacity)
{
    mEntries.reserve(capacity);
    RegisterBucketNode(mName, "enabled", &mEnabled);
}

cNonSortedRenderableBucket::~cNonSortedRenderableBucket()
{
    UnregisterBucketNode(mName, "enabled");
}

uint32_t cNonSortedRenderableBucket::Add(cRenderItem* item, cRenderEnv* env)
{
    if (!mEnabled)
        return 0;
    if (mEntries.size() >= mCapacity)
    {
        if (!mOverflowReported)
            DebugPrintf("bucket '%s' full (%u entries); entries dropped\n", mName, mCapacity);
        mOverflowReported = true;
        return 0;
    }
    mEntries.push_back({item, env});
    return uint32_t(mEntries.size());
}

void cNonSortedRenderableBucket::PostRender()
{
    cRenderableBucket::PostRender();
}

void cNonSortedRenderableBucket::Clear()
{
    mEntries.clear();
    mOverflowReported = false;
}

void cNonSortedRenderableBucket::Render()
{
    if (!mEnabled || mEntries.empty())
        return;
    cRenderStateStack* stack = cRenderStateStack::Current();
    if (stack)
    {
        stack->PushMark();
        stack->ApplyBlock(mBlock);
        stack->Flush();
    }
    cGlobalShaderRegisters* globals = GlobalShaderRegisters();
    const bool mayDropTest = mSolidSkipsAlphaTest && stack && stack->Wanted(Gfx::eRenderState::AlphaTest) != 0;
    bool testDropped = false;
    const cRenderItem* previous = nullptr;
    for (const sBucketEntry& entry : mEntries)
    {
        const cRenderItem* item = entry.mItem;
        if (Batched(previous))
        {
            const cShaderInstance* instance = item ? item->mInstance : nullptr;
            bool flush = instance != LastAppliedInstance();
            if (!flush)
                flush = item && item->mRenderable && item->mRenderable->BreaksBatch();
            if (!flush)
                flush = entry.mEnv && entry.mEnv->PerObject() && entry.mEnv != CurrentRenderEnv();
            if (flush)
                previous->mRenderable->FlushBatch();
        }
        if (entry.mEnv && entry.mEnv != CurrentRenderEnv())
        {
            SetCurrentRenderEnv(entry.mEnv);
            entry.mEnv->ApplyHook();
            entry.mEnv->Apply(1);
            if (globals)
                globals->Update();
        }
        if (mayDropTest && DrawnSolid(item, globals) != testDropped)
        {
            // A batch is drawn under the alpha test it was gathered under.
            if (Batched(previous))
                previous->mRenderable->FlushBatch();
            testDropped = !testDropped;
            if (testDropped)
            {
                stack->PushMark();
                stack->SetAlphaTest(false, Gfx::eCompare::Always, 0);
            }
            else
                stack->Pop();
            stack->Flush();
        }
        if (item)
            DrawRenderItem(*item);
        previous = item;
    }
    if (Batched(previous))
        previous->mRenderable->FlushBatch();
    if (stack)
    {
        if (testDropped)
            stack->Pop();
        stack->PopCount(uint32_t(mBlock.size()));
        stack->Pop();
    }
}

bool cLocalRenderEnvLess::operator()(const sBucketEntry& a, const sBucketEntry& b) const
{
    const uint64_t ea = a.mEnv ? a.mEnv->Serial() : 0, eb = b.mEnv ? b.mEnv->Serial() : 0;
    if (ea != eb)
        return ea < eb;
    const uint64_t sa = ShaderSerial(a), sb = ShaderSerial(b);
    if (sa != sb)
        return sa < sb;
    return InstanceSerial(a) < InstanceSerial(b);
}

} // namespace Pigmo2
