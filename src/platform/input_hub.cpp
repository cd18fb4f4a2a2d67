#include "platform/input_hub.h"

#include "platform/pads.h"

#include <algorithm>
#include <cstring>

namespace Platform
{

const sDeviceId kKeyboardDeviceId{{0x6F1D2B61u, 0x11CFD5A0u, 0x4544C7BFu, 0x00005453u}};
const sDeviceId kMouseDeviceId{{0x6F1D2B60u, 0x11CFD5A0u, 0x4544C7BFu, 0x00005453u}};

namespace
{

constexpr int kMaxControllers = 16;
constexpr int kMaxReaders = 32;
constexpr int kNoController = -1;

struct sController
{
    bool mAttached = false;
    SDL_JoystickID mInstance = -1;
    SDL_Joystick* mJoystick = nullptr;
    SDL_GameController* mPad = nullptr;
    sDeviceId mId;
    char mName[64] = {};
    uint8_t mHats[kMaxControllerHats] = {};
};

struct sReader
{
    bool mUsed = false;
    sDeviceId mId;
    eDeviceKind mKind = eDeviceKind::None;
    sDeviceEvent mQueue[kDeviceEventCapacity];
    int mHead = 0;
    int mCount = 0;
    bool mOverflow = false;
    uint8_t mTappedKeys[kKeyStateSize] = {};
    uint8_t mTappedButtons[kMaxControllerButtons] = {};
    uint8_t mTappedHats[kMaxControllerHats] = {};
    int32_t mMotion[2] = {};
};

struct sPadSlot
{
    bool mEverUsed = false;
    sDeviceId mId;
    int mController = kNoController;
    uint32_t mPacket = 0;
    uint16_t mTapped = 0;
};

struct sHub
{
    sController mControllers[kMaxControllers];
    sReader mReaders[kMaxReaders];
    sPadSlot mPads[kPadSlots];
    uint8_t mKeyDown[kKeyStateSize] = {};
    uint8_t mMouseDown[kMaxMouseButtons] = {};
};

sHub* gHub = nullptr;

eDeviceKind KindOfId(const sDeviceId& id)
{
    if (id == kKeyboardDeviceId)
        return eDeviceKind::Keyboard;
    if (id == kMouseDeviceId)
        return eDeviceKind::Mouse;
    return eDeviceKind::Controller;
}

sDeviceId ModelId(const SDL_JoystickGUID& guid)
{
    sDeviceId id;
    for (int i = 0; i < 4; ++i)
        id.mPortion[i] = uint32_t(guid.data[i * 4]) | uint32_t(guid.data[i * 4 + 1]) << 8 |
                         uint32_t(guid.data[i * 4 + 2]) << 16 | uint32_t(guid.data[i * 4 + 3]) << 24;
    id.mPortion[1] &= 0xFFFFu;
    return id;
}

sDeviceId WithOrdinal(sDeviceId id, uint32_t ordinal)
{
    id.mPortion[1] = (id.mPortion[1] & 0xFFFFu) | (ordinal << 16);
    return id;
}

int FindController(SDL_JoystickID instance)
{
    for (int i = 0; i < kMaxControllers; ++i)
        if (gHub->mControllers[i].mAttached && gHub->mControllers[i].mInstance == instance)
            return i;
    return kNoController;
}

int FindControllerById(const sDeviceId& id)
{
    for (int i = 0; i < kMaxControllers; ++i)
        if (gHub->mControllers[i].mAttached && gHub->mControllers[i].mId == id)
            return i;
    return kNoController;
}

void Push(sReader& reader, sControl control, int32_t value)
{
    // Absolute axes report positions, so a newer position replaces one still waiting; this keeps a moving
    // stick from filling the buffer.
    if (control.mKind == eControlKind::Axis && reader.mKind == eDeviceKind::Controller && reader.mCount > 0)
    {
        sDeviceEvent& last = reader.mQueue[(reader.mHead + reader.mCount - 1) % kDeviceEventCapacity];
        if (last.mControl == control)
        {
            last.mValue = value;
            return;
        }
    }
    if (reader.mCount == kDeviceEventCapacity)
    {
        reader.mOverflow = true;
        return;
    }
    sDeviceEvent& slot = reader.mQueue[(reader.mHead + reader.mCount) % kDeviceEventCapacity];
    slot.mControl = control;
    slot.mValue = value;
    ++reader.mCount;
}

template <typename F>
void ForReaders(eDeviceKind kind, const sDeviceId* id, F&& f)
{
    for (sReader& reader : gHub->mReaders)
        if (reader.mUsed && reader.mKind == kind && (!id || reader.mId == *id))
            f(reader);
}

void AssignPadSlot(int controller)
{
    const sDeviceId& id = gHub->mControllers[controller].mId;
    int chosen = -1;
    for (int i = 0; i < kPadSlots && chosen < 0; ++i)
        if (gHub->mPads[i].mEverUsed && gHub->mPads[i].mController == kNoController && gHub->mPads[i].mId == id)
            chosen = i;
    for (int i = 0; i < kPadSlots && chosen < 0; ++i)
        if (!gHub->mPads[i].mEverUsed)
            chosen = i;
    for (int i = 0; i < kPadSlots && chosen < 0; ++i)
        if (gHub->mPads[i].mController == kNoController)
            chosen = i;
    if (chosen < 0)
        return;
    sPadSlot& slot = gHub->mPads[chosen];
    slot.mEverUsed = true;
    slot.mId = id;
    slot.mController = controller;
    slot.mTapped = 0;
    ++slot.mPacket;
}

int PadSlotOfController(int controller)
{
    for (int i = 0; i < kPadSlots; ++i)
        if (gHub->mPads[i].mController == controller)
            return i;
    return -1;
}

void Attach(int deviceIndex)
{
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance < 0 || FindController(instance) != kNoController)
        return;
    int free = kNoController;
    for (int i = 0; i < kMaxControllers && free == kNoController; ++i)
        if (!gHub->mControllers[i].mAttached)
            free = i;
    if (free == kNoController)
        return;
    sController& c = gHub->mControllers[free];
    c = sController{};
    c.mJoystick = SDL_JoystickOpen(deviceIndex);
    if (!c.mJoystick)
        return;
    if (SDL_IsGameController(deviceIndex))
        c.mPad = SDL_GameControllerOpen(deviceIndex);
    c.mInstance = instance;
    const sDeviceId model = ModelId(SDL_JoystickGetGUID(c.mJoystick));
    uint32_t ordinal = 0;
    while (FindControllerById(WithOrdinal(model, ordinal)) != kNoController)
        ++ordinal;
    c.mId = WithOrdinal(model, ordinal);
    const char* name = SDL_JoystickName(c.mJoystick);
    std::strncpy(c.mName, name ? name : "", sizeof(c.mName) - 1);
    c.mAttached = true;
    if (c.mPad)
        AssignPadSlot(free);
}

void Detach(SDL_JoystickID instance)
{
    const int index = FindController(instance);
    if (index == kNoController)
        return;
    sController& c = gHub->mControllers[index];
    const int slot = PadSlotOfController(index);
    if (slot >= 0)
    {
        gHub->mPads[slot].mController = kNoController;
        ++gHub->mPads[slot].mPacket;
    }
    if (c.mPad)
        SDL_GameControllerClose(c.mPad);
    else
        SDL_JoystickClose(c.mJoystick);
    c = sController{};
}

void RouteKey(eKey key, bool down)
{
    if (key == eKey::None)
        return;
    gHub->mKeyDown[size_t(key)] = down;
    ForReaders(eDeviceKind::Keyboard, nullptr, [&](sReader& r) {
        Push(r, {eControlKind::Key, uint8_t(key)}, down);
        if (down)
            r.mTappedKeys[size_t(key)] = 1;
    });
}

void RouteMouseButton(int button, bool down)
{
    if (button < 1 || button > kMaxMouseButtons)
        return;
    // The system numbers middle 2 and right 3; ours are left, right, middle.
    const int index = button == SDL_BUTTON_LEFT     ? 0
                      : button == SDL_BUTTON_RIGHT  ? 1
                      : button == SDL_BUTTON_MIDDLE ? 2
                                                    : button - 1;
    gHub->mMouseDown[index] = down;
    ForReaders(eDeviceKind::Mouse, nullptr, [&](sReader& r) {
        Push(r, {eControlKind::Button, uint8_t(index)}, down);
        if (down)
            r.mTappedButtons[index] = 1;
    });
}

int32_t ScaleAxis(int value)
{
    return std::clamp(value * 127 / 32767, -127, 127);
}

void RouteController(const SDL_Event& event)
{
    SDL_JoystickID instance = -1;
    switch (event.type)
    {
    case SDL_JOYAXISMOTION: instance = event.jaxis.which; break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: instance = event.jbutton.which; break;
    case SDL_JOYHATMOTION: instance = event.jhat.which; break;
    case SDL_CONTROLLERAXISMOTION: instance = event.caxis.which; break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: instance = event.cbutton.which; break;
    default: return;
    }
    const int index = FindController(instance);
    if (index == kNoController)
        return;
    sController& c = gHub->mControllers[index];
    switch (event.type)
    {
    case SDL_JOYAXISMOTION:
        if (event.jaxis.axis < kMaxControllerAxes)
            ForReaders(eDeviceKind::Controller, &c.mId, [&](sReader& r) {
                Push(r, {eControlKind::Axis, event.jaxis.axis}, ScaleAxis(event.jaxis.value));
            });
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (event.jbutton.button < kMaxControllerButtons)
        {
            const bool down = event.type == SDL_JOYBUTTONDOWN;
            ForReaders(eDeviceKind::Controller, &c.mId, [&](sReader& r) {
                Push(r, {eControlKind::Button, event.jbutton.button}, down);
                if (down)
                    r.mTappedButtons[event.jbutton.button] = 1;
            });
        }
        break;
    case SDL_JOYHATMOTION:
        if (event.jhat.hat < kMaxControllerHats)
        {
            static constexpr uint8_t kBits[4] = {SDL_HAT_UP, SDL_HAT_RIGHT, SDL_HAT_DOWN, SDL_HAT_LEFT};
            const uint8_t old = c.mHats[event.jhat.hat];
            const uint8_t now = event.jhat.value;
            c.mHats[event.jhat.hat] = now;
            for (int d = 0; d < 4; ++d)
                if ((old ^ now) & kBits[d])
                    ForReaders(eDeviceKind::Controller, &c.mId, [&](sReader& r) {
                        Push(r, {eControlKind::Hat, uint8_t(event.jhat.hat * 4 + d)}, (now & kBits[d]) != 0);
                        if (now & kBits[d])
                            r.mTappedHats[event.jhat.hat] |= kBits[d];
                    });
        }
        break;
    default: {
        const int slot = PadSlotOfController(index);
        if (slot < 0)
            break;
        ++gHub->mPads[slot].mPacket;
        if (event.type == SDL_CONTROLLERBUTTONDOWN)
        {
            static constexpr uint16_t kPadBits[SDL_CONTROLLER_BUTTON_MAX] = {kPadA,
                                                                             kPadB,
                                                                             kPadX,
                                                                             kPadY,
                                                                             kPadBack,
                                                                             0,
                                                                             kPadStart,
                                                                             kPadLeftThumb,
                                                                             kPadRightThumb,
                                                                             kPadLeftShoulder,
                                                                             kPadRightShoulder,
                                                                             kPadUp,
                                                                             kPadDown,
                                                                             kPadLeft,
                                                                             kPadRight};
            if (event.cbutton.button < SDL_CONTROLLER_BUTTON_MAX)
                gHub->mPads[slot].mTapped |= kPadBits[event.cbutton.button];
        }
        break;
    }
    }
}

} // namespace

