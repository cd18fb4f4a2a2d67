#pragma once
// The editors that option rows open: ValueEnumScreen picks one of a value's named choices, ValueIntScreen
// steps a number within its range. Each is one shared screen per context; edits reach the setting at once,
// so the option can be previewed, and backing out of the number editor restores the number.

#include "frontend/menu/menu_value.h"
#include "screens/framework/menu_screen.h"

struct sEnumEditorData : tScreenData<sEnumEditorData, sMenuDescription>
{
    EnumValue* mValue = nullptr;
    const char* mPrompt = nullptr; ///< Not owned
};

struct sIntEditorData : tScreenData<sIntEditorData, sMenuDescription>
{
    IntValue* mValue = nullptr;
    const char* mPrompt = nullptr; ///< Not owned
    int32_t mNumber = 0;           ///< The edited number
    int32_t mNumberOnEntry = 0;
};

namespace EnumEditorFlags
{
constexpr uint32_t kBackDisabled = 0x01;
} // namespace EnumEditorFlags

class ValueEnumScreen : public MenuScreen
{
public:
    ValueEnumScreen();

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override;
    void Enter(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;
    bool AllowTransitionTo(const Screen* next) const override { return next != this; }

    /// Set by Enter; a caller may overwrite it right after the editor opened.
    bool mHorizontal = false;
};

class ValueIntScreen : public MenuScreen
{
public:
    ValueIntScreen();

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override;
    void Enter(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;
};

/// Shows the editors for a value (recorded, on the editor's own layer, any player). Choice editor types 0,
/// 1, 2 and 4 give the list's look; any other type opens nothing.
void OpenEnumValueEditor(EnumValue& value, ScreenCallback callback, int32_t type);
void OpenIntValueEditor(IntValue& value, ScreenCallback callback);
/// The choice editor while it is shown (on whichever layer it opened), else null.
ValueEnumScreen* ShownEnumEditor();
