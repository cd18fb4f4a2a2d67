#pragma once
// A few race bikes on a straight spline for the HUD's tests: a local rider, two computer riders and a
// remote one, with short names.

#include "data/player_game_data.h"
#include "race/race_bike.h"
#include "race/race_bike_list.h"

#include <memory>
#include <vector>

inline TrackSpline HudTestLine()
{
    std::vector<sSplinePoint> points(20);
    for (size_t i = 0; i < points.size(); ++i)
    {
        points[i].mPosition = {0.0f, 0.0f, float(i)};
        points[i].mSecondPoint = points[i].mPosition;
        points[i].mForward = {0.0f, 0.0f, 1.0f};
        points[i].mSide = {1.0f, 0.0f, 0.0f};
        points[i].mLeftExtent = -5.0f;
        points[i].mRightExtent = 5.0f;
    }
    TrackSpline spline;
    spline.SetPoints(points);
    return spline;
}

struct sHudTestBikes
{
    TrackSpline spline = HudTestLine();
    sRaceRules rules;
    RaceBikeList bikes;

    sHudTestBikes()
    {
        const eBikeType types[] = {eBikeType::Human, eBikeType::Ai, eBikeType::Ai, eBikeType::HumanNet};
        const char* names[] = {"Ann Vesta", "Bo Kettle", "Cy Marrow", "Di Quorn"};
        for (int i = 0; i < 4; ++i)
        {
            PlayerGameData& data = CompetitorBlock(i);
            data.mType.Set(int(types[i]));
            FindSurname(data, names[i], false);
            auto bike = std::make_unique<cRaceBike>(i, data, nullptr, spline);
            bike->SetRules(rules);
            bike->mProgress.mPosition = i;
            bikes.Add(std::move(bike));
        }
    }
};
