#include "crowds/cut_scene_cast.h"

namespace CutSceneCast
{

namespace
{
using CrowdPeople::eCrewGear;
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
    {"Crew_Laptop",
     Bits({ePart::BodyMale, ePart::Jacket, ePart::Trousers, ePart::Cap}),
     {"crew_idle"},
     eCrewGear::Laptop},
    {"Man_Service",
     Bits({ePart::BodyMale, ePart::Jacket, ePart::Trousers, ePart::WoollyHat}),
     {"crew_idle"},
     eCrewGear::Toolbox},
    {"Man_PitLane", Bits({ePart::BodyMale, ePart::Jacket, ePart::Trousers, ePart::Hood}), {"look_left", "crew_idle"}},
    {"Microphone_man", Bits({ePart::BodyMale, ePart::Jacket, ePart::Trousers}), {"crew_idle"}, eCrewGear::Microphone},
    {"Generator_01_man",
     Bits({ePart::BodyMale, ePart::Jacket, ePart::Trousers, ePart::Cap}),
     {"crew_idle"},
     eCrewGear::Generator},
    // The generators alone, in four sizes; the scenes name them with either capital (names are found
    // without regard to case).
    {"Generator_01", 0, {}, eCrewGear::Generator, 1.0f},
    {"Generator_02", 0, {}, eCrewGear::Generator, 0.8f},
    {"Generator_03", 0, {}, eCrewGear::Generator, 1.15f},
    {"Generator_04", 0, {}, eCrewGear::Generator, 0.9f},
    {kPodium, 0, {}},
};
} // namespace

const std::vector<sMember>& Members()
{
    return kMembers;
}

} // namespace CutSceneCast
