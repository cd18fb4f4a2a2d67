#include "screens/framework/screen_stack.h"

#include "core/debug_output.h"
#include "frontend/menu/menu_sounds.h"
#include "frontend/text/text_style.h"
#include "game/flow/game_state.h"
#include "screens/framework/popup_box.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace
{

struct sEntry
{
    Screen* mScreen = nullptr;
    ScreenCallback mCallback = nullptr;
    std::unique_ptr<sScreenData> mData;
    int32_t mPlayer = -1;
    float mPosition = -1.0f; ///< -1..0 entering, 0 shown, 0..1 leaving

    sEntry Copy() const
    {
        sEntry copy;
        copy.mScreen = mScreen;
        copy.mCallback = mCallback;
        copy.mData = mData ? mData->Clone() : nullptr;
        copy.mPlayer = mPlayer;
        copy.mPosition = mPosition;
        return copy;
    }
};

struct sLayer
{
    std::unique_ptr<sEntry> mCurrent;
    std::unique_ptr<sEntry> mLeaving;
    std::vector<sEntry> mHistory; ///< Newest first; an entry without a screen is empty
};

struct sStack
{
    sStack()
    {
        for (sLayer& layer : mLayers)
            layer.mHistory.resize(size_t(kScreenHistoryDepth));
    }

    sLayer mLayers[ScreenLayer::kCount];
    int32_t mHistoryDepth = kScreenHistoryDepth;
    // Entries that left the layers. Their blocks stay alive until the next frame's update, so a callback
    // (or a screen operation) that closes its own entry still works on valid data.
    std::vector<std::unique_ptr<sEntry>> mRetired;
    int32_t mActingPlayer = -1;
    bool mSoundPending = false;
    uint32_t mLastButtons = 0;
    int32_t mItemCountChange = 0;
    bool mFocusedDrawing = false;
    MenuInputSource mInput = nullptr;
    int32_t mPlayerCount = 0;
};

sStack gStack;

/// Frames drawn while one screen has the focus; its line, printed when the focus moves on, gives the menus'
/// frame rate.
struct sMenuFrameMeter
{
    const Screen* mScreen = nullptr;
    int32_t mFrames = 0;
    double mSeconds = 0.0;
    double mLongest = 0.0;
    std::chrono::steady_clock::time_point mLast;
};
sMenuFrameMeter gMeter;

void CountMenuFrame(const Screen* focused)
{
    const auto now = std::chrono::steady_clock::now();
    if (focused != gMeter.mScreen)
    {
        if (gMeter.mFrames > 1)
            DebugPrintf("Menu frames: %d frames in %.2f s, %.1f a second, longest frame %.1f ms\n", gMeter.mFrames,
                        gMeter.mSeconds, double(gMeter.mFrames - 1) / std::max(gMeter.mSeconds, 1e-6),
                        gMeter.mLongest * 1000.0);
        gMeter = {};
        gMeter.mScreen = focused;
    }
    else if (gMeter.mFrames > 0)
    {
        const double seconds = std::chrono::duration<double>(now - gMeter.mLast).count();
        gMeter.mSeconds += seconds;
        gMeter.mLongest = std::max(gMeter.mLongest, seconds);
    }
    gMeter.mLast = now;
    ++gMeter.mFrames;
}

bool ValidLayer(int32_t layer)
{
    return layer >= 0 && layer < ScreenLayer::kCount;
}

sEntry EmptyEntry()
{
    return sEntry{};
}

void Retire(std::unique_ptr<sEntry>& entry)
{
    if (entry)
        gStack.mRetired.push_back(std::move(entry));
}

// The leaving entry has finished: Hidden, and the entry goes.
void HideLeaving(sLayer& layer)
{
    if (!layer.mLeaving)
        return;
    // Hidden may show screens on this layer; the entry leaves the layer first.
    std::unique_ptr<sEntry> leaving = std::move(layer.mLeaving);
    leaving->mScreen->Hidden(*leaving->mData);
    Retire(leaving);
}

int32_t CountItems(const sEntry* entry)
{
    return entry && entry->mData ? int32_t(entry->mData->ItemList().size()) : 0;
}

bool ReadPort(int32_t player, sMenuInput& input)
{
    input = {};
    return gStack.mInput && gStack.mInput(player, input);
}

// The first category of buttons that the words hold, in the order accept/back come before directions.
uint32_t MenuButtonsOf(const sMenuInput& input)
{
    const uint32_t pressed = input.mPressed;
    if (pressed & MenuButton::kStart)
        return MenuButton::kStart | MenuButton::kAccept;
    static constexpr uint32_t kPressedGroups[] = {MenuButton::kAccept, MenuButton::kBack, MenuButton::kExtraGroup,
                                                  MenuButton::kView, MenuButton::kDelete};
    for (uint32_t group : kPressedGroups)
        if (pressed & group)
            return pressed & group;
    static constexpr uint32_t kRepeatGroups[] = {MenuButton::kUp, MenuButton::kDown, MenuButton::kLeft,
                                                 MenuButton::kRight};
    for (uint32_t group : kRepeatGroups)
        if (input.mRepeat & group)
            return group;
    return 0;
}

} // namespace

