#pragma once

#include "platform/keys.h"

#include <cstdint>

namespace Platform
{

/// Identifies one input device across runs: the keyboard, the mouse, or a controller model. Controllers of
/// one model share the model part, so the word at bytes 6 and 7 holds the ordinal among the attached
/// devices of that model (0 for the first), which tells two equal pads apart.
struct sDeviceId
{
    uint32_t mPortion[4] = {};

    bool operator==(const sDeviceId&) const = default;
};

extern const sDeviceId kKeyboardDeviceId;
extern const sDeviceId kMouseDeviceId;

enum class eDeviceKind : uint8_t
{
    None,
    Keyboard,
    Mouse,
    Controller,
};

/// What moved in a buffered device event.
enum class eControlKind : uint8_t
{
    None,
    Key,    ///< mIndex is an eKey; mValue 1 down, 0 up
    Button, ///< mIndex 0.. is the button; mValue 1 down, 0 up
    Axis,   ///< mIndex 0.. is the axis; mValue -127..127 (absolute) or the motion in pixels (mouse, relative)
    Hat,    ///< mIndex*4 + direction (0 up, 1 right, 2 down, 3 left) is reported as a button-like control
};

struct sControl
{
    eControlKind mKind = eControlKind::None;
    uint8_t mIndex = 0;

    bool operator==(const sControl&) const = default;
};

struct sDeviceEvent
{
    sControl mControl;
    int32_t mValue = 0;
};

constexpr int kDeviceEventCapacity = 100; ///< Events kept per reader between reads
constexpr int kMaxControllerAxes = 8;
constexpr int kMaxControllerButtons = 32;
constexpr int kMaxMouseButtons = 5;
constexpr int kMaxControllerHats = 4;

/// Immediate state of a device. A button or key that went down and up again since the previous read
/// still reads as down once, so a press shorter than a frame is seen.
struct sDeviceState
{
    uint8_t mKeys[kKeyStateSize] = {};            ///< Keyboard: 0x80 while down
    uint8_t mButtons[kMaxControllerButtons] = {}; ///< Mouse and controllers: 0x80 while down
    int32_t mAxes[kMaxControllerAxes] = {};       ///< Controllers: -32768..32767; mouse: motion since last read
    uint8_t mHats[kMaxControllerHats] = {};       ///< Controllers: bits 1 up, 2 right, 4 down, 8 left
};

struct sDeviceInfo
{
    sDeviceId mId;
    eDeviceKind mKind = eDeviceKind::None;
    bool mIsPad = false; ///< Has the standard pad layout; read through the pad slots instead
    char mName[64] = {};
};

/// Attached devices: keyboard and mouse first, then controllers in attach order. Returns how many were
/// written (at most max).
int ListDevices(sDeviceInfo* out, int max);

/// One reader of one device, with its own event buffer: several readers of the keyboard each see every
/// key event.
class cDeviceReader
{
public:
    cDeviceReader() = default;
    ~cDeviceReader();
    cDeviceReader(const cDeviceReader&) = delete;
    cDeviceReader& operator=(const cDeviceReader&) = delete;

    /// Opens the device of that id. A controller need not be attached yet; it is picked up when it is.
    bool Open(const sDeviceId& id);
    void Close();
    bool IsOpen() const { return mSlot >= 0; }
    eDeviceKind GetKind() const;
    bool IsAttached() const;
    bool IsPad() const;

    /// Takes the buffered events, oldest first. overflowed tells that events were lost since the last
    /// read (the buffer holds kDeviceEventCapacity).
    int ReadEvents(sDeviceEvent* out, int max, bool& overflowed);

    bool ReadState(sDeviceState& state);

    /// Strengths 0..1; false when the device has no motors.
    bool SetRumble(float low, float high);

private:
    int mSlot = -1;
};

} // namespace Platform
