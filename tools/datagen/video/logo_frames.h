#pragma once
// Draws the frames of the logo film from the logo's SVG.

#include "video/film_encoder.h"
#include "video/logo_film.h"

#include <memory>
#include <string>

class cLogoFrames
{
public:
    /// False with a reason when the SVG does not load.
    bool Load(const std::string& svg, std::string& reason);
    /// Frame of the film: the logo grows in out of the dark, a band of light sweeps it, then it fades.
    void Draw(const sLogoFilm& film, int frame, sPicture& picture) const;

    cLogoFrames();
    ~cLogoFrames();

private:
    struct sState;
    std::unique_ptr<sState> mState;
};
