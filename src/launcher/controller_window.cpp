#include "launcher/controller_window.h"

#include "core/controls/action_map.h"
#include "launcher/launcher_config.h"
#include "launcher/launcher_state.h"
#include "launcher/launcher_texts.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

using Dialogs::cDialog;
using Platform::eControlKind;
using Platform::eDeviceKind;
namespace T = LauncherTextId;

namespace
{

constexpr int kMaxDevices = 16;
constexpr int kAssignSeconds = 5;
constexpr int kHalfAxis = 64; ///< Of 127
constexpr int kBook = 1900;

// Control numbers on player p's page.
int PageId(int p)
{
    return 2000 + p * 100;
}
int DeviceCheck(int p, int d)
{
    return PageId(p) + 1 + d;
}
int Rows(int p)
{
    return PageId(p) + 50;
}
int AssignButton(int p)
{
    return PageId(p) + 60;
}
int ClearButton(int p)
{
    return PageId(p) + 61;
}
int DefaultsButton(int p)
{
    return PageId(p) + 62;
}
constexpr int kPrompt = 1950;

// The text of each action of the table, by its place.
constexpr int32_t kActionTexts[kActionCount] = {
    T::kActionAccelerate,    T::kActionBrake,           T::kActionAccelBrake,      T::kActionSteering,
    T::kActionRiderLean,     T::kActionFrontBrake,      T::kActionRearBrake,       T::kActionAccelerate,
    T::kActionAccelerate,    T::kActionBrake,           T::kActionBrake,           T::kActionSteerLeft,
    T::kActionSteerLeft,     T::kActionSteerRight,      T::kActionSteerRight,      T::kActionLeanForwards,
    T::kActionLeanBackwards, T::kActionShiftUp,         T::kActionShiftUp,         T::kActionShiftDown,
    T::kActionShiftDown,     T::kActionFrontBrake,      T::kActionRearBrake,       T::kActionChangeView,
    T::kActionChangeView,    T::kActionGlanceBackwards, T::kActionGlanceBackwards, T::kActionSteering,
    T::kActionRiderLean,
};

class cControllerWindow
{
public:
    cControllerWindow(cDialog& owner, cActionMap& map, sAssignments& assignments)
        : mDialog(Text(T::kConfigureControllers), &owner), mMap(map), mAssignments(assignments)
    {
        mDeviceCount = Platform::ListDevices(mDevices, kMaxDevices);
        for (int d = 0; d < mDeviceCount; ++d)
        {
            mReaders[d] = std::make_unique<Platform::cDeviceReader>();
            mReaders[d]->Open(mDevices[d].mId);
        }
        mDialog.AddBook(kBook, {0, 0, 3});
        for (int p = 0; p < kBindingPlayers; ++p)
            BuildPage(p);
        mDialog.AddLabel(kPrompt, "", {0, 1, 3});
        mDialog.AddButton(Dialogs::kOk, Text(T::kOk), {1, 2});
        mDialog.AddButton(Dialogs::kCancel, Text(T::kCancel), {2, 2});
        mDialog.OnChange([this](int id) { Changed(id); });
        mDialog.OnKey([this](Platform::eKey key) { return KeyPressed(key); });
        mDialog.AddTimer(20, [this] { Tick(); });
        for (int p = 0; p < kBindingPlayers; ++p)
            ShowBindings(p);
    }

    int Run() { return mDialog.Run(); }

private:
    std::string DeviceName(int d) const
    {
        std::string name = mDevices[d].mName;
        // The ordinal among devices of one model sits in bytes 6 and 7 of the id.
        const uint32_t ordinal = mDevices[d].mId.mPortion[1] >> 16;
        if (mDevices[d].mKind == eDeviceKind::Controller && ordinal > 0)
            name += " #" + std::to_string(ordinal + 1);
        return name;
    }

    bool IsAssigned(int p, int d) const
    {
        const auto& list = mAssignments.mDevices[p];
        return std::find(list.begin(), list.end(), mDevices[d].mId) != list.end();
    }

