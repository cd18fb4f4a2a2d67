#include "race/drawn/drawn_track_objects.h"

#include "physics/bike/track_objects.h"
#include "storage/files/handles.h"

void cDrawnTrackObjects::Create()
{
    mModels.clear();
    for (int i = 0; i < TrackObjectCount(); ++i)
    {
        const std::string path = TrackObjectModelPath(TrackObject(i).KindName());
        if (!VesProbe((path + ".caff").c_str()))
            continue;
        mModels.push_back({i, std::make_unique<cSceneModel>(path)});
    }
    Update();
}

void cDrawnTrackObjects::Update()
{
    const int count = TrackObjectCount();
    for (const sDrawnObject& drawn : mModels)
    {
        // The race may have emptied its objects before its drawing goes.
        if (drawn.mObject >= count)
            continue;
        const KvInstance& body = TrackObject(drawn.mObject).Body();
        Matrix43 frame;
        for (int r = 0; r < 3; ++r)
            frame.Row(r) = body.mRotation.Row(r);
        frame.Translation() = body.mPosition;
        drawn.mModel->SetTransform(frame);
    }
}
