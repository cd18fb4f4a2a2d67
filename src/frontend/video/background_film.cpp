#include "frontend/video/background_film.h"

#include "frontend/draw/theme.h"
#include "frontend/video/video_playback.h"

#include "core/debug_output.h"

#include <string>

namespace
{

struct sBackgroundFilm
{
    bool mShown = true;
    std::string mMissing; ///< A path found missing, not looked for again
};
sBackgroundFilm gFilm;

constexpr const char* kKvFilm = "video|background.vid";
constexpr const char* kStreetFilm = "video|background_ex.vid";

const char* ThemeFilm()
{
    return GetFrontEndTheme() == FrontEndThemes::kExtreme ? kStreetFilm : kKvFilm;
}

} // namespace

void ShowBackgroundFilm(bool shown)
{
    gFilm.mShown = shown;
}

bool BackgroundFilmShown()
{
    return gFilm.mShown;
}

bool DrawBackgroundFilm(uint8_t alpha)
{
    if (!gFilm.mShown)
        return false;
    const std::string path = ThemeFilm();
    // The other theme's film gives way; another screen's film (the extras', the credits') is left alone while
    // it plays, since that screen moves it on itself.
    if (VideoIsOpen() && VideoOpenPath() != path && (VideoOpenPath() == kKvFilm || VideoOpenPath() == kStreetFilm))
        VideoClose();
    if (!VideoIsOpen())
    {
        if (path == gFilm.mMissing)
            return false;
        if (!VideoFileExists(path))
        {
            gFilm.mMissing = path;
            DebugPrintf("The menus' film %s is missing: the background shows without it\n", path.c_str());
            return false;
        }
        VideoOpen(path, VideoFlags::kLoop | VideoFlags::kSingle);
        if (!VideoIsOpen())
        {
            gFilm.mMissing = path;
            return false;
        }
    }
    if (VideoOpenPath() != path)
        return false;
    VideoUpdate();
    VideoDrawFullScreenEx(alpha, 1.0f, 0);
    return true;
}
