#include "frontend/carousel/picker_carousel.h"

#include "frontend/carousel/carousel.h"
#include "frontend/carousel/carousel_camera.h"
#include "frontend/loading/loading_spinner.h"
#include "pc/pad_input.h"
#include "screens/framework/screen_data.h"

#include "core/debug_output.h"
#include "data/game_tables.h"
#include "tweak/tweak.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

constexpr int32_t kRingState = 0, kCloseState = 1;
// The garage's own states, beside the pickers'.
constexpr int32_t kGarageNearState = 3, kGarageFarState = 4;

// The busy ring is shown by the picker while the front bike loads, and by nothing else here.
bool gSpinnerShown = false;

void ShowSpinner(bool shown)
{
    if (shown == gSpinnerShown)
        return;
    gSpinnerShown = shown;
    if (shown)
        LoadingSpinner.Show();
    else
        LoadingSpinner.Hide();
}

struct sOrbitState
{
    bool mOn = false;
    bool mSteering = false; ///< The camera has arrived at the orbit and follows the sticks
    sCarouselOrbit mOrbit;
};
sOrbitState gOrbit;
FloatTweakVariable gOrbitSensitivity{0.0003f, "newfrontend/rider_select/carousel/OrbitCam/02: Sensitivity", 0.0f, 0.1f};
// Metres from the stand's foot: the middle of the bike and its rider.
constexpr Vector3 kOrbitFocus{0.0f, 0.85f, 0.0f};
constexpr float kOrbitBlendSpeed = 0.05f;
constexpr float kTwoPi = 6.2831853f, kHalfPi = 1.5707963f;
// The stick's signed byte in sensitivity steps: the full throw turns the orbit about 2.3 radians a second.
constexpr float kStickSteps = 1.0f;

void ShowOrbit(float speed, bool atOnce)
{
    const sCarouselOrbit& o = gOrbit.mOrbit;
    LookAtCarouselBike(kOrbitFocus, o.mPitch, o.mYaw, o.mRadius * kOrbitUnit, speed, atOnce);
}

// A stick's raw value to the spinner's signed byte; the middle of its travel reads as still, since no
// stick rests exactly at 0.
constexpr int32_t kStickDeadZone = 7849;

int32_t StickByte(int16_t raw)
{
    if (std::abs(int32_t(raw)) < kStickDeadZone)
        return 0;
    return std::clamp(int32_t(raw) / 256, -127, 127);
}

std::vector<sSpinnerControls> ConnectedPadControls()
{
    std::vector<sSpinnerControls> players;
    for (int slot = 0; slot < kPadCount; ++slot)
    {
        if (gPadPoll.mResult[slot] != ePadResult::Connected)
            continue;
        const Platform::sPadState& pad = gPadPoll.mState[slot];
        players.push_back({StickByte(pad.mLeftX), StickByte(pad.mLeftY), StickByte(pad.mRightX), StickByte(pad.mRightY),
                           pad.mLeftTrigger, pad.mRightTrigger});
    }
    return players;
}

} // namespace

std::vector<sCarouselItem> CarouselItemsOfRiders(const std::vector<const BuiltInRiderData*>& riders)
{
    std::vector<sCarouselItem> items;
    items.reserve(riders.size());
    for (const BuiltInRiderData* rider : riders)
    {
        const TeamData* team = rider ? GetTeamData(rider->mTeam.mIndex) : nullptr;
        sCarouselItem& item = items.emplace_back();
        item.mBike = BikeLookFor(rider ? rider->mBikeMesh.Text() : "", team ? team->mKey.Text() : "");
        if (rider)
            item.mRider = MenuRiderLookOf(*rider);
    }
    return items;
}

cCarousel::eView ViewOfState(int32_t state)
{
    switch (state)
    {
    case kCloseState:
    case kGarageNearState: return cCarousel::eView::Close;
    case kGarageFarState: return cCarousel::eView::Far;
    default: return cCarousel::eView::Ring;
    }
}

void MoveToView(int32_t state)
{
    if (cCarousel* carousel = cCarousel::Get())
        carousel->ShowView(ViewOfState(state));
}

