#include "platform/sound/mixer_effect.h"

#include <FAPOBase.h>

#include <atomic>
#include <thread>

namespace Sound
{
namespace
{

struct sMixerEffect
{
    FAPOBase mBase; // first: the mixer sees the object as its base
    std::atomic<IEffect*> mInner{nullptr};
    std::atomic<uint32_t> mChannels{0};
    std::atomic<uint32_t> mBusy{0}; ///< Runs of Process under way, so that Bind can wait them out
};

const FAPORegistrationProperties& Properties()
{
    static const FAPORegistrationProperties properties = [] {
        FAPORegistrationProperties p = {};
        p.clsid = {0x4b565346, 0x0001, 0x0001, {'K', 'o', 'r', 'v', 'a', 'n', 'F', 'X'}};
        const char name[] = "Korvan effect";
        for (size_t i = 0; i < sizeof(name); ++i)
            p.FriendlyName[i] = int16_t(name[i]);
        p.MajorVersion = 1;
        p.Flags = FAPOBASE_DEFAULT_FLAG;
        p.MinInputBufferCount = p.MaxInputBufferCount = 1;
        p.MinOutputBufferCount = p.MaxOutputBufferCount = 1;
        return p;
    }();
    return properties;
}

uint32_t LockForProcess(void* fapo, uint32_t inputCount, const FAPOLockForProcessBufferParameters* inputs,
                        uint32_t outputCount, const FAPOLockForProcessBufferParameters* outputs)
{
    auto* effect = static_cast<sMixerEffect*>(fapo);
    if (inputCount > 0 && inputs[0].pFormat)
        effect->mChannels.store(inputs[0].pFormat->nChannels, std::memory_order_relaxed);
    return FAPOBase_LockForProcess(&effect->mBase, inputCount, inputs, outputCount, outputs);
}

void Process(void* fapo, uint32_t inputCount, const FAPOProcessBufferParameters* inputs, uint32_t outputCount,
             FAPOProcessBufferParameters* outputs, int32_t enabled)
{
    auto* effect = static_cast<sMixerEffect*>(fapo);
    if (inputCount == 0 || outputCount == 0)
        return;
    // In place: input and output share one buffer.
    outputs[0].BufferFlags = inputs[0].BufferFlags;
    outputs[0].ValidFrameCount = inputs[0].ValidFrameCount;
    if (!enabled || inputs[0].BufferFlags == FAPO_BUFFER_SILENT)
        return;
    // Counted before the effect is read: Bind, which stores first and counts after, then sees this run.
    effect->mBusy.fetch_add(1);
    if (IEffect* inner = effect->mInner.load())
        inner->Process(static_cast<float*>(inputs[0].pBuffer), inputs[0].ValidFrameCount,
                       effect->mChannels.load(std::memory_order_relaxed));
    effect->mBusy.fetch_sub(1);
}

void Destroy(void* fapo)
{
    delete static_cast<sMixerEffect*>(fapo);
}

} // namespace

FAPO* CreateMixerEffect()
{
    auto* effect = new sMixerEffect;
    CreateFAPOBase(&effect->mBase, &Properties(), nullptr, 0, 0);
    effect->mBase.base.LockForProcess = LockForProcess;
    effect->mBase.base.Process = Process;
    effect->mBase.Destructor = Destroy;
    return &effect->mBase.base;
}

void BindMixerEffect(FAPO* effect, IEffect* inner)
{
    auto* mixerEffect = reinterpret_cast<sMixerEffect*>(effect);
    mixerEffect->mInner.store(inner);
    // The old effect may be destroyed once this returns: wait until the mixer has left it.
    while (mixerEffect->mBusy.load() != 0)
        std::this_thread::yield();
}

} // namespace Sound
