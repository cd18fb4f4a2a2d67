#include "race/bike_draw/detail_levels.h"

#include "game/settings/detail_settings.h"

#include <algorithm>
#include <numeric>
#include <vector>

sDetailLevelSettings gDetailLevels;

namespace
{
sDetailBands Read(const std::array<FloatTweakVariable, kDetailLevels>& distance,
                  const std::array<IntTweakVariable, kDetailLevels>& quota, int32_t bias)
{
    sDetailBands bands;
    for (int32_t i = 0; i < kDetailLevels; ++i)
    {
        bands.mDistance[size_t(i)] = distance[size_t(i)].Value();
        bands.mQuota[size_t(i)] = quota[size_t(i)].Value();
    }
    bands.mBias = float(std::clamp(bias, 0, 100)) / 100.0f;
    return bands;
}

int32_t TakeBand(float distance, const sDetailBands& bands, std::array<int32_t, kDetailLevels>& used)
{
    if (distance < 0.0f)
        return kDetailLevels - 1;
    for (int32_t band = kDetailLevels - 1; band >= 0; --band)
    {
        const size_t b = size_t(band);
        if (distance < bands.mDistance[b] * bands.mBias && used[b] < bands.mQuota[b])
        {
            ++used[b];
            return kDetailLevels - 1 - band;
        }
    }
    return kDetailLevels - 1;
}
} // namespace

void AssignDetailLevels(std::span<const float> distances, const sDetailBands& bands, std::span<int32_t> levels)
{
    const size_t count = std::min(distances.size(), levels.size());
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return distances[a] < distances[b]; });
    std::array<int32_t, kDetailLevels> used{};
    for (size_t i : order)
        levels[i] = TakeBand(distances[i], bands, used);
}

int32_t DetailLevelAlone(float distance, const sDetailBands& bands)
{
    std::array<int32_t, kDetailLevels> used{};
    return TakeBand(distance, bands, used);
}

sDetailBands sDetailLevelSettings::Bikes() const
{
    return Read(mBikeDistance, mBikeQuota, gDetailSettings.mBikeLodBias.Value());
}

sDetailBands sDetailLevelSettings::Riders() const
{
    return Read(mRiderDistance, mRiderQuota, gDetailSettings.mRiderLodBias.Value());
}

void sDetailLevelSettings::ApplyBikeDetail(int32_t detail)
{
    struct sQuotas
    {
        std::array<int32_t, kDetailLevels> mBikes, mRiders;
    };
    constexpr sQuotas kByDetail[] = {{{20, 2, 1}, {20, 2, 1}}, {{20, 4, 1}, {20, 4, 2}}, {{20, 6, 2}, {20, 10, 6}}};
    if (detail < 0 || detail >= int32_t(std::size(kByDetail)))
        return;
    for (size_t i = 0; i < size_t(kDetailLevels); ++i)
    {
        mBikeQuota[i].SetClamped(kByDetail[detail].mBikes[i]);
        mRiderQuota[i].SetClamped(kByDetail[detail].mRiders[i]);
    }
}