    void BuildPage(int p)
    {
        const int page = PageId(p);
        mDialog.AddBookPage(kBook, page, (std::string(Text(T::kPlayerWord)) + " " + std::to_string(p + 1)).c_str());
        mDialog.AddLabel(0, Text(T::kDevices), {0, 0, 1, 1, page});
        for (int d = 0; d < mDeviceCount; ++d)
        {
            mDialog.AddCheck(DeviceCheck(p, d), DeviceName(d).c_str(), {0, 1 + d, 1, 1, page});
            mDialog.SetChecked(DeviceCheck(p, d), IsAssigned(p, d));
        }
        mDialog.AddLabel(0, Text(T::kControls), {1, 0, 3, 1, page});
        mDialog.AddRows(Rows(p), {1, 1, 3, kMaxDevices, page});
        mDialog.AddButton(AssignButton(p), Text(T::kAssign), {1, 1 + kMaxDevices, 1, 1, page});
        mDialog.AddButton(ClearButton(p), Text(T::kClear), {2, 1 + kMaxDevices, 1, 1, page});
        mDialog.AddButton(DefaultsButton(p), Text(T::kDefaults), {3, 1 + kMaxDevices, 1, 1, page});
    }

    void ShowBindings(int p)
    {
        std::vector<std::string> rows;
        for (int a = 0; a < kActionCount; ++a)
        {
            char binding[64];
            const sBinding& b = mMap.Get(p, a);
            const bool bound = b.mDevice != eDeviceKind::None && FormatBinding(b, binding, sizeof(binding));
            rows.push_back(std::string(Text(kActionTexts[a])) + " (" + kControlActions[a].mName +
                           "): " + (bound ? binding : Text(T::kNotBound)));
        }
        mDialog.SetRows(Rows(p), rows);
    }

    void Changed(int id)
    {
        if (id == Dialogs::kOk || id == Dialogs::kCancel)
        {
            mDialog.End(id);
            return;
        }
        for (int p = 0; p < kBindingPlayers; ++p)
        {
            for (int d = 0; d < mDeviceCount; ++d)
                if (id == DeviceCheck(p, d))
                    ToggleDevice(p, d);
            const int action = mDialog.GetSelection(Rows(p));
            if (id == AssignButton(p) && action >= 0)
                StartAssign(p, action);
            else if (id == ClearButton(p) && action >= 0)
            {
                mMap.Set(p, action, sBinding());
                ShowBindings(p);
            }
            else if (id == DefaultsButton(p))
            {
                for (int a = 0; a < kActionCount; ++a)
                    mMap.Set(p, a, kControlActions[a].mDefault);
                ShowBindings(p);
            }
        }
    }

    void ToggleDevice(int p, int d)
    {
        auto& list = mAssignments.mDevices[p];
        const Platform::sDeviceId id = mDevices[d].mId;
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
        if (!mDialog.IsChecked(DeviceCheck(p, d)))
            return;
        if (int(list.size()) >= kMaxPlayerDevices)
        {
            mDialog.SetChecked(DeviceCheck(p, d), false);
            return;
        }
        list.push_back(id);
        // A device belongs to one player.
        for (int other = 0; other < kBindingPlayers; ++other)
            if (other != p)
            {
                auto& theirs = mAssignments.mDevices[other];
                theirs.erase(std::remove(theirs.begin(), theirs.end(), id), theirs.end());
                mDialog.SetChecked(DeviceCheck(other, d), false);
            }
    }

    void StartAssign(int p, int action)
    {
        mAssignPlayer = p;
        mAssignAction = action;
        mAssignEnd = std::chrono::steady_clock::now() + std::chrono::seconds(kAssignSeconds);
        mDialog.SetCaption(kPrompt, TextWith(T::kPressControl, Text(kActionTexts[action])).c_str());
    }

    void StopAssign()
    {
        mAssignPlayer = -1;
        mDialog.SetCaption(kPrompt, "");
    }

    bool PlayerHas(int p, eDeviceKind kind, const Platform::sDeviceId* id) const
    {
        for (const Platform::sDeviceId& assigned : mAssignments.mDevices[p])
            if (id ? assigned == *id : assigned == Platform::kKeyboardDeviceId && kind == eDeviceKind::Keyboard)
                return true;
        return false;
    }

    void Bind(const sBinding& binding)
    {
        mMap.Set(mAssignPlayer, mAssignAction, binding);
        const int p = mAssignPlayer;
        StopAssign();
        ShowBindings(p);
    }