void InitScreenStack(int32_t historyDepth)
{
    ClearScreenStack();
    gStack.mHistoryDepth = historyDepth > 0 ? historyDepth : 1;
    for (sLayer& layer : gStack.mLayers)
    {
        layer.mHistory.clear();
        layer.mHistory.resize(size_t(gStack.mHistoryDepth));
    }
    gStack.mActingPlayer = -1;
}

void ClearScreenStack()
{
    for (sLayer& layer : gStack.mLayers)
    {
        layer.mCurrent.reset();
        layer.mLeaving.reset();
        for (sEntry& slot : layer.mHistory)
            slot = EmptyEntry();
    }
    gStack.mRetired.clear();
    gStack.mSoundPending = false;
    gStack.mLastButtons = 0;
    gStack.mItemCountChange = 0;
    gStack.mFocusedDrawing = false;
}

void NoScreenCallback(sScreenData&, int32_t) {}

namespace
{
// A screen has come fully in and takes its input from here on; the debug line lets a test that drives the
// program wait for that instead of guessing.
void MarkShown(sEntry& entry, int32_t layerIndex)
{
    entry.mPosition = 0.0f;
    DebugPrintf("Screen shown on layer %d\n", layerIndex);
    entry.mScreen->Shown(*entry.mData);
}
} // namespace

void ShowScreen(Screen* screen, ScreenCallback callback, const sScreenData& data, int32_t player, int32_t layerIndex,
                bool record, bool immediate)
{
    if (!screen)
        return;
    if (gStack.mSoundPending)
    {
        if (gStack.mLastButtons & MenuButton::kAccept)
            PlayMenuSound(eMenuSound::Accept);
        else if (gStack.mLastButtons & MenuButton::kBack)
            PlayMenuSound(eMenuSound::Back);
        gStack.mSoundPending = false;
    }
    if (!callback)
        callback = &NoScreenCallback;
    if (player < 0)
        player = gStack.mActingPlayer;

    // Text shows the button icons of the controller that drives the screen: for any player, the first port
    // whose presses reach the menus.
    sMenuInput probe;
    bool probed = player >= 0 && ReadPort(player, probe);
    for (int32_t port = 0; player < 0 && !probed && port < gStack.mPlayerCount; ++port)
        probed = ReadPort(port, probe);
    if (probed)
        SetUsePadIcons(probe.mUsesPad);

    if (layerIndex == ScreenLayer::kOwn)
        layerIndex = screen->DefaultLayer();
    if (!ValidLayer(layerIndex))
        return;
    sLayer& layer = gStack.mLayers[layerIndex];
    if (record)
        PushLayerHistory(layerIndex);
    if (layer.mCurrent && !layer.mCurrent->mScreen->AllowTransitionTo(screen))
        immediate = true;
    if (layer.mLeaving && !layer.mLeaving->mScreen->AllowTransitionTo(screen))
        immediate = true;

    std::unique_ptr<sScreenData> copy = screen->AdoptData(data);
    gStack.mItemCountChange = int32_t(copy->ItemList().size()) - CountItems(layer.mCurrent.get());

    if (immediate)
        HideLeaving(layer);
    if (layer.mCurrent)
        CloseScreenLayer(layerIndex, immediate);
    if (layerIndex == ScreenLayer::kOverPopup && gStack.mLayers[ScreenLayer::kPopup].mCurrent)
    {
        CloseScreenLayer(5, false);
        CloseScreenLayer(ScreenLayer::kPopup, false);
    }

    auto entry = std::make_unique<sEntry>();
    entry->mScreen = screen;
    entry->mCallback = callback;
    entry->mData = std::move(copy);
    entry->mPlayer = player;
    entry->mPosition = -1.0f;
    // Enter may itself change this layer; the entry is the layer's current one before it runs.
    sEntry* shown = entry.get();
    Retire(layer.mCurrent);
    layer.mCurrent = std::move(entry);
    screen->Enter(*shown->mData);
    if (layer.mCurrent.get() == shown && (screen->EntryFrames() <= 0 || immediate))
        MarkShown(*shown, layerIndex);
}

