#pragma once
// The shell of the editors' menus: a menu whose items are rebuilt from the record they edit on entry and
// every frame, so that their texts and disabled items follow each change at once.
#include "data/profile_slots.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/menu/menu_style.h"
#include "screens/framework/menu_screen.h"

#include <algorithm>

/// The block of an editor's menu: whose profile it edits and for which class.
template <class TSelf>
struct tCustomMenuData : tScreenData<TSelf, sMenuDescription>
{
    int32_t mPort = 0;
    int32_t mGameType = 0; ///< 0 championship class, 1 street class

    /// A block titled by a text, for a port (0 to 3) and a class.
    static TSelf Make(int32_t titleId, int32_t port, int32_t gameType)
    {
        TSelf d;
        d.Init(MenuText(titleId), {}, 0, 0x70, nullptr);
        d.mPort = std::clamp(port, 0, 3);
        d.mGameType = gameType == 1 ? 1 : 0;
        return d;
    }
};

template <class TData>
class tLiveMenuScreen : public MenuScreen
{
public:
    tLiveMenuScreen() : MenuScreen(0x3) {}

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override { return CopyDataAs<TData>(given); }
    void Enter(sScreenData& data) override
    {
        TData& d = static_cast<TData&>(data);
        Prepare(d);
        Build(d);
        MenuScreen::Enter(data);
    }
    void Update(sScreenData& data) override
    {
        Build(static_cast<TData&>(data));
        MenuScreen::Update(data);
    }

protected:
    /// The menu's own input; backing out saves the profile that was edited.
    int32_t MenuInput(TData& data, uint32_t buttons)
    {
        const int32_t result = MenuScreen::HandleInput(data, buttons);
        if (result == ScreenResult::kBack)
            SaveProfile(data.mPort);
        return result;
    }
    /// A value stepped by left and right in place: the step, then its sound.
    static int32_t Stepped(void (*step)(TData&, int32_t), TData& data, uint32_t buttons)
    {
        step(data, (buttons & MenuButton::kLeft) ? -1 : 1);
        PlayMenuSound(eMenuSound::Step);
        return ScreenResult::kNothing;
    }
    /// Puts the record right for editing, once per showing.
    virtual void Prepare(TData&) {}
    /// Fills the items from the record and points the block at them.
    virtual void Build(TData& data) = 0;
};
