#pragma once
// The course of a challenge: boxes on the track that the player must pass in order, each with its own
// task, and the guide arrow shown over the next one. A point is inside a box when it lies between the
// box's end planes and side planes; the box has no floor or ceiling.
#include "game/challenge/challenge_files.h"
#include "game/challenge/challenge_manager.h"

#include <memory>
#include <vector>

class cBoxRequirement;

struct sChallengeArrow
{
    Vector3 mGround; ///< On the track surface below the file's point, where the track was found
    eArrowPicture mPicture = eArrowPicture::None;
    uint32_t mId = 0;
};

class cChallengeBox : public DeclareNewable
{
public:
    explicit cChallengeBox(const sBoxRecord& record);
    virtual ~cChallengeBox() = default;
    virtual void Reset() {}
    /// One step of the player's bike against the box; the requirement hears when the box is passed.
    virtual void Test(const sChallengeBike& bike, cBoxRequirement& course) = 0;

    bool Contains(const Vector3& point) const;
    const sChallengeArrow* Arrow() const { return mArrow; }
    void SetArrow(const sChallengeArrow* arrow) { mArrow = arrow; }
    eBoxKind Kind() const { return mKind; }
    const Vector3& Centre() const { return mCentre; }
    const Vector3& Direction() const { return mDirection; }
    const Vector3& HalfSize() const { return mHalfSize; }

protected:
    eBoxKind mKind;
    Vector3 mCentre;
    Vector3 mDirection;
    Vector3 mHalfSize;
    const sChallengeArrow* mArrow = nullptr;
};

/// Makes the box of a record's kind.
std::unique_ptr<cChallengeBox> MakeChallengeBox(const sBoxRecord& record);

class cBoxRequirement : public cChallengeRequirement
{
public:
    /// The arrows, then the boxes, each box with the arrow its "arrow" (else "arrownum") names.
    cBoxRequirement(cChallengeManager& manager, std::vector<sChallengeArrow> arrows,
                    const std::vector<sBoxRecord>& boxes);
    void Reset() override;
    void Update(const sChallengeStep& step) override;
    /// The box requirement is the one that passes; asked anyway, it answers how far the course has got.
    int Grade() override;

    void BoxPassed(cChallengeBox& box);
    void FailBox(const char* reason) { mManager.Fail(*this, reason); }
    cChallengeManager& Manager() { return mManager; }
    const sChallengeStep* Step() const { return mManager.Step(); }

    const sChallengeArrow* FindArrow(uint32_t id) const;
    /// The arrow of the next box, or null.
    const sChallengeArrow* CurrentArrow() const;
    int NextBox() const { return mNext; }
    int BoxCount() const { return int(mBoxes.size()); }
    const cChallengeBox& Box(int index) const { return *mBoxes[size_t(index)]; }

private:
    std::vector<sChallengeArrow> mArrows;
    std::vector<std::unique_ptr<cChallengeBox>> mBoxes;
    int mNext = 0;
};