void ShowScreen(Screen* screen, ScreenCallback callback, int32_t player, int32_t layer, bool record, bool immediate)
{
    ShowScreen(screen, callback, sScreenData{}, player, layer, record, immediate);
}

void CloseScreenLayer(int32_t layerIndex, bool immediate)
{
    if (!ValidLayer(layerIndex))
        return;
    sLayer& layer = gStack.mLayers[layerIndex];
    if (!layer.mCurrent)
        return;
    HideLeaving(layer);
    if (!layer.mCurrent)
        return;
    sEntry& current = *layer.mCurrent;
    if (current.mPosition < 0.0f)
    {
        MarkShown(current, layerIndex);
        if (layer.mCurrent.get() != &current)
            return;
    }
    layer.mLeaving = std::move(layer.mCurrent);
    sEntry* leaving = layer.mLeaving.get();
    leaving->mPosition = 0.0f;
    leaving->mScreen->Leave(*leaving->mData);
    if (layer.mLeaving.get() == leaving && (leaving->mScreen->ExitFrames() <= 0 || immediate))
        HideLeaving(layer);
}

void CloseScreen(const Screen* screen)
{
    if (!screen)
        return;
    for (int32_t layer = ScreenLayer::kCount - 1; layer >= 0; --layer)
    {
        const sEntry* current = gStack.mLayers[layer].mCurrent.get();
        if (current && current->mScreen == screen)
        {
            CloseScreenLayer(layer, false);
            return;
        }
    }
}

void PushLayerHistory(int32_t layerIndex)
{
    if (!ValidLayer(layerIndex))
        return;
    sLayer& layer = gStack.mLayers[layerIndex];
    if (layer.mHistory.empty())
        return;
    if (layer.mCurrent && (layer.mCurrent->mScreen->Flags() & ScreenFlags::kNoHistory))
        return;
    for (size_t i = layer.mHistory.size() - 1; i > 0; --i)
        layer.mHistory[i] = std::move(layer.mHistory[i - 1]);
    layer.mHistory[0] = layer.mCurrent ? layer.mCurrent->Copy() : EmptyEntry();
}

namespace
{

sEntry PopHistoryEntry(int32_t layerIndex)
{
    if (!ValidLayer(layerIndex))
        return EmptyEntry();
    sLayer& layer = gStack.mLayers[layerIndex];
    if (layer.mHistory.empty())
        return EmptyEntry();
    sEntry popped = std::move(layer.mHistory[0]);
    for (size_t i = 0; i + 1 < layer.mHistory.size(); ++i)
        layer.mHistory[i] = std::move(layer.mHistory[i + 1]);
    layer.mHistory.back() = EmptyEntry();
    return popped;
}

} // namespace

Screen* PopLayerHistory(int32_t layer)
{
    return PopHistoryEntry(layer).mScreen;
}

void GoBackScreen(int32_t layer)
{
    sEntry popped = PopHistoryEntry(layer);
    if (popped.mScreen && popped.mData)
    {
        ShowScreen(popped.mScreen, popped.mCallback, *popped.mData, popped.mPlayer, layer, false, false);
        return;
    }
    // Nothing to go back to: the layer empties and its history stays as it was.
    CloseScreenLayer(layer, false);
    PushLayerHistory(layer);
}

Screen* DropLayerHistoryTo(const Screen* screen)
{
    std::vector<sEntry>& history = gStack.mLayers[ScreenLayer::kMenu].mHistory;
    while (!history.empty() && history[0].mScreen && history[0].mScreen != screen)
        PopHistoryEntry(ScreenLayer::kMenu);
    return history.empty() ? nullptr : history[0].mScreen;
}

