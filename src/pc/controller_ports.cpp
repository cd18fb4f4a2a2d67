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
    auto sumSigned = [](int a, int b) { return int8_t(std::clamp(a + b, -127, 127)); };
    auto sumUnsigned = [](int a, int b) { return uint8_t(std::min(a + b, 255)); };
    for (const Input* part : {static_cast<const Input*>(&mPC), static_cast<const Input*>(&mPad)})
    {
        if ((part == &mPC && !mPCActive) || (part == &mPad && !mPadActive))
            continue;
        Combine(*part);
        mLeftStickX = sumSigned(mLeftStickX, part->mLeftStickX);
        mLeftStickY = sumSigned(mLeftStickY, part->mLeftStickY);
        mRightStickX = sumSigned(mRightStickX, part->mRightStickX);
        mRightStickY = sumSigned(mRightStickY, part->mRightStickY);
        mLeftTrigger = sumUnsigned(mLeftTrigger, part->mLeftTrigger);
        mRightTrigger = sumUnsigned(mRightTrigger, part->mRightTrigger);
    }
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
