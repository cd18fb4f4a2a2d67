#include "crowds/cut_scene_cast.h"

namespace CutSceneCast
{

namespace
{
using CrowdPeople::ePart;

constexpr uint32_t Bits(std::initializer_list<ePart> parts)
{
    uint32_t bits = 0;
    for (ePart p : parts)
        bits |= 1u << uint32_t(p);
    return bits;
}

// Crews wear their team's jacket (the outfit's jacket tile); an umbrella girl's jacket takes her team's too.
const std::vector<sMember> kMembers = {
    {"Crew",
     Bits({ePart::BodyMale, ePart::Jacket, ePart::Trousers, ePart::Cap}),
     {"crew_idle", "cheer", "clap", "look_left"}},
    {"starter_motor_01", Bits({ePart::BodyMale, ePart::Jacket, ePart::Trousers, ePart::Cap}), {"crew_idle"}},
    {"CameraMan", Bits({ePart::BodyMale, ePart::Jacket, ePart::Trousers, ePart::Camera}), {"photographer"}},
    {"Soundboom_man", Bits({ePart::BodyMale, ePart::Jacket, ePart::Trousers, ePart::WoollyHat}), {"look_left"}},
    {"Umbrella_Girl", Bits({ePart::BodyFemale, ePart::Jacket, ePart::Trousers, ePart::Umbrella}), {"umbrella_hold"}},
    {kPodium, 0, {}},
};
} // namespace

const std::vector<sMember>& Members()
{
    return kMembers;
}

} // namespace CutSceneCast
