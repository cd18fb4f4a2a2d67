#pragma once
// The real-time shadows of a dry race: one shadow-map pair for each local player's view, its tight map
// around the bike that view follows (with its rider) and its wide map over the other bikes near it.
#include "render/shadow/shadow_maps.h"

#include <array>
#include <memory>
#include <vector>

class cRace;
struct sRaceDrawing;

namespace Model
{
class cModelInstanceBase;
}

/// The model instances of some bikes and their riders, each a caster of its own.
class cRaceBikeCasters : public DualResShadowMap::cDRSMCasterIterator
{
public:
    void Clear() { mCasters.clear(); }
    void Add(Model::cModelInstanceBase* instance);
    void SetDepthExtension(float extension) { mExtension = extension; }
    size_t Count() const { return mCasters.size(); }

    void Reset() override { mAt = -1; }
    bool Next() override;
    void GetSphere(Vector3& centre, float& radius) override;
    void AddToBuckets() override;
    void UpdateForView(Pigmo2::cView& lightView) override;
    float GetDepthExtension() override { return mExtension; }

private:
    std::vector<Model::cModelInstanceBase*> mCasters;
    int64_t mAt = -1;
    float mExtension = 0.0f;
};

class cRaceShadows
{
public:
    static constexpr uint32_t kViews = 4;

    /// Prepares the shadow maps for the race's views; does nothing in rain or without the manager.
    cRaceShadows(const cRace& race, bool rainy);
    /// The views forget their pairs and the maps go.
    ~cRaceShadows();
    cRaceShadows(const cRaceShadows&) = delete;
    cRaceShadows& operator=(const cRaceShadows&) = delete;

    /// Once per drawn frame, after the bikes and riders are placed: each view's casters are those of the
    /// bike its camera follows and of the others near it.
    void Place(const sRaceDrawing& drawing, const cRace& race);

    uint32_t Views() const { return uint32_t(mPairs.size()); }
    DualResShadowMap::cShadowMapPair* Pair(uint32_t view) const
    {
        return view < mPairs.size() ? mPairs[view].get() : nullptr;
    }

private:
    struct sViewCasters
    {
        cRaceBikeCasters mPlayer;
        cRaceBikeCasters mOthers;
    };

    std::vector<std::unique_ptr<DualResShadowMap::cShadowMapPair>> mPairs;
    std::array<sViewCasters, kViews> mCasters;
};

/// The edge of the maps in texels for the detail level (0 to 3) and the number of local players; 1 is no map.
uint32_t ShadowMapSize(int32_t detail, int32_t localPlayers);
