#include "rules/video_rules.h"

#include "music/synth.h"
#include "rules/sound_rules.h"
#include "video/background_film.h"
#include "video/credits_film.h"
#include "video/film_encoder.h"
#include "video/lesson_film.h"
#include "video/logo_frames.h"

#include <algorithm>

namespace
{

/// The film's own sound, cut or padded to its length, with a short fade so that it ends in silence.
sStereo FilmSound(const sTune& tune, const sLogoFilm& film)
{
    sStereo sound = RenderTune(tune, 44100, false);
    const size_t length = static_cast<size_t>(film.mSeconds * sound.mRate);
    sound.mLeft.resize(length, 0.0f);
    sound.mRight.resize(length, 0.0f);
    const size_t fade = std::min(length, static_cast<size_t>(sound.mRate / 5));
    for (size_t i = 0; i < fade; ++i)
    {
        const float gain = static_cast<float>(i) / fade;
        sound.mLeft[length - 1 - i] *= gain;
        sound.mRight[length - 1 - i] *= gain;
    }
    return sound;
}

/// name: the film's path in the assets without its extension.
bool MakeLogoFilm(cBuildContext& context, const std::string& name, std::vector<uint8_t>& bytes)
{
    const std::string source = name + ".film";
    const std::string* text = context.Read(source);
    if (!text)
        return false;
    sLogoFilm film;
    sFilmError error;
    if (!ParseLogoFilm(*text, film, error))
    {
        context.Fault(source, error.mLine, error.mReason);
        return false;
    }
    const std::string* svg = context.Read(name + ".svg");
    sTune tune;
    if (!svg || !LoadTune(context, name + ".tune", tune))
        return false;
    cLogoFrames frames;
    std::string reason;
    if (!frames.Load(*svg, reason))
    {
        context.Fault(name + ".svg", 0, reason);
        return false;
    }
    const int count = static_cast<int>(film.mSeconds * film.mFps + 0.5f);
    bytes = EncodeFilm(
        film.mWidth, film.mHeight, film.mFps, count,
        [&](int frame, sPicture& picture) { frames.Draw(film, frame, picture); }, FilmSound(tune, film));
    return true;
}

constexpr const char* kCreditsFilm = "video/credits";
constexpr const char* kGameLogo = "art/loading/game_logo.svg";

/// A roll of lines over the game's logo: NAME.film with the tune at tunePath.
bool MakeCreditsFilm(cBuildContext& context, const std::string& name, const std::string& tunePath,
                     std::vector<uint8_t>& bytes)
{
    const std::string source = name + ".film";
    const std::string* text = context.Read(source);
    if (!text)
        return false;
    sCreditsFilm film;
    sFilmError error;
    if (!ParseCreditsFilm(*text, film, error))
    {
        context.Fault(source, error.mLine, error.mReason);
        return false;
    }
    const std::string* logo = context.Read(kGameLogo);
    sTune tune;
    if (!logo || !LoadTune(context, tunePath, tune))
        return false;
    cCreditsFrames frames;
    std::string reason;
    if (!frames.Load(*logo, film, reason))
    {
        context.Fault(source, 0, reason);
        return false;
    }
    const int count = static_cast<int>(film.mFilm.mSeconds * film.mFilm.mFps + 0.5f);
    bytes = EncodeFilm(
        film.mFilm.mWidth, film.mFilm.mHeight, film.mFilm.mFps, count,
        [&](int frame, sPicture& picture) { frames.Draw(film, frame, picture); }, FilmSound(tune, film.mFilm));
    return true;
}

/// A lesson's diagram: NAME.film under the tune at tunePath.
bool MakeLessonFilm(cBuildContext& context, const std::string& name, const std::string& tunePath,
                    std::vector<uint8_t>& bytes)
{
    const std::string source = name + ".film";
    const std::string* text = context.Read(source);
    if (!text)
        return false;
    sLessonFilm film;
    sFilmError error;
    if (!ParseLessonFilm(*text, film, error))
    {
        context.Fault(source, error.mLine, error.mReason);
        return false;
    }
    sTune tune;
    if (!LoadTune(context, tunePath, tune))
        return false;
    cLessonFrames frames;
    std::string reason;
    if (!frames.Load(film, reason))
    {
        context.Fault(source, 0, reason);
        return false;
    }
    const sLogoFilm& picture = film.mCredits.mFilm;
    const int count = static_cast<int>(picture.mSeconds * picture.mFps + 0.5f);
    bytes = EncodeFilm(
        picture.mWidth, picture.mHeight, picture.mFps, count,
        [&](int frame, sPicture& out) { frames.Draw(film, frame, out); }, FilmSound(tune, picture));
    return true;
}

} // namespace

void AddVideoProducts(std::vector<sProduct>& products)
{
    // The company logo, by which the video folder is recognised, and the logo swipes of the two classes of
    // track that hide a cut in a race.
    for (const char* film : {"video/quellon", "video/swipe_kv", "video/swipe_ex"})
    {
        const std::string name = film;
        products.push_back({name + ".vid",
                            {name + ".film", name + ".svg", name + ".tune"},
                            [name](cBuildContext& context, std::vector<uint8_t>& bytes) {
                                return MakeLogoFilm(context, name, bytes);
                            }});
    }
    const std::string credits = kCreditsFilm;
    products.push_back({credits + ".vid",
                        {credits + ".film", kGameLogo, credits + ".tune"},
                        [credits](cBuildContext& context, std::vector<uint8_t>& bytes) {
                            return MakeCreditsFilm(context, credits, credits + ".tune", bytes);
                        }});
    // The extras' films (circuits, street courses, bikes, riders), rolls of their own under one tune.
    const std::string extrasTune = "video/extras.tune";
    for (int film = 0; film < 4; ++film)
    {
        const std::string name = "video/extras_" + std::to_string(film);
        products.push_back({name + ".vid",
                            {name + ".film", kGameLogo, extrasTune},
                            [name, extrasTune](cBuildContext& context, std::vector<uint8_t>& bytes) {
                                return MakeCreditsFilm(context, name, extrasTune, bytes);
                            }});
    }
    // The films under the menus' lines, one per theme.
    for (const bool street : {false, true})
        products.push_back({street ? "video/background_ex.vid" : "video/background.vid",
                            {},
                            [street](cBuildContext&, std::vector<uint8_t>& bytes) {
                                bytes = MakeBackgroundFilm(street);
                                return !bytes.empty();
                            }});
    // The training lessons' diagrams, shown on the lesson's description screen.
    for (int lesson = 1; lesson <= 5; ++lesson)
    {
        const std::string name = "video/training_" + std::to_string(lesson);
        products.push_back({name + ".vid",
                            {name + ".film", extrasTune},
                            [name, extrasTune](cBuildContext& context, std::vector<uint8_t>& bytes) {
                                return MakeLessonFilm(context, name, extrasTune, bytes);
                            }});
    }
}
