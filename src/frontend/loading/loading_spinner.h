#pragma once
// The busy indicator: a ring of thin wedges round a dark disc, in which a bright spot chases round; the
// small form slides in from the right edge and out again. LoadingSpinner is the one small dialog the
// game shows while it loads.

#include <cstdint>

class cGenericLoadingDialog
{
public:
    virtual ~cGenericLoadingDialog() = default;
    /// The disc and the ring centred on (x, y), menu units.
    virtual void Draw(float x, float y, float opacity);
    /// One step of 1/60 s.
    virtual void Update() { Advance(1.0f); }
    /// The chasing angle moves on by `ticks` steps of 1/60 s.
    void Advance(float ticks);
    void DrawWheel(float x, float y, float opacity) const;
    /// 0..1: how brightly the wedge at angle t shows: it lights up as the chasing angle approaches and
    /// fades out behind it.
    float ItemBrightness(float t) const;
    float Angle() const { return mAngle; }
    void SetAngle(float angle) { mAngle = angle; }
    /// Sizes against the settings' (the loading screens draw the ring smaller than the menus).
    void SetScale(float scale) { mScale = scale; }

protected:
    float mAngle = 0.0f; ///< Radians, 0 <= angle < 2 pi
    float mScale = 1.0f;
};

class cGenericLoadingDialogSmall : public cGenericLoadingDialog
{
public:
    enum class eState : int32_t
    {
        Appearing = 0,
        Shown = 1,
        Disappearing = 2,
        Hidden = 3,
    };

    void Update() override { Advance(1.0f); }
    /// The slide and the ring by `ticks` steps of 1/60 s.
    void AdvanceSliding(float ticks);
    void Show();
    void Hide();
    bool IsShowing() const { return mState == eState::Appearing || mState == eState::Shown; }
    /// At its place on the right edge, or on its way there or back; nothing while hidden.
    void DrawSliding();

    eState State() const { return mState; }
    float Position() const { return mPosition; }

private:
    float mPosition = 0.0f; ///< 0..1, progress of the current slide
    eState mState = eState::Hidden;
};

extern cGenericLoadingDialogSmall LoadingSpinner;
