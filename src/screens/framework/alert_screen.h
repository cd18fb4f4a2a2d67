#pragma once
// Every message box of the game is the one shared alert screen of the current context, shown with
// ShowAlert: a formatted message with up to three answers, a default answer, optional cancelling with back,
// and a callback that receives the chosen answer. The alert's block owns its texts: the message is
// formatted when the alert is shown, so the caller's texts and arguments may be temporaries.

#include "core/format_arg.h"
#include "screens/framework/screen.h"

#include <cstdint>
#include <memory>
#include <string>

/// The message of an alert: a format text (the group form inserts localised texts) and four arguments.
/// Argument kinds that would write through a pointer are never used.
struct AlertText
{
    static constexpr int32_t kArgumentCount = 4;

    const char* mFormat = nullptr;
    sFormatArg mArguments[kArgumentCount];

    AlertText() = default;
    /// The localised text of id as the format (none for -1), no arguments.
    explicit AlertText(int32_t textId);
    explicit AlertText(const char* format) : mFormat(format) {}
};

namespace AlertFlags
{
constexpr uint32_t kDefaultAnswerMask = 0x3;
constexpr uint32_t kAcceptWithoutAnswers = 0x04; ///< Accept closes a message without answers ("select")
constexpr uint32_t kBackCancels = 0x08;
constexpr uint32_t kTitle = 0x20;                  ///< The title is shown in the popup's header
constexpr uint32_t kAcceptWithoutAnswersOk = 0x80; ///< As 0x04, with the other accept legend
} // namespace AlertFlags

/// Up to three answer texts (ending at the first missing one) and the AlertFlags.
struct AlertAnswers
{
    const char* mAnswers[3] = {};
    uint32_t mFlags = 0;
};

/// Run by alerts that act on their own (the timed messages), with the block's action argument.
using AlertAction = void (*)(int32_t argument);

struct sAlertDescription : tScreenData<sAlertDescription>
{
    static constexpr int32_t kMaxAnswers = 3;

    std::string mMessage; ///< Formatted
    std::string mAnswers[kMaxAnswers];
    int32_t mAnswerCount = 0;
    AlertAction mAction = nullptr;
    int32_t mActionArgument = 0;
    std::string mTitle; ///< With AlertFlags::kTitle
    uint32_t mFlags = 0;
    int32_t mSelected = 0;
    float mScroll = 0.0f;

    sAlertDescription() = default;
    sAlertDescription(const AlertText& message, const AlertAnswers& answers, AlertAction action = nullptr,
                      int32_t actionArgument = 0);

    /// The answers as text items, in items (room for kMaxAnswers); returns how many.
    int32_t AnswerItems(MenuItem* items) const;
    /// The result of cancelling with back: the number of answers, or 1 when there are fewer than 2.
    int32_t CancelResult() const { return mAnswerCount < 2 ? 1 : mAnswerCount; }
};

class AlertScreen : public Screen
{
public:
    AlertScreen();

    std::unique_ptr<sScreenData> AdoptData(const sScreenData& given) const override;
    void Enter(sScreenData& data) override;
    void Update(sScreenData& data) override;
    int32_t HandleInput(sScreenData& data, uint32_t buttons) override;
    void Draw(sScreenData& data, float position, bool focused) override;

    bool AnswersRunHorizontally() const { return mHorizontal; }

protected:
    void Close();

    bool mHorizontal = false;
};

/// The shared alert screen of the current context, null when no context runs.
AlertScreen* SharedAlertScreen();

/// Shows the shared alert: on layer 4 in the front end or while a replay is watched, else on layer 2;
/// recorded in that layer's history, so closing it returns to what was there.
void ShowAlert(const AlertText& message, const AlertAnswers& answers, ScreenCallback callback, int32_t player,
               AlertAction action = nullptr, int32_t actionArgument = 0, bool immediate = false);
/// The message alone, without answers.
void ShowMessage(const AlertText& message, ScreenCallback callback, int32_t player, bool immediate = false);
void ShowMessageNoCallback(const AlertText& message, int32_t player, bool immediate = false);
void ShowAlertWithTitle(const AlertText& message, const char* title, const AlertAnswers& answers,
                        ScreenCallback callback, int32_t player, bool immediate = false);