    bool KeyPressed(Platform::eKey key)
    {
        if (mAssignPlayer < 0)
            return false;
        if (!IsButtonEffect(kControlActions[mAssignAction].mEffect) ||
            !PlayerHas(mAssignPlayer, eDeviceKind::Keyboard, nullptr))
            return true;
        Bind({eDeviceKind::Keyboard, {eControlKind::Key, uint8_t(key)}});
        return true;
    }

    void Tick()
    {
        Platform::sEvent event;
        while (Platform::PollEvent(event))
        {
        }
        for (int d = 0; d < mDeviceCount; ++d)
        {
            Platform::sDeviceEvent events[Platform::kDeviceEventCapacity];
            bool overflowed = false;
            const int count = mReaders[d]->ReadEvents(events, Platform::kDeviceEventCapacity, overflowed);
            if (mAssignPlayer < 0 || mDevices[d].mKind != eDeviceKind::Controller ||
                !PlayerHas(mAssignPlayer, eDeviceKind::Controller, &mDevices[d].mId))
                continue;
            const bool wantsButton = IsButtonEffect(kControlActions[mAssignAction].mEffect);
            for (int i = 0; i < count && mAssignPlayer >= 0; ++i)
            {
                const Platform::sDeviceEvent& e = events[i];
                const bool press =
                    (e.mControl.mKind == eControlKind::Button || e.mControl.mKind == eControlKind::Hat) &&
                    e.mValue != 0;
                const bool axis = e.mControl.mKind == eControlKind::Axis && std::abs(e.mValue) >= kHalfAxis;
                if ((wantsButton && press) || (!wantsButton && axis))
                    Bind({eDeviceKind::Controller, e.mControl});
            }
        }
        if (mAssignPlayer >= 0 && std::chrono::steady_clock::now() > mAssignEnd)
            StopAssign();
    }

    cDialog mDialog;
    cActionMap& mMap;
    sAssignments& mAssignments;
    Platform::sDeviceInfo mDevices[kMaxDevices];
    std::unique_ptr<Platform::cDeviceReader> mReaders[kMaxDevices];
    int mDeviceCount = 0;
    int mAssignPlayer = -1;
    int mAssignAction = 0;
    std::chrono::steady_clock::time_point mAssignEnd;
};

} // namespace

void ConfigureControllers(cDialog& owner)
{
    owner.SetWaitCursor(true);
    // Let the system layer see the devices attached since it started.
    Platform::sEvent event;
    while (Platform::PollEvent(event))
    {
    }
    sAssignments assignments = ReadControllerAssignments(gConfig);
    cActionMap map;
    int badLines = 0;
    const std::string bindings = HomeFile("controls.cfg");
    map.Load(bindings.c_str(), &badLines);
    if (badLines > 0)
        std::fprintf(stderr, "%s: %d line%s that do not parse keep their defaults\n", bindings.c_str(), badLines,
                     badLines == 1 ? "" : "s");

    Platform::sDeviceInfo devices[kMaxDevices];
    const int count = Platform::ListDevices(devices, kMaxDevices);
    bool pad = false;
    for (int d = 0; d < count; ++d)
    {
        pad = pad || devices[d].mIsPad;
        const std::string key = EncounteredKey(devices[d].mId);
        if (!gConfig.GetBool(key.c_str(), false))
            gConfig.SetBool(key.c_str(), true);
    }
    // Devices no longer attached drop out of the assignments.
    for (auto& list : assignments.mDevices)
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Platform::sDeviceId& id) {
                                      return std::none_of(devices, devices + count,
                                                          [&](const Platform::sDeviceInfo& d) { return d.mId == id; });
                                  }),
                   list.end());
    owner.SetWaitCursor(false);
    if (pad)
        Dialogs::ShowMessage(&owner, "", Text(T::kStandardPads));

    cControllerWindow window(owner, map, assignments);
    if (window.Run() != Dialogs::kOk)
        return;
    if (UsesReservedKeys(map, assignments))
        Dialogs::ShowMessage(&owner, "Korvan", Text(T::kReservedKeys));
    WriteControllerAssignments(assignments, gConfig);
    if (!map.Save(bindings.c_str()))
        Dialogs::ShowMessage(&owner, "Korvan", ("The controls could not be written to " + bindings).c_str());
}