void UpdateScreens()
{
    // Blocks retired during the last frame have served their callbacks.
    gStack.mRetired.clear();
    const GameStateFn update = GameUpdateFn;
    bool inputOpen = true;
    for (int32_t layerIndex = ScreenLayer::kCount - 1; layerIndex >= 0; --layerIndex)
    {
        sLayer& layer = gStack.mLayers[layerIndex];
        if (!layer.mCurrent)
            continue;
        sEntry* entry = layer.mCurrent.get();
        Screen* screen = entry->mScreen;
        screen->Update(*entry->mData);
        if (layer.mCurrent.get() == entry && entry->mPosition >= 0.0f && inputOpen &&
            layerIndex != ScreenLayer::kDrawOnly)
        {
            const uint32_t buttons = ReadMenuButtons(entry->mPlayer, screen);
            gStack.mSoundPending = (buttons & (MenuButton::kAccept | MenuButton::kBack | MenuButton::kStart)) != 0;
            gStack.mLastButtons = buttons;
            const int32_t result = screen->HandleInput(*entry->mData, buttons);
            if (result == ScreenResult::kCloseReport || result == ScreenResult::kCloseSilent)
                CloseScreenLayer(layerIndex, false);
            if (result != ScreenResult::kNothing && result != ScreenResult::kCloseSilent)
            {
                entry->mCallback(*entry->mData, result);
                if (GameUpdateFn != update)
                {
                    gStack.mSoundPending = false;
                    return;
                }
            }
            gStack.mSoundPending = false;
        }
        if (layerIndex != ScreenLayer::kDrawOnly)
            inputOpen = inputOpen && (screen->Flags() & ScreenFlags::kPassesInput);
    }
    UpdateScreenTransitions();
}

void UpdateScreenTransitions()
{
    for (int32_t layerIndex = ScreenLayer::kCount - 1; layerIndex >= 0; --layerIndex)
    {
        sLayer& layer = gStack.mLayers[layerIndex];
        sEntry* leaving = layer.mLeaving.get();
        sEntry* current = layer.mCurrent.get();
        if (leaving)
        {
            leaving->mScreen->Update(*leaving->mData);
            if (layer.mLeaving.get() == leaving)
            {
                const int32_t frames = leaving->mScreen->ExitFrames();
                leaving->mPosition = frames > 0 ? leaving->mPosition + 1.0f / float(frames) : 1.0f;
                if (leaving->mPosition >= 1.0f)
                {
                    HideLeaving(layer);
                    if (layer.mCurrent)
                        layer.mCurrent->mScreen->PreviousHidden(*layer.mCurrent->mData);
                }
            }
        }
        if (current && layer.mCurrent.get() == current)
        {
            current->mScreen->Update(*current->mData);
            if (layer.mCurrent.get() == current && current->mPosition < 0.0f && !leaving)
            {
                const int32_t frames = current->mScreen->EntryFrames();
                current->mPosition = frames > 0 ? current->mPosition + 1.0f / float(frames) : 0.0f;
                if (current->mPosition >= 0.0f)
                    MarkShown(*current, layerIndex);
            }
        }
    }
}

void DrawScreens()
{
    ResetFramedWindowTitle();
    int32_t focused = -1;
    for (int32_t layer = ScreenLayer::kCount - 1; layer >= 0 && focused < 0; --layer)
        if (layer != ScreenLayer::kDrawOnly && gStack.mLayers[layer].mCurrent)
            focused = layer;
    const bool allFocused =
        focused >= 0 && (gStack.mLayers[focused].mCurrent->mScreen->Flags() & ScreenFlags::kPassesInput) != 0;
    CountMenuFrame(focused >= 0 ? gStack.mLayers[focused].mCurrent->mScreen : nullptr);
    for (int32_t layerIndex = 0; layerIndex < ScreenLayer::kCount; ++layerIndex)
    {
        sLayer& layer = gStack.mLayers[layerIndex];
        if (sEntry* leaving = layer.mLeaving.get())
        {
            ResetButtonIconQueue();
            leaving->mScreen->SetDrawTheme(*leaving->mData, false);
            leaving->mScreen->DrawBegin(*leaving->mData, leaving->mPosition);
            leaving->mScreen->Draw(*leaving->mData, leaving->mPosition, false);
            FlushButtonIcons();
            leaving->mScreen->DrawEnd(*leaving->mData, leaving->mPosition);
        }
        sEntry* current = layer.mCurrent.get();
        if (!current)
            continue;
        if (layer.mLeaving)
        {
            // A change made after this frame's transitions: nothing above is drawn until they have run.
            if (layer.mLeaving->mPosition == 0.0f && current->mPosition == -1.0f)
                return;
            if (layer.mLeaving->mPosition != 0.0f)
                continue;
        }
        const bool isFocused = layerIndex == focused || allFocused;
        gStack.mFocusedDrawing = isFocused;
        ResetButtonIconQueue();
        current->mScreen->SetDrawTheme(*current->mData, isFocused);
        current->mScreen->DrawBegin(*current->mData, current->mPosition);
        current->mScreen->Draw(*current->mData, current->mPosition, isFocused);
        FlushButtonIcons();
        current->mScreen->DrawEnd(*current->mData, current->mPosition);
        gStack.mFocusedDrawing = false;
    }
}

