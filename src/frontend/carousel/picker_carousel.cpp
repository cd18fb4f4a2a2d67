#include "frontend/carousel/picker_carousel.h"

#include "frontend/carousel/carousel.h"
#include "frontend/carousel/carousel_camera.h"
#include "frontend/loading/loading_spinner.h"
#include "screens/framework/screen_data.h"

#include "data/game_tables.h"

namespace
{

constexpr int32_t kRingState = 0, kCloseState = 1;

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

} // namespace

std::vector<sBikeLook> BikeLooksOfRiders(const std::vector<const BuiltInRiderData*>& riders)
{
    std::vector<sBikeLook> looks;
    looks.reserve(riders.size());
    for (const BuiltInRiderData* rider : riders)
    {
        const TeamData* team = rider ? GetTeamData(rider->mTeam.mIndex) : nullptr;
        looks.push_back(BikeLookFor(rider ? rider->mBikeMesh.Text() : "", team ? team->mKey.Text() : ""));
    }
    return looks;
}

void MoveToView(int32_t state)
{
    if (cCarousel* carousel = cCarousel::Get())
        carousel->ShowView(state == kCloseState ? cCarousel::eView::Close : cCarousel::eView::Ring);
}

void ShowPickerCarousel(std::vector<sBikeLook> looks, int32_t selected, bool closeUp)
{
    cCarousel* carousel = cCarousel::Get();
    if (!carousel)
        return;
    carousel->SetItems(std::move(looks), selected);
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
    carousel->Update();
    ShowSpinner(!carousel->CanSelect(selected));
    LoadingSpinner.AdvanceSliding(1.0f);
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
    if (cCarousel* carousel = cCarousel::Get())
        carousel->Clear();
}
