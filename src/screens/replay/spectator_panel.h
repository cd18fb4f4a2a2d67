#pragma once
// The spectator panel: a player who watches a network race without riding in it steers the first view
// with four cells along the bottom right (follow another rider, change camera, leave the race, hide the
// panel) under a line with the leader's lap or the time left. When no racer is left in the session the
// panel ends the race by itself.
//
// The network race installs the session the panel reads; without one the panel only steers the view.
#include <cstdint>

/// What the panel reads of the network session.
class ISpectatedSession
{
public:
    virtual ~ISpectatedSession() = default;
    /// A connected peer is still a racer in the race (its role racer and its status busy, on the grid,
    /// racing, paused, paused in a menu or finished).
    virtual bool RacersLeft() const = 0;
    /// The local peer hosts the session: leaving ends the race for everyone.
    virtual bool LocalHosts() const = 0;
    /// The leader's lap as lap * 100 + tenths of the lap, -1 when the race is not one of laps.
    virtual int32_t LeaderLap() const = 0;
    virtual int32_t LapCount() const = 0;
    /// Seconds left of a race against the clock, -1 for none.
    virtual int32_t SecondsLeft() const = 0;
};

/// Null when no network race runs.
void SetSpectatedSession(const ISpectatedSession* session);

/// Shows the panel on the menu layer (the pause menu's Continue, for a peer that is not a racer).
void ShowSpectatorPanel();
bool IsSpectatorPanelShown();

enum class eSpectatorCell : int32_t
{
    Rider = 0,
    Camera = 1,
    End = 2,
    Hide = 3,
};
inline constexpr int32_t kSpectatorCells = 4;

/// The cell under the cursor and whether the panel is hidden, for a look at what it shows.
eSpectatorCell SpectatorCursor();
bool SpectatorPanelHidden();
int32_t SpectatorCamera();
