#include "audio/manager/asset_sounds.h"

#include "audio/manager/sound_database.h"

namespace Audio
{

cAssetSounds::cAssetSounds(cAudioObject& parent, const cSoundDatabase& database) : mParent(parent), mDatabase(database)
{
}

cAssetSounds::~cAssetSounds()
{
    for (const std::unique_ptr<sGroup>& group : mGroups)
        for (cAudioObjectEvent* event : group->mEvents)
        {
            mParent.RemoveChild(event);
            delete event;
        }
}

cAssetSounds::sGroup* cAssetSounds::AddGroup(const sAssetSound* entry, const Vector3& position)
{
    auto group = std::make_unique<sGroup>();
    group->mPosition = position;
    // A name the database does not know plays its list's first entry; an empty list plays nothing.
    if (entry)
        for (const EventName& name : entry->mEvents)
        {
            auto* event = new cAudioObjectEvent(&name);
            event->Local().SetPosition(position);
            event->Local().SetVolume(0.0f);
            mParent.AddChild(event);
            event->Start();
            group->mEvents.push_back(event);
        }
    mGroups.push_back(std::move(group));
    return mGroups.back().get();
}

int cAssetSounds::AddMoving(std::string_view name)
{
    if (name.empty() || int(mMoving.size()) >= kMaxMovingGroups)
        return -1;
    mMoving.push_back(AddGroup(mDatabase.FindMovingAsset(name), Vector3()));
    return int(mMoving.size()) - 1;
}

void cAssetSounds::AddStatic(std::string_view name, const Vector3& position)
{
    if (!name.empty())
        AddGroup(mDatabase.FindStaticAsset(name), position);
}

void cAssetSounds::SetGroupPosition(int index, const Vector3& position)
{
    if (index < 0 || index >= int(mMoving.size()))
        return;
    sGroup& group = *mMoving[size_t(index)];
    group.mPosition = position;
    for (cAudioObjectEvent* event : group.mEvents)
        event->Local().SetPosition(position);
}

void cAssetSounds::SetAllVolumes(float level)
{
    for (const std::unique_ptr<sGroup>& group : mGroups)
        for (cAudioObjectEvent* event : group->mEvents)
            event->Local().SetVolume(level);
}

void cAssetSounds::SetParameter(int index, float value)
{
    for (const std::unique_ptr<sGroup>& group : mGroups)
        for (cAudioObjectEvent* event : group->mEvents)
            event->SetParameter(index, value);
}

} // namespace Audio
