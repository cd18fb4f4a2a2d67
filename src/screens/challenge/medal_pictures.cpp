#include "screens/challenge/medal_pictures.h"

#include <algorithm>

cMedalPictures::cMedalPictures()
{
    constexpr const char* kPaths[ImageCount] = {
        "root_archive|frontend/challenge_nomedal_01.tex", "root_archive|frontend/challenge_bronze.tex",
        "root_archive|frontend/challenge_silver.tex", "root_archive|frontend/challenge_gold.tex",
        "root_archive|frontend/challenge_tick.tex"};
    for (int i = 0; i < ImageCount; ++i)
        mTextures.Add(kPaths[i], &mImages[i]);
    mTextures.Process();
}

cMedalPictures::~cMedalPictures()
{
    mTextures.Release();
}

const Texture* cMedalPictures::Held(bool lesson, int medal) const
{
    if (medal <= 0)
        return mImages[NoMedal];
    if (lesson)
        return mImages[Tick];
    return mImages[std::clamp(medal, 1, 3)];
}