void Hub::Start()
{
    if (!gHub)
        gHub = new sHub;
}

void Hub::Stop()
{
    if (!gHub)
        return;
    for (const sController& c : gHub->mControllers)
        if (c.mAttached)
            Detach(c.mInstance);
    delete gHub;
    gHub = nullptr;
}

void Hub::Route(const SDL_Event& event, bool& added, bool& removed)
{
    added = false;
    removed = false;
    if (!gHub)
        return;
    switch (event.type)
    {
    case SDL_KEYDOWN:
        if (!event.key.repeat)
            RouteKey(KeyOfScancode(event.key.keysym.scancode), true);
        break;
    case SDL_KEYUP: RouteKey(KeyOfScancode(event.key.keysym.scancode), false); break;
    case SDL_MOUSEBUTTONDOWN: RouteMouseButton(event.button.button, true); break;
    case SDL_MOUSEBUTTONUP: RouteMouseButton(event.button.button, false); break;
    case SDL_MOUSEMOTION:
        ForReaders(eDeviceKind::Mouse, nullptr, [&](sReader& r) {
            if (event.motion.xrel)
                Push(r, {eControlKind::Axis, 0}, event.motion.xrel);
            if (event.motion.yrel)
                Push(r, {eControlKind::Axis, 1}, event.motion.yrel);
            r.mMotion[0] += event.motion.xrel;
            r.mMotion[1] += event.motion.yrel;
        });
        break;
    case SDL_JOYDEVICEADDED:
        Attach(event.jdevice.which);
        added = true;
        break;
    case SDL_JOYDEVICEREMOVED:
        Detach(event.jdevice.which);
        removed = true;
        break;
    default: RouteController(event); break;
    }
}

