#include "screens/front_end/race_cheat_screen.h"

#include "data/profile_slots.h"
#include "data/unlock_goals.h"
#include "frontend/menu/menu_style.h"
#include "frontend/menu/menu_value.h"
#include "screens/framework/menu_screen.h"
#include "screens/framework/screen_registry.h"
#include "screens/framework/screen_stack.h"
#include "screens/framework/value_editors.h"
#include "screens/front_end/front_end_menus.h"

#include "core/debug_output.h"
#include "gen/text_ids.h"

#include <array>

namespace
{

constexpr std::array<eCheat, kRaceCheatChoices> kChoiceCheats = {
    eCheat::None,      eCheat::Toon,     eCheat::Wireframe, eCheat::GrowColor, eCheat::Sketch,     eCheat::Emboss,
    eCheat::KillColor, eCheat::PopVideo, eCheat::Mosaic,    eCheat::Edged,     eCheat::Kalidescope};

// The two last drawing cheats open with the goals that carry the first two films.
constexpr std::array<int32_t, 2> kGoalLockedChoices = {9, 10};
constexpr std::array<int32_t, 2> kChoiceGoals = {7, 10};

constexpr int32_t kCheatRow = 0;

struct sRaceCheatMenu
{
    std::array<sEnumChoice, kRaceCheatChoices> mCheatChoices = {{{TextId::kRaceCheatNone},
                                                                 {TextId::kRaceCheatToon},
                                                                 {TextId::kRaceCheatWireframe},
                                                                 {TextId::kRaceCheatGlow},
                                                                 {TextId::kRaceCheatSketch},
                                                                 {TextId::kRaceCheatEmboss},
                                                                 {TextId::kRaceCheatColourDrain},
                                                                 {TextId::kRaceCheatPopArt},
                                                                 {TextId::kRaceCheatMosaic},
                                                                 {TextId::kRaceCheatEdges},
                                                                 {TextId::kRaceCheatKaleidoscope}}};
    // The turbo list starts on "On", the bell list on "Off": the word's bits follow the lists.
    std::array<sEnumChoice, 2> mTurboChoices = {{{TextId::kCheatOn}, {TextId::kCheatOff}}};
    std::array<sEnumChoice, 2> mBellChoices = {{{TextId::kCheatOff}, {TextId::kCheatOn}}};
    int32_t mCheat = 0;
    int32_t mTurbo = 1;
    int32_t mBell = 0;
    EnumValue mCheatValue{TextId::kRaceCheatItem, &mCheat, mCheatChoices, 0};
    EnumValue mTurboValue{TextId::kRaceCheatTurbo, &mTurbo, mTurboChoices, 0};
    EnumValue mBellValue{TextId::kRaceCheatBell, &mBell, mBellChoices, 0};
    std::array<MenuItem, 3> mItems;
    uint16_t* mWord = nullptr; ///< The caller's; outlives the screen
    eCheat mPreviewed = eCheat::None;
    bool mCurrent = false;      ///< Shown and not leaving: only then is a cheat previewed
    bool mEditingCheat = false; ///< The choice editor is open on the cheat row
    int32_t mHighlighted = 0;   ///< The editor's highlighted choice, which it stores only on accept
};
sRaceCheatMenu gMenu;

bool AnyPlayerReached(int32_t goal)
{
    int count = 0;
    const UnlockableGoal* goals = UnlockableGoals(count);
    if (goal < 0 || goal >= count)
        return false;
    for (int slot = 0; slot < kMaxLocalPlayers; ++slot)
        if (ProfileSlots()[slot].mState != eSlotState::Empty && goals[goal].Reached(ProfileSlots()[slot].mProfile))
            return true;
    return false;
}

void ReadWord()
{
    const uint16_t word = gMenu.mWord ? *gMenu.mWord : 0;
    gMenu.mCheat = RaceCheatChoiceOf(eCheat(word & RaceCheatWord::kCheatMask));
    gMenu.mTurbo = (word & RaceCheatWord::kTurbo) ? 0 : 1;
    gMenu.mBell = (word & RaceCheatWord::kBell) ? 1 : 0;
    for (size_t i = 0; i < kGoalLockedChoices.size(); ++i)
        gMenu.mCheatChoices[size_t(kGoalLockedChoices[i])].mAvailable = AnyPlayerReached(kChoiceGoals[i]);
}

void WriteWord()
{
    if (!gMenu.mWord)
        return;
    uint16_t word = uint16_t(int(CheatOfRaceCheatChoice(gMenu.mCheat)) & RaceCheatWord::kCheatMask);
    if (gMenu.mTurbo == 0)
        word |= RaceCheatWord::kTurbo;
    if (gMenu.mBell == 1)
        word |= RaceCheatWord::kBell;
    *gMenu.mWord = word;
    DebugPrintf("Race cheats: word 0x%04x\n", unsigned(word));
}

void CheatHighlighted(EnumValue&, int32_t index)
{
    gMenu.mHighlighted = index;
}

// The chosen drawing cheat is shown on the menus behind the list; while the editor is open, the one
// its highlight stands on.
void Preview()
{
    ResetCheats();
    if (!gMenu.mCurrent)
        return;
    gMenu.mEditingCheat = gMenu.mEditingCheat && ShownEnumEditor() != nullptr;
    const eCheat cheat = CheatOfRaceCheatChoice(gMenu.mEditingCheat ? gMenu.mHighlighted : gMenu.mCheat);
    if (cheat != eCheat::None)
        RenderCheats()[cheat].ApplyAllowed(true);
    if (cheat != gMenu.mPreviewed)
    {
        gMenu.mPreviewed = cheat;
        DebugPrintf("Race cheats: previewing %s\n", cheat == eCheat::None ? "nothing" : RenderCheats()[cheat].Name());
    }
}

class UnlockableScreen : public MenuScreen
{
public:
    UnlockableScreen() : MenuScreen(0x3) {}

