#pragma once
// The end of a challenge: one screen whether a medal was won or not, with the medal, the result and the
// best, the three targets and a comment; accept retries, back goes on. Its callbacks keep the medal and
// the best in the first player's profile. The failed screen is built too but no flow shows it.
#include "game/challenge/challenge_manager.h"
#include "screens/challenge/medal_pictures.h"
#include "screens/framework/screen.h"

#include <memory>

class Texture;

class ChallengePassedScreen : public BaseScreen
{
public:
    ChallengePassedScreen();
    ~ChallengePassedScreen() override;
    /// The race keeps running behind it.
    void Enter(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

private:
    cMedalPictures mMedals;
};

class ChallengeFailedScreen : public BaseScreen
{
public:
    ChallengeFailedScreen();
    void Enter(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;
};
/// While the failed screen waits for its first input the pause menu stays shut.
bool ChallengeFailedScreenWaiting();

/// The two actions of the challenge manager: the result screen for a passed challenge, and for a failed
/// one (its medal 0 first).
void ShowChallengeResult();
void ShowChallengeFailure();
/// Installs the two actions with the challenge of the race.
void InstallChallengeResultScreens();

/// The result screen's pictures: this attempt's beside its result or why it failed, and one beside each
/// target. A lesson passed shows its tick on both sides; a lesson failed shows no medal beside its time
/// limit as beside its reason, so nothing on the screen says that it was passed.
struct sResultPictures
{
    cMedalPictures::eImage mAttempt = cMedalPictures::NoMedal;
    cMedalPictures::eImage mTargets[3] = {cMedalPictures::Gold, cMedalPictures::Silver, cMedalPictures::Bronze};
    int32_t mTargetRows = 3;
};
sResultPictures ResultPictures(eChallengeTargetKind kind, int32_t medal);

/// The better of the profile's best and this attempt: higher for a speed challenge, lower otherwise; a
/// best of zero or below counts as none. With store the profile takes it.
float UpdateChallengeBest(bool store);
