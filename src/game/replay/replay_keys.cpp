// The replay's keys, for watching a replay without the replay panel.
#include "game/replay/replay_viewer.h"

#include "pc/text_input.h"

namespace
{

struct sReplayKey
{
    int mKey;
    bool mHeld = false;
};

enum eKeyIndex
{
    kWatch,
    kPlayPause,
    kToStart,
    kBack,
    kSlow,
    kFast,
    kCamera,
    kKeyCount
};

sReplayKey gKeys[kKeyCount] = {{kGameKeyF1},
                               {kGameKeyF1 + 1},
                               {kGameKeyF1 + 2},
                               {kGameKeyF4},
                               {kGameKeyF1 + 4},
                               {kGameKeyF1 + 5},
                               {kGameKeyLetterA + ('V' - 'A')}};

bool Pressed(sReplayKey& key)
{
    const bool held = KeyTable[key.mKey] != 0;
    const bool pressed = held && !key.mHeld;
    key.mHeld = held;
    return pressed;
}

} // namespace

void HandleReplayKeys()
{
    bool pressed[kKeyCount];
    for (int i = 0; i < kKeyCount; ++i)
        pressed[i] = Pressed(gKeys[i]);
    if (!IsReplayViewing())
    {
        if (pressed[kWatch])
            StartReplayViewing(nullptr, ReplayContext{}, true);
        return;
    }
    if (pressed[kWatch])
        QueueReplayCommand(eReplayCommand::EndViewing);
    if (pressed[kPlayPause])
        QueueReplayCommand(ReplayViewingState() == eReplayViewingState::Paused ? eReplayCommand::Play
                                                                               : eReplayCommand::Pause);
    if (pressed[kToStart])
        QueueReplayCommand(eReplayCommand::Restart);
    if (pressed[kBack])
        QueueReplayCommand(eReplayCommand::PreviousKeyframe);
    if (pressed[kSlow])
        QueueReplayCommand(eReplayCommand::SlowMotion);
    if (pressed[kFast])
        QueueReplayCommand(eReplayCommand::FastForward);
    if (pressed[kCamera])
        NextReplayCamera();
}
