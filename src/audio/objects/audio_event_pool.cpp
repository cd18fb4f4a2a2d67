#include "audio/objects/audio_event_pool.h"

#include "core/utf8.h"
#include "storage/serialise/serialise.h"

#include <atomic>

namespace Audio
{

namespace
{
std::atomic<cAudioEventPoolRegistry*> gRegistry{nullptr};
} // namespace

cAudioEventInstance::cAudioEventInstance(std::unique_ptr<Sound::cEventInstance> event, cAudioEventPool& pool)
    : mEvent(std::move(event)), mParameterCount(mEvent->ParameterCount()), mPool(pool)
{
}

bool cAudioEventInstance::SetParameter(int index, float value)
{
    if (index < 0 || index >= mParameterCount)
        return false;
    return mEvent->SetParameter(index, value);
}

float cAudioEventInstance::GetParameter(int index) const
{
    if (index < 0 || index >= mParameterCount)
        return 0.0f;
    return mEvent->GetParameter(index);
}

cAudioEventPool::cAudioEventPool(Sound::cEventSystem* system, const char* name)
{
    mName.AssignText(name);
    const Sound::sEventDesc* desc = system ? system->FindEvent(name) : nullptr;
    if (!desc)
        return;
    for (int i = 0; i < desc->mInstanceCount; ++i)
    {
        std::unique_ptr<Sound::cEventInstance> event = system->CreateInstance(*desc);
        if (!event)
            break;
        mAll.push_back(std::make_unique<cAudioEventInstance>(std::move(event), *this));
        mFree.PushBack(mAll.back().get());
    }
}

cAudioEventPool::~cAudioEventPool()
{
    mFree.Clear();
    // An instance still lent out must not outlive its pool: it is stopped and destroyed with it.
    for (auto& instance : mAll)
        instance->Event().Stop();
}

cAudioEventInstance* cAudioEventPool::TakeFree()
{
    cAudioEventInstance* instance = mFree.Front();
    if (instance)
        mFree.Remove(instance);
    return instance;
}

void cAudioEventPool::GiveBack(cAudioEventInstance* instance)
{
    if (instance && &instance->Pool() == this)
        mFree.PushBack(instance);
}

cAudioEventPoolRegistry::cAudioEventPoolRegistry(Sound::cEventSystem* system) : mSystem(system)
{
    gRegistry.store(this);
}

cAudioEventPoolRegistry::~cAudioEventPoolRegistry()
{
    while (cAudioEventPool* pool = mPools.Front())
        delete pool;
    cAudioEventPoolRegistry* self = this;
    gRegistry.compare_exchange_strong(self, nullptr);
}

cAudioEventPoolRegistry* cAudioEventPoolRegistry::Get()
{
    return gRegistry.load();
}

cAudioEventPool* cAudioEventPoolRegistry::FindOrCreate(const char* name)
{
    for (cAudioEventPool& pool : mPools)
        if (Utf8CompareNoCase(pool.Name(), name) == 0)
            return &pool;
    auto* pool = new cAudioEventPool(mSystem, name);
    mPools.PushBack(pool);
    return pool;
}

void EventName::Set(const char* name)
{
    mName.AssignText(name);
    cAudioEventPoolRegistry* registry = cAudioEventPoolRegistry::Get();
    mPool = registry ? registry->FindOrCreate(mName.CStr()) : nullptr;
}

void EventName::Serialise(Pemm::cSerialise& serialiser, const char* key)
{
    if (serialiser.GetKind() == Pemm::eSerialiseKind::TweakVar)
        return;
    serialiser.SerialiseFixedString(key, mName);
    if (serialiser.IsLoading())
        Set(mName.CStr());
}

} // namespace Audio