int ListDevices(sDeviceInfo* out, int max)
{
    int count = 0;
    auto add = [&](const sDeviceId& id, eDeviceKind kind, bool pad, const char* name) {
        if (count >= max)
            return;
        sDeviceInfo& info = out[count++];
        info.mId = id;
        info.mKind = kind;
        info.mIsPad = pad;
        std::strncpy(info.mName, name, sizeof(info.mName) - 1);
        info.mName[sizeof(info.mName) - 1] = 0;
    };
    add(kKeyboardDeviceId, eDeviceKind::Keyboard, false, "Keyboard");
    add(kMouseDeviceId, eDeviceKind::Mouse, false, "Mouse");
    if (gHub)
        for (const sController& c : gHub->mControllers)
            if (c.mAttached)
                add(c.mId, eDeviceKind::Controller, c.mPad != nullptr, c.mName);
    return count;
}

cDeviceReader::~cDeviceReader()
{
    Close();
}

bool cDeviceReader::Open(const sDeviceId& id)
{
    Close();
    if (!gHub)
        return false;
    for (int i = 0; i < kMaxReaders; ++i)
    {
        sReader& r = gHub->mReaders[i];
        if (r.mUsed)
            continue;
        r = sReader{};
        r.mUsed = true;
        r.mId = id;
        r.mKind = KindOfId(id);
        mSlot = i;
        return true;
    }
    return false;
}

