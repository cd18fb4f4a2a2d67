#pragma once
// Name entry: a title and a text edited on the on-screen keyboard or typed on the PC keyboard. The caller
// shows the shared screen with a sNameEntryData block; its callback receives 0 with the edited text in the
// block when the player chose done, or ScreenResult::kBack when the player backed out.

#include "screens/framework/screen.h"
#include "screens/framework/text_entry.h"

#include <string>

namespace NameEntryFlags
{
constexpr uint32_t kNoBack = 0x04;       ///< The legend offers no back
constexpr uint32_t kCursorOnDone = 0x08; ///< The keyboard opens on its done key, so accept takes the text
} // namespace NameEntryFlags

struct sNameEntryData : tScreenData<sNameEntryData>
{
    std::string mTitle;
    std::string mText; ///< The initial text; on return the edited one. Cut to whole characters as it enters
    int32_t mMaxChars = cTextEntry::kMaxChars;
    uint32_t mFlags = 0;
    bool mClearOnNext = false; ///< The first character typed replaces the initial text
};

class NameEntryScreen : public Screen
{
public:
    NameEntryScreen();

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override;
    void Enter(sScreenData& data) override;
    void Update(sScreenData& data) override;
    void Hidden(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

    const cTextEntry& Entry() const { return mEntry; }

private:
    cTextEntry mEntry;
};

NameEntryScreen* SharedNameEntryScreen();
/// Shows the shared name entry, recorded, on its own layer, for any player.
void ShowNameEntry(const sNameEntryData& data, ScreenCallback callback);
