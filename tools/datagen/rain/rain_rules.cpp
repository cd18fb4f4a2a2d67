#include "rain/rain_rules.h"

#include "rain/rooster_models.h"

#include <functional>
#include <string>

void AddRainProducts(std::vector<sProduct>& products)
{
    const struct
    {
        const char* mName;
        Rain::eRoosterSide mSide;
    } sides[] = {{"bike_rooster_front", Rain::eRoosterSide::Front}, {"bike_rooster_rear", Rain::eRoosterSide::Rear}};
    for (const auto& side : sides)
    {
        const std::string base = std::string("models/bike_effects/") + side.mName;
        const Rain::eRoosterSide which = side.mSide;
        const auto add = [&products, &base](const char* extension, std::function<std::vector<uint8_t>()> make) {
            products.push_back({base + extension, {}, [make](cBuildContext&, std::vector<uint8_t>& bytes) {
                                    bytes = make();
                                    return true;
                                }});
        };
        add(".caff", [which] { return RenderFiles::WriteModel(Rain::BuildRoosterModel(which)); });
        add(".textures", [] { return Rain::RoosterTextures(); });
        add(".shaderinst", [] { return Rain::RoosterMaterials(); });
    }
}
