#pragma once
// The lobby's status icon of a player's row and the pictures it draws: the six status icons and the
// matchmaking service's logo, loaded with the lobby and let go with it.

#include <cstdint>

#include "overlays/overlay.h"

namespace NetGame
{
enum class eRole : uint8_t;
}
class Texture;

enum class eLobbyIcon : int32_t
{
    None,
    InMenu,
    InRace,
    FinishedRace,
    Ready,
    Spectator,
    Commentator,
    Count
};

/// A row's icon from its machine's race state (0-10) and role; split screen shows none. A machine in the
/// menus or paused shows the in-menu icon whatever its role.
eLobbyIcon LobbyRowIcon(bool splitScreen, int32_t raceState, NetGame::eRole role);

class cLobbyPictures
{
public:
    cLobbyPictures() = default;
    ~cLobbyPictures();
    cLobbyPictures(const cLobbyPictures&) = delete;
    cLobbyPictures& operator=(const cLobbyPictures&) = delete;

    /// Loads the pictures the first time; later calls keep them.
    void Load();
    void Release();
    /// Null for eLobbyIcon::None and while a picture is missing.
    const Texture* Icon(eLobbyIcon icon) const;
    const Texture* ServiceLogo() const { return mLogo; }

private:
    const Texture* mIcons[int32_t(eLobbyIcon::Count)] = {};
    const Texture* mLogo = nullptr;
    bool mLoaded = false;
    cTextureRequestList mTextures;
};