uint32_t ReadMenuButtons(int32_t player, const Screen*)
{
    sMenuInput input;
    if (player >= 0)
        return ReadPort(player, input) ? MenuButtonsOf(input) : 0;
    // Any player: every controller port in order, the first that pressed something.
    for (int32_t port = 0; port < gStack.mPlayerCount; ++port)
        if (ReadPort(port, input))
            if (const uint32_t buttons = MenuButtonsOf(input))
                return buttons;
    return 0;
}

sScreenData* FindScreenEntry(const Screen* screen, int32_t* layerOut, bool includeLeaving)
{
    for (int32_t layerIndex = ScreenLayer::kCount - 1; layerIndex >= 0; --layerIndex)
    {
        sLayer& layer = gStack.mLayers[layerIndex];
        sEntry* found = layer.mCurrent && layer.mCurrent->mScreen == screen ? layer.mCurrent.get() : nullptr;
        if (!found && includeLeaving && layer.mLeaving && layer.mLeaving->mScreen == screen)
            found = layer.mLeaving.get();
        if (found)
        {
            if (layerOut)
                *layerOut = layerIndex;
            return found->mData.get();
        }
    }
    return nullptr;
}

namespace
{

const sEntry* FindCurrent(const Screen* screen)
{
    for (int32_t layerIndex = ScreenLayer::kCount - 1; layerIndex >= 0; --layerIndex)
    {
        const sEntry* current = gStack.mLayers[layerIndex].mCurrent.get();
        if (current && current->mScreen == screen)
            return current;
    }
    return nullptr;
}

} // namespace

bool IsScreenShown(const Screen* screen)
{
    return screen && FindCurrent(screen);
}

int32_t GetShownScreenPlayer(const Screen* screen)
{
    const sEntry* entry = FindCurrent(screen);
    return entry ? entry->mPlayer : gStack.mActingPlayer;
}

ScreenCallback GetShownScreenCallback(const Screen* screen)
{
    const sEntry* entry = FindCurrent(screen);
    return entry ? entry->mCallback : nullptr;
}

Screen* GetLayerScreen(int32_t layer)
{
    if (layer == ScreenLayer::kOwn)
    {
        for (int32_t i = ScreenLayer::kCount - 1; i >= 0; --i)
            if (i != ScreenLayer::kDrawOnly && gStack.mLayers[i].mCurrent)
                return gStack.mLayers[i].mCurrent->mScreen;
        return nullptr;
    }
    if (!ValidLayer(layer) || !gStack.mLayers[layer].mCurrent)
        return nullptr;
    return gStack.mLayers[layer].mCurrent->mScreen;
}

bool FindLayerWithScreenFlags(uint32_t mask, bool includeLeaving)
{
    for (const sLayer& layer : gStack.mLayers)
    {
        if (layer.mCurrent && (layer.mCurrent->mScreen->Flags() & mask) == mask)
            return true;
        if (includeLeaving && layer.mLeaving && (layer.mLeaving->mScreen->Flags() & mask) == mask)
            return true;
    }
    return false;
}

int32_t LayerHistoryCount(int32_t layer)
{
    if (!ValidLayer(layer))
        return 0;
    int32_t count = 0;
    for (const sEntry& slot : gStack.mLayers[layer].mHistory)
        count += slot.mScreen ? 1 : 0;
    return count;
}

float LayerPosition(int32_t layer)
{
    if (!ValidLayer(layer) || !gStack.mLayers[layer].mCurrent)
        return 1.0f;
    return gStack.mLayers[layer].mCurrent->mPosition;
}

int32_t ActingPlayer()
{
    return gStack.mActingPlayer;
}

void SetActingPlayer(int32_t player)
{
    gStack.mActingPlayer = player;
}

int32_t MenuItemCountChange()
{
    return gStack.mItemCountChange;
}

bool FocusedScreenDrawing()
{
    return gStack.mFocusedDrawing;
}

bool MenuSoundPending()
{
    return gStack.mSoundPending;
}

void ClearMenuSoundPending()
{
    gStack.mSoundPending = false;
}

uint32_t LastMenuButtons()
{
    return gStack.mLastButtons;
}

bool ReadMenuInput(int32_t player, sMenuInput& out)
{
    return ReadPort(player, out);
}

void SetMenuInputSource(MenuInputSource source, int32_t playerCount)
{
    gStack.mInput = source;
    gStack.mPlayerCount = playerCount;
}