void ShowGarageCarousel(std::vector<sBikeLook> looks, int32_t selected)
{
    cCarousel* carousel = cCarousel::Get();
    if (!carousel)
        return;
    std::vector<sCarouselItem> items(looks.size());
    for (size_t i = 0; i < looks.size(); ++i)
        items[i].mBike = std::move(looks[i]);
    carousel->SetItems(std::move(items), selected);
    cCarouselCameraStateMachine& states = CarouselCameraStates();
    states.Reset();
    states.SetStateDirections(kGarageNearState, true, true, false);
    states.SetStateDirections(kGarageFarState, true, false, false);
    states.SetStateCallback(kGarageNearState, &MoveToView);
    states.SetStateCallback(kGarageFarState, &MoveToView);
    states.AddLink(kGarageNearState, kGarageFarState, MenuButton::kView, true);
    states.GoToState(kGarageNearState, true);
}

bool GarageCarouselShowsFarView()
{
    return CarouselCameraStates().CurrentIndex() == kGarageFarState;
}

void LookAtCarouselBike(const Vector3& focus, float pitch, float yaw, float radius, float speed, bool atOnce)
{
    cCarousel* carousel = cCarousel::Get();
    if (!carousel || carousel->Count() == 0)
        return;
    // The carousel's views stand at a point and look along yaw and pitch: back from the focus along that
    // look by the radius. Their x runs to the picture's left (the camera is mirrored as the race's are).
    const float turn = -yaw;
    const Vector3 look(std::sin(turn) * std::cos(pitch), -std::sin(pitch), -std::cos(turn) * std::cos(pitch));
    sCarouselView view;
    view.mPosition = Vector3(-focus.x, focus.y, focus.z) - look * radius;
    view.mSpeed = speed;
    view.mYaw = turn;
    view.mPitch = pitch;
    view.mFieldOfView = carousel->Camera().Current().mFieldOfView;
    carousel->ShowPlacedView(view, atOnce);
}

void StepCarouselOrbit(sCarouselOrbit& orbit, const sSpinnerControls& player, float sensitivity)
{
    const bool overTheTop = orbit.mPitch >= 0.0f && orbit.mPitch <= kHalfPi;
    orbit.mYaw = std::fmod(orbit.mYaw - float(player.mRightX) * kStickSteps * sensitivity, kTwoPi);
    if (orbit.mYaw < 0.0f)
        orbit.mYaw += kTwoPi;
    float pitch = orbit.mPitch + float(player.mRightY) * kStickSteps * sensitivity;
    if (overTheTop)
        pitch = std::clamp(pitch, 0.0f, kHalfPi);
    pitch = std::fmod(pitch, kTwoPi);
    orbit.mPitch = pitch < 0.0f ? pitch + kTwoPi : pitch;
    orbit.mRadius = 1.5f - float(std::clamp(player.mRightTrigger, 0, 255)) / 256.0f;
}

void ToggleCarouselOrbit()
{
    cCarousel* carousel = cCarousel::Get();
    if (!carousel || carousel->Count() == 0)
        return;
    gOrbit.mOn = !gOrbit.mOn;
    gOrbit.mSteering = false;
    if (gOrbit.mOn)
    {
        gOrbit.mOrbit = sCarouselOrbit{};
        ShowOrbit(kOrbitBlendSpeed, false);
        DebugPrintf("Carousel: the orbit view\n");
    }
    else
    {
        LookAtCarouselState();
        DebugPrintf("Carousel: the orbit view left\n");
    }
}

bool CarouselOrbits()
{
    return gOrbit.mOn;
}

void LookAtCarouselState()
{
    if (cCarousel* carousel = cCarousel::Get())
        carousel->ShowView(ViewOfState(CarouselCameraStates().CurrentIndex()));
}

void ShowPickerCarousel(std::vector<sBikeLook> looks, int32_t selected, bool closeUp)
{
    std::vector<sCarouselItem> items(looks.size());
    for (size_t i = 0; i < looks.size(); ++i)
        items[i].mBike = std::move(looks[i]);
    ShowPickerCarousel(std::move(items), selected, closeUp);
}

void ShowPickerCarousel(std::vector<sCarouselItem> items, int32_t selected, bool closeUp)
{
    cCarousel* carousel = cCarousel::Get();
    if (!carousel)
        return;
    carousel->SetItems(std::move(items), selected);
    cCarouselCameraStateMachine& states = CarouselCameraStates();
    states.Reset();
    if (closeUp)
    {
        states.SetStateDirections(kCloseState, true, false, false);
        states.SetStateCallback(kCloseState, &MoveToView);
        states.GoToState(kCloseState, true);
        return;
    }
    states.SetStateDirections(kRingState, true, true, true);
    states.SetStateDirections(kCloseState, true, false, false);
    states.SetStateCallback(kRingState, &MoveToView);
    states.SetStateCallback(kCloseState, &MoveToView);
    states.AddLink(kRingState, kCloseState, MenuButton::kView, false);
    states.AddLink(kCloseState, kRingState, MenuButton::kBack, false);
    states.GoToState(kRingState, true);
}