    void Enter(sScreenData& data) override
    {
        gMenu.mCurrent = true;
        MenuScreen::Enter(data);
    }
    void Update(sScreenData& data) override
    {
        Preview();
        MenuScreen::Update(data);
    }
    void Leave(sScreenData& data) override
    {
        ResetCheats();
        gMenu.mCurrent = false;
        gMenu.mPreviewed = eCheat::None;
        gMenu.mEditingCheat = false;
        DebugPrintf("Race cheats left with every cheat off\n");
        MenuScreen::Leave(data);
    }
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override
    {
        const int32_t result = MenuScreen::HandleInput(data, buttons);
        const MenuItems items = Description(data).mItems;
        if (result >= 0 && result < int32_t(items.size()))
        {
            gMenu.mEditingCheat = result == kCheatRow;
            gMenu.mHighlighted = gMenu.mCheat;
            OpenMenuItemEditor(items[size_t(result)], &NoScreenCallback, 0);
            return ScreenResult::kNothing;
        }
        if (result == ScreenResult::kBack)
        {
            WriteWord();
            GoBackScreen(ScreenLayer::kMenu);
        }
        return result;
    }
};

tRegisteredScreen<UnlockableScreen> gRaceCheats{ScreenContext::kFrontEnd};

} // namespace

eCheat CheatOfRaceCheatChoice(int32_t choice)
{
    return choice >= 0 && choice < kRaceCheatChoices ? kChoiceCheats[size_t(choice)] : eCheat::None;
}

int32_t RaceCheatChoiceOf(eCheat cheat)
{
    for (int32_t choice = 0; choice < kRaceCheatChoices; ++choice)
        if (kChoiceCheats[size_t(choice)] == cheat)
            return choice;
    return 0;
}

void ShowRaceCheatScreen(uint16_t* word)
{
    gMenu.mWord = word;
    gMenu.mCheatValue.mChanged = &CheatHighlighted;
    ReadWord();
    gMenu.mItems = {MenuItem::FromValue(&gMenu.mCheatValue, 0, kCheatRow), MenuItem::FromValue(&gMenu.mTurboValue),
                    MenuItem::FromValue(&gMenu.mBellValue)};
    sMenuDescription menu;
    menu.Init(MenuText(TextId::kRaceCheatsTitle), MenuItems(gMenu.mItems), 0, 0x70, nullptr);
    ShowScreen(gRaceCheats.Get(), &NoScreenCallback, menu, -1, ScreenLayer::kOwn, true, false);
    DebugPrintf("Race cheats shown with the word 0x%04x\n", word ? unsigned(*word) : 0u);
}