void cDeviceReader::Close()
{
    if (mSlot >= 0 && gHub)
        gHub->mReaders[mSlot].mUsed = false;
    mSlot = -1;
}

eDeviceKind cDeviceReader::GetKind() const
{
    return mSlot >= 0 && gHub ? gHub->mReaders[mSlot].mKind : eDeviceKind::None;
}

bool cDeviceReader::IsAttached() const
{
    if (mSlot < 0 || !gHub)
        return false;
    const sReader& r = gHub->mReaders[mSlot];
    return r.mKind != eDeviceKind::Controller || FindControllerById(r.mId) != kNoController;
}

bool cDeviceReader::IsPad() const
{
    if (mSlot < 0 || !gHub)
        return false;
    const int c = FindControllerById(gHub->mReaders[mSlot].mId);
    return c != kNoController && gHub->mControllers[c].mPad;
}

int cDeviceReader::ReadEvents(sDeviceEvent* out, int max, bool& overflowed)
{
    overflowed = false;
    if (mSlot < 0 || !gHub)
        return 0;
    sReader& r = gHub->mReaders[mSlot];
    overflowed = r.mOverflow;
    r.mOverflow = false;
    int count = 0;
    while (r.mCount > 0 && count < max)
    {
        out[count++] = r.mQueue[r.mHead];
        r.mHead = (r.mHead + 1) % kDeviceEventCapacity;
        --r.mCount;
    }
    return count;
}

