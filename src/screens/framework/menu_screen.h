#pragma once
// The screen of nearly every menu: a vertical list of items with a title, a legend of button prompts at the
// bottom, a dark panel behind the list and the standard menu input. Its block is an sMenuDescription, the
// common header that every menu screen's own block derives from.

#include "screens/framework/screen.h"

#include <cstdint>
#include <memory>

class cMenuBackgroundBase;

namespace MenuFlags
{
constexpr uint32_t kPlayerSlotMask = 0x3; ///< With kNamePlayer: the player whose name is the corner text
constexpr uint32_t kNamePlayer = 0x04;
constexpr uint32_t kLegendAccept = 0x10; ///< "A" with the accept text
constexpr uint32_t kLegendBack = 0x20;   ///< "B" with the back text
constexpr uint32_t kLegendMove = 0x40;   ///< The up/down glyph with the move text
constexpr uint32_t kStandardLegends = kLegendAccept | kLegendBack | kLegendMove;
constexpr uint32_t kKvTheme = 0x100;
constexpr uint32_t kExtremeTheme = 0x200;
constexpr uint32_t kNoIndent = 0x400; ///< No 0.05 indent of the item list
constexpr uint32_t kPopupMenu = 0x800;
} // namespace MenuFlags

using MenuFrameFn = void (*)();

/// The block of a menu screen. Texts are not owned: they are localised texts or live as long as the screen.
struct sMenuDescription : tScreenData<sMenuDescription>
{
    const char* mTitle = nullptr;       ///< Drawn by DrawScreenTitle; none or empty draws no title
    MenuItems mItems;                   ///< Not owned; usually a member of the screen
    const char* mExtraLegend = nullptr; ///< Shown with the "Y" glyph; when set, the extra action gives -100
    const char* mCornerText = nullptr;  ///< At the right of the title bar (front end only)
    int32_t mSelection = 0;
    uint32_t mFlags = 0;             ///< MenuFlags
    MenuFrameFn mPerFrame = nullptr; ///< Called by Update
    float mScroll = 0.0f;            ///< The highlight position that follows the selection
    float mTextSize = 18.0f;         ///< For DrawCentredItems; 0 means 18
    /// Rows a scrolling list shows around its selection; the window is centred on it, so an even count
    /// shows one row fewer.
    int32_t mScrollingRows = 7;

    /// title, items, the selection (also the scroll position), flags with the three standard legends added,
    /// the per-frame call; everything else as built.
    void Init(const char* title, MenuItems items, int32_t selection, uint32_t flags, MenuFrameFn perFrame);

    MenuItems ItemList() const override { return mItems; }
};

class MenuScreen : public BaseScreen
{
public:
    explicit MenuScreen(uint32_t flags);
    ~MenuScreen() override;

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;
    void SetDrawTheme(sScreenData& data, bool focused) override;
    // Menus leave the 2D batch open.
    void DrawBegin(sScreenData& data, float position) override;
    void DrawEnd(sScreenData& data, float position) override;

    virtual void DrawLegend(sMenuDescription& data);
    virtual void DrawTitle(sMenuDescription& data, float position);
    virtual void DrawItems(sMenuDescription& data, float position, bool focused);
    virtual void DrawCentredItems(sMenuDescription& data, float position);

    /// The block of a menu screen's entry (AdoptData makes every block one).
    static sMenuDescription& Description(sScreenData& data) { return static_cast<sMenuDescription&>(data); }

protected:
    std::unique_ptr<cMenuBackgroundBase> mPanel;
};

/// A title bar: during a race one line in the large size; in the front end the first word in the caption
/// colour and the rest in the theme colour. Nothing for a missing or empty title.
void DrawScreenTitle(const Screen* screen, const char* title, float position);
void DrawTitleCornerText(const Screen* screen, const char* text, float position);
/// A line under the front end's title, in a smaller face, sliding and fading with it (whose screen it is
/// when several players share the menus). Nothing for a missing or empty text, or during a race.
void DrawScreenTitleNote(const char* text, float position);
