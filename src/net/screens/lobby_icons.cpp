#include "net/screens/lobby_icons.h"

#include "net/game/net_peer.h"

eLobbyIcon LobbyRowIcon(bool splitScreen, int32_t raceState, NetGame::eRole role)
{
    using NetGame::ePeerState;
    if (splitScreen)
        return eLobbyIcon::None;
    eLobbyIcon icon = eLobbyIcon::None;
    switch (raceState)
    {
    case int32_t(ePeerState::Lobby): icon = eLobbyIcon::Ready; break;
    case int32_t(ePeerState::Menus):
    case int32_t(ePeerState::Paused): return eLobbyIcon::InMenu;
    case int32_t(ePeerState::Busy):
    case int32_t(ePeerState::Grid):
    case int32_t(ePeerState::Racing): icon = eLobbyIcon::InRace; break;
    case int32_t(ePeerState::PausedOnMonitor):
    case int32_t(ePeerState::Finished):
    case int32_t(ePeerState::Loading): icon = eLobbyIcon::FinishedRace; break;
    default: return eLobbyIcon::None;
    }
    switch (role)
    {
    case NetGame::eRole::Spectator:
    case NetGame::eRole::Watching: return eLobbyIcon::Spectator;
    case NetGame::eRole::Commentator: return eLobbyIcon::Commentator;
    default: return icon;
    }
}

cLobbyPictures::~cLobbyPictures()
{
    Release();
}

void cLobbyPictures::Load()
{
    if (mLoaded)
        return;
    constexpr const char* kIconPaths[int32_t(eLobbyIcon::Count)] = {nullptr,
                                                                    "root_archive|frontend/lobbyicon_in_menu.tex",
                                                                    "root_archive|frontend/lobbyicon_in_race.tex",
                                                                    "root_archive|frontend/lobbyicon_finished_race.tex",
                                                                    "root_archive|frontend/lobbyicon_ready.tex",
                                                                    "root_archive|frontend/lobbyicon_spectator.tex",
                                                                    "root_archive|frontend/lobbyicon_commentator.tex"};
    for (int32_t i = 1; i < int32_t(eLobbyIcon::Count); ++i)
        mTextures.Add(kIconPaths[i], &mIcons[i]);
    mTextures.Add("root_archive|frontend/service_logo.tex", &mLogo);
    mTextures.Process();
    mLoaded = true;
}

void cLobbyPictures::Release()
{
    mTextures.Release();
    for (const Texture*& icon : mIcons)
        icon = nullptr;
    mLogo = nullptr;
    mLoaded = false;
}

const Texture* cLobbyPictures::Icon(eLobbyIcon icon) const
{
    const auto i = int32_t(icon);
    return i > 0 && i < int32_t(eLobbyIcon::Count) ? mIcons[i] : nullptr;
}