bool cDeviceReader::ReadState(sDeviceState& state)
{
    state = sDeviceState{};
    if (mSlot < 0 || !gHub)
        return false;
    sReader& r = gHub->mReaders[mSlot];
    switch (r.mKind)
    {
    case eDeviceKind::Keyboard:
        for (int k = 0; k < kKeyStateSize; ++k)
            state.mKeys[k] = (gHub->mKeyDown[k] || r.mTappedKeys[k]) ? 0x80 : 0;
        std::memset(r.mTappedKeys, 0, sizeof(r.mTappedKeys));
        return true;
    case eDeviceKind::Mouse:
        for (int b = 0; b < kMaxMouseButtons; ++b)
            state.mButtons[b] = (gHub->mMouseDown[b] || r.mTappedButtons[b]) ? 0x80 : 0;
        state.mAxes[0] = r.mMotion[0];
        state.mAxes[1] = r.mMotion[1];
        r.mMotion[0] = r.mMotion[1] = 0;
        std::memset(r.mTappedButtons, 0, sizeof(r.mTappedButtons));
        return true;
    case eDeviceKind::Controller: {
        const int index = FindControllerById(r.mId);
        if (index == kNoController)
            return false;
        const sController& c = gHub->mControllers[index];
        const int axes = std::min(SDL_JoystickNumAxes(c.mJoystick), kMaxControllerAxes);
        for (int a = 0; a < axes; ++a)
            state.mAxes[a] = SDL_JoystickGetAxis(c.mJoystick, a);
        const int buttons = std::min(SDL_JoystickNumButtons(c.mJoystick), kMaxControllerButtons);
        for (int b = 0; b < buttons; ++b)
            state.mButtons[b] = (SDL_JoystickGetButton(c.mJoystick, b) || r.mTappedButtons[b]) ? 0x80 : 0;
        for (int h = 0; h < kMaxControllerHats; ++h)
            state.mHats[h] = c.mHats[h] | r.mTappedHats[h];
        std::memset(r.mTappedButtons, 0, sizeof(r.mTappedButtons));
        std::memset(r.mTappedHats, 0, sizeof(r.mTappedHats));
        return true;
    }
    default: return false;
    }
}

bool cDeviceReader::SetRumble(float low, float high)
{
    if (mSlot < 0 || !gHub)
        return false;
    const int index = FindControllerById(gHub->mReaders[mSlot].mId);
    if (index == kNoController)
        return false;
    auto speed = [](float v) { return Uint16(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    // No duration: the motors run until the next request changes them.
    return SDL_JoystickRumble(gHub->mControllers[index].mJoystick, speed(low), speed(high), 0) == 0;
}

// The controller buttons a pad state reports, with their bits.
constexpr struct
{
    SDL_GameControllerButton mButton;
    uint16_t mBit;
} kPadButtons[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, kPadUp},
                   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDown},
                   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadLeft},
                   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadRight},
                   {SDL_CONTROLLER_BUTTON_START, kPadStart},
                   {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
                   {SDL_CONTROLLER_BUTTON_LEFTSTICK, kPadLeftThumb},
                   {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kPadRightThumb},
                   {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadLeftShoulder},
                   {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadRightShoulder},
                   {SDL_CONTROLLER_BUTTON_A, kPadA},
                   {SDL_CONTROLLER_BUTTON_B, kPadB},
                   {SDL_CONTROLLER_BUTTON_X, kPadX},
                   {SDL_CONTROLLER_BUTTON_Y, kPadY}};

