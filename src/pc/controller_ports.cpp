#include "pc/controller_ports.h"

#include <algorithm>
#include <memory>

Input* gControllerPorts[kMaxControllerPorts];
int gControllerPortCount = 0;
bool UsePadIcons = false;

namespace
{
std::unique_ptr<cPCDualInput> gPortObjects[kMaxControllerPorts];

// Motors stop this many updates after the last request.
constexpr uint32_t kRumbleHoldFrames = 6;
} // namespace

bool cPCDualInput::Init(int port)
{
    Input::Init(port);
    mPCActive = mPC.Init(port);
    mPadActive = false;
    mPadAttached = false;
    Platform::sDeviceId id;
    if (mPC.FindPadDevice(id))
        AttachPad();
    return mPCActive || mPadActive;
}

bool cPCDualInput::AttachPad()
{
    const int slot = gPadPoll.mNextSlot;
    gPadPoll.mNextSlot = std::min(gPadPoll.mNextSlot + 1, kPadCount);
    mPadActive = slot < kPadCount && mPad.Init(slot);
    mPad.mPlayer = mPort;
    // The pad is read as a pad; its joystick side would count it twice.
    mPC.mSkipJoysticks = true;
    mPadAttached = true;
    UsePadIcons = true;
    return true;
}

bool cPCDualInput::IsConnected()
{
    const bool inTable = std::find(gControllerPorts, gControllerPorts + gControllerPortCount, this) !=
                         gControllerPorts + gControllerPortCount;
    if (!inTable)
        return false;
    if (!mPadAttached)
        return mPC.IsConnected();
    const int slot = mPad.mPort;
    return slot >= 0 && slot < kPadCount && gPadPoll.mResult[slot] == ePadResult::Connected;
}

void cPCDualInput::Update()
{
    ClearControls();
    mLeftStickX = mLeftStickY = mRightStickX = mRightStickY = 0;
    mLeftTrigger = mRightTrigger = 0;
    mPressed = 0;
    if (mPCActive)
        mPC.Update();
    if (mPadActive)
        mPad.Update();
    if (mPCActive)
        AddDevice(mPC);
    if (mPadActive)
        AddDevice(mPad);
    Latch(false);
}

void cPCDualInput::SetRumble(float small, float large)
{
    if (mPadAttached)
        mPad.SetRumble(small, large);
}

void StartControllerPorts()
{
    StopControllerPorts();
    for (int port = 0; port < kMaxControllerPorts; ++port)
    {
        gPortObjects[port] = std::make_unique<cPCDualInput>();
        gPortObjects[port]->Init(port);
        gControllerPorts[port] = gPortObjects[port].get();
    }
    gControllerPortCount = kMaxControllerPorts;
    int keyboardPort = 0;
    for (int port = 0; port < kMaxControllerPorts; ++port)
        if (gPortObjects[port]->IsConnected())
        {
            keyboardPort = port;
            break;
        }
    gPortObjects[keyboardPort]->mPC.AddKeyboard();
    for (int port = 0; port < kMaxControllerPorts; ++port)
        if (!gPortObjects[port]->IsConnected() && !gPortObjects[port]->mPadAttached)
            gPortObjects[port]->AttachPad();
}

void StopControllerPorts()
{
    gControllerPortCount = 0;
    for (int port = 0; port < kMaxControllerPorts; ++port)
    {
        gControllerPorts[port] = nullptr;
        gPortObjects[port].reset();
    }
    gPadPoll = sPadPoll{};
    UsePadIcons = false;
}

bool LonePlayerReads(int port, int other)
{
    if (other == port || other < 0 || other >= gControllerPortCount)
        return false;
    Input* input = gControllerPorts[other];
    return input && input->IsConnected();
}

void AddOtherPorts(Input& into, int port)
{
    for (int other = 0; other < gControllerPortCount; ++other)
    {
        if (!LonePlayerReads(port, other))
            continue;
        const Input* input = gControllerPorts[other];
        into.AddDevice(*input);
        into.mPressed |= input->mPressed;
        into.mRepeat |= input->mRepeat;
    }
}

void UpdateControllerPorts()
{
    PollPads();
    for (int port = 0; port < gControllerPortCount; ++port)
    {
        Input& input = *gControllerPorts[port];
        input.Update();
        ++input.mIdleFrames;
        if (input.mFramesSinceRumble > kRumbleHoldFrames)
            input.SetRumble(0.0f, 0.0f);
        ++input.mFramesSinceRumble;
    }
    ++gPortUpdateCount;
}
