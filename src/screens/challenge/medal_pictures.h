#pragma once
// The medal pictures the challenge screens show: no medal, bronze, silver, gold and the tick of a lesson
// passed, loaded with the screen that holds them and let go with it.
#include "overlays/overlay.h"

class Texture;

class cMedalPictures
{
public:
    enum eImage
    {
        NoMedal,
        Bronze,
        Silver,
        Gold,
        Tick,
        ImageCount
    };
    cMedalPictures();
    ~cMedalPictures();
    cMedalPictures(const cMedalPictures&) = delete;
    cMedalPictures& operator=(const cMedalPictures&) = delete;

    const Texture* Image(eImage image) const { return mImages[image]; }
    /// The picture of a held medal (0 to 3): the tick for a lesson passed (training row), none for 0.
    const Texture* Held(bool lesson, int medal) const;

private:
    const Texture* mImages[ImageCount] = {};
    cTextureRequestList mTextures;
};