bool ReadPad(int slot, sPadState& state)
{
    state = sPadState{};
    if (!gHub || slot < 0 || slot >= kPadSlots)
        return false;
    sPadSlot& pad = gHub->mPads[slot];
    state.mPacket = pad.mPacket;
    if (pad.mController == kNoController)
        return false;
    SDL_GameController* c = gHub->mControllers[pad.mController].mPad;
    uint16_t held = 0;
    for (const auto& b : kPadButtons)
        if (SDL_GameControllerGetButton(c, b.mButton))
            held |= b.mBit;
    const uint16_t buttons = held | pad.mTapped;
    // A press already let go reads as down this once; the next read differs, so it counts as new.
    if (pad.mTapped & ~held)
        ++pad.mPacket;
    pad.mTapped = 0;
    state.mButtons = buttons;
    auto trigger = [c](SDL_GameControllerAxis axis) {
        return uint8_t(std::clamp(int(SDL_GameControllerGetAxis(c, axis)), 0, 32767) * 255 / 32767);
    };
    // The system's stick Y grows downwards; ours grows upwards.
    auto upwards = [c](SDL_GameControllerAxis axis) {
        return int16_t(std::min(-int(SDL_GameControllerGetAxis(c, axis)), 32767));
    };
    state.mLeftTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    state.mRightTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    state.mLeftX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    state.mLeftY = upwards(SDL_CONTROLLER_AXIS_LEFTY);
    state.mRightX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    state.mRightY = upwards(SDL_CONTROLLER_AXIS_RIGHTY);
    return true;
}

bool GetPadCapabilities(int slot, sPadCapabilities& out)
{
    out = sPadCapabilities{};
    if (!gHub || slot < 0 || slot >= kPadSlots || gHub->mPads[slot].mController == kNoController)
        return false;
    SDL_GameController* c = gHub->mControllers[gHub->mPads[slot].mController].mPad;
    if (!c)
        return false;
    for (const auto& b : kPadButtons)
        if (SDL_GameControllerHasButton(c, b.mButton))
            out.mButtons |= b.mBit;
    out.mLeftX = SDL_GameControllerHasAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    out.mLeftY = SDL_GameControllerHasAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
    out.mRightX = SDL_GameControllerHasAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    out.mRightY = SDL_GameControllerHasAxis(c, SDL_CONTROLLER_AXIS_RIGHTY);
    out.mLeftTrigger = SDL_GameControllerHasAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    out.mRightTrigger = SDL_GameControllerHasAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    return true;
}

bool SetPadRumble(int slot, uint16_t low, uint16_t high)
{
    if (!gHub || slot < 0 || slot >= kPadSlots || gHub->mPads[slot].mController == kNoController)
        return false;
    return SDL_GameControllerRumble(gHub->mControllers[gHub->mPads[slot].mController].mPad, low, high, 0) == 0;
}

bool GetPadDeviceId(int slot, sDeviceId& id)
{
    if (!gHub || slot < 0 || slot >= kPadSlots || !gHub->mPads[slot].mEverUsed)
        return false;
    id = gHub->mPads[slot].mId;
    return true;
}

int FindPadSlot(const sDeviceId& id)
{
    if (!gHub)
        return -1;
    for (int i = 0; i < kPadSlots; ++i)
        if (gHub->mPads[i].mEverUsed && gHub->mPads[i].mId == id)
            return i;
    return -1;
}

} // namespace Platform
