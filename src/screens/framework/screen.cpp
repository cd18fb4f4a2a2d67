#include "screens/framework/screen.h"

#include "frontend/draw/ui_batch.h"
#include "tweak/tweak.h"

namespace
{

FloatTweakVariable gTransitionSpeed{1.0f, "ui/screen_transition_speed", 0.01f, 10.0f};

} // namespace

int32_t ScreenTransitionFrames(int32_t base)
{
    return int32_t(gTransitionSpeed.Value() * float(base));
}

Screen::Screen(int32_t defaultLayer, uint32_t flags, int32_t entryFrames, int32_t exitFrames)
    : mDefaultLayer(defaultLayer), mFlags(flags), mEntryFrames(entryFrames), mExitFrames(exitFrames)
{
}

Screen::~Screen() = default;

std::unique_ptr<sScreenData> Screen::AdoptData(const sScreenData& given) const
{
    return given.Clone();
}

void Screen::Enter(sScreenData&) {}
void Screen::PreviousHidden(sScreenData&) {}
void Screen::Shown(sScreenData&) {}
void Screen::Leave(sScreenData&) {}
void Screen::Hidden(sScreenData&) {}
void Screen::Update(sScreenData&) {}

int32_t Screen::HandleInput(sScreenData&, uint32_t)
{
    return ScreenResult::kNothing;
}

void Screen::Draw(sScreenData&, float, bool) {}
void Screen::SetDrawTheme(sScreenData&, bool) {}
void Screen::DrawBegin(sScreenData&, float) {}
void Screen::DrawEnd(sScreenData&, float) {}

bool Screen::AllowTransitionTo(const Screen*) const
{
    return true;
}

BaseScreen::BaseScreen(int32_t defaultLayer, uint32_t flags)
    : Screen(defaultLayer, flags, ScreenTransitionFrames(kScreenTransitionBase),
             ScreenTransitionFrames(kScreenTransitionBase))
{
}

void BaseScreen::DrawBegin(sScreenData&, float)
{
    UIBatch::End();
}

void BaseScreen::DrawEnd(sScreenData&, float)
{
    UIBatch::End();
}
