#include "screens/custom/setup_menu.h"

#include "frontend/menu/menu_style.h"
#include "screens/framework/button_bar.h"
#include "screens/framework/popup_box.h"
#include "screens/framework/screen_stack.h"
#include "screens/framework/value_editors.h"

#include "gen/text_ids.h"

#include <cmath>

void DrawSetupMenu(const Screen* screen, sMenuDescription& menu, float position, bool focused)
{
    DrawScreenTitle(screen, menu.mTitle, position);
    if (focused)
    {
        ButtonBar::Begin(0.0f);
        ButtonBar::Add(MenuText(TextId::kMoveLegend), 'u', 1.0f);
        ButtonBar::Add(MenuText(TextId::kBack), 'B', 1.0f);
        ButtonBar::Add(MenuText(TextId::kSelectLegend), 'A', 1.0f);
        ButtonBar::Draw();
    }
    const PopupMenuSpec spec(menu.mItems, menu.mSelection, menu.mScroll, PopupMenuKind::kVertical);
    DrawPopupFull(menu.mTitle, nullptr, SmallFontSize(), spec, 1.0f - std::fabs(position), position,
                  PopupFlags::kNoLegend);
}

void RunChoicesDown()
{
    // The editor sits on the popup layer while the front end loads its screens, else on the menu layer.
    for (int32_t layer : {ScreenLayer::kPopup, ScreenLayer::kMenu})
        if (auto* editor = dynamic_cast<ValueEnumScreen*>(GetLayerScreen(layer)))
        {
            editor->mHorizontal = false;
            return;
        }
}