void UpdatePickerCarousel(int32_t selected)
{
    cCarousel* carousel = cCarousel::Get();
    if (!carousel || carousel->Count() == 0)
        return;
    carousel->SetSelection(selected, false);
    const std::vector<sSpinnerControls> players = ConnectedPadControls();
    if (gOrbit.mOn)
    {
        // The sticks steer the orbit, not the bike, once the camera has come round to it.
        carousel->Spin({});
        gOrbit.mSteering = gOrbit.mSteering || !carousel->Camera().IsMoving();
        if (gOrbit.mSteering && !players.empty())
        {
            StepCarouselOrbit(gOrbit.mOrbit, players.front(), gOrbitSensitivity.Value());
            ShowOrbit(1.0f, true);
        }
    }
    else
        carousel->Spin(players);
    carousel->Update();
    ShowSpinner(!carousel->CanSelect(selected));
    LoadingSpinner.AdvanceSliding(1.0f);
}

void SetPickerCarouselFullControl(bool on)
{
    if (cCarousel* carousel = cCarousel::Get())
        carousel->SetFullControl(on);
}

const cMeshSpinner* PickerCarouselSpinner()
{
    const cCarousel* carousel = cCarousel::Get();
    return carousel && carousel->Count() > 0 ? &carousel->Spinner() : nullptr;
}

bool PickerCarouselInput(uint32_t buttons)
{
    const cCarousel* carousel = cCarousel::Get();
    if (!carousel || carousel->Count() == 0)
        return false;
    cCarouselCameraStateMachine& states = CarouselCameraStates();
    const int32_t before = states.CurrentIndex();
    states.HandleInput(buttons);
    return states.CurrentIndex() != before;
}

bool PickerCarouselShowsCloseView()
{
    const cCarousel* carousel = cCarousel::Get();
    return carousel && carousel->Count() > 0 && CarouselCameraStates().CurrentIndex() == kCloseState;
}

bool PickerCarouselAllowsMove(int32_t index)
{
    const cCarousel* carousel = cCarousel::Get();
    return !carousel || carousel->Count() == 0 || carousel->CanSelect(index);
}

bool RepaintPickerCarousel(int32_t item, std::shared_ptr<const sLiveryImage> paint)
{
    cCarousel* carousel = cCarousel::Get();
    return carousel && carousel->Repaint(item, std::move(paint));
}

bool RepaintPickerCarouselRider(int32_t item, std::shared_ptr<const sLiveryImage> leathers)
{
    cCarousel* carousel = cCarousel::Get();
    return carousel && carousel->RepaintRider(item, std::move(leathers));
}

void SetPickerCarouselRiderIdles(bool random)
{
    if (cCarousel* carousel = cCarousel::Get())
        carousel->SetRiderIdles(random);
}

bool PickerCarouselBuilt(int32_t item)
{
    const cCarousel* carousel = cCarousel::Get();
    return carousel && carousel->Bike(item) != nullptr;
}

void DrawPickerCarousel(MenuPoint topLeft, MenuPoint bottomRight, float alpha)
{
    cCarousel* carousel = cCarousel::Get();
    if (!carousel || carousel->Count() == 0 || alpha <= 0.0f)
        return;
    carousel->Draw(topLeft, bottomRight, alpha);
    LoadingSpinner.DrawSliding();
}

void HidePickerCarousel()
{
    ShowSpinner(false);
    gOrbit = sOrbitState{};
    if (cCarousel* carousel = cCarousel::Get())
        carousel->Clear();
}

void WarmUpPickerCarousel()
{
    cCarousel* carousel = cCarousel::Get();
    if (!carousel)
        return;
    // The first rider of each bike class: the classes' models draw with materials of their own.
    bool warmed[2] = {false, false};
    for (int index = 0; const BuiltInRiderData* rider = GetBuiltInRiderData(index); ++index)
    {
        std::vector<sCarouselItem> items = CarouselItemsOfRiders({rider});
        const bool street = items.front().mBike.mModel.starts_with("ex_");
        if (warmed[street])
            continue;
        warmed[street] = true;
        carousel->WarmUp(std::move(items.front()));
        if (warmed[0] && warmed[1])
            break;
    }
}
