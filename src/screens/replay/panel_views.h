#pragma once
// What the replay and spectator panels share: the view they steer (the first view's camera: its bike and
// its camera mode) and the drawing of their icon cells.
#include "frontend/draw/menu_space.h"
#include "screens/replay/replay_panel_grid.h"

#include <cstdint>
#include <memory>

class cRaceBike;
class cTextureRequestList;
struct Font;

/// The bike the first view follows; null without views.
cRaceBike* PanelFollowedBike();
/// The first view follows the rider one place ahead (direction -1) or behind (1) in the standings, wrapping.
void FollowRiderInStandings(int32_t direction);
/// The first view cuts to the camera of the panel's list at index, and the camera no longer switches itself.
void ApplyPanelCamera(int32_t index);

/// A panel's alpha one step towards shown (1) or hidden (0), at the two rates per step.
float FadePanel(float alpha, bool hidden, float rateIn, float rateOut);

/// The icon pages of the panels' cells, read when the first icon is drawn (a race whose panels never show
/// reads none) and released with the object.
class cPanelIcons
{
public:
    cPanelIcons();
    ~cPanelIcons();
    cPanelIcons(const cPanelIcons&) = delete;
    cPanelIcons& operator=(const cPanelIcons&) = delete;

    /// From its page (highlighted cell 0, else 1), or as a plain box with a symbol where the page is
    /// missing, kept within spacing; disabled icons faded.
    void Draw(ePanelIcon icon, MenuPoint topLeft, MenuPoint bottomRight, bool highlighted, MenuPoint spacing) const;

private:
    static constexpr int32_t kIconCount = 17;
    void LoadPages() const;

    mutable const Font* mPages[kIconCount] = {};
    mutable std::unique_ptr<cTextureRequestList> mTextures;
};
