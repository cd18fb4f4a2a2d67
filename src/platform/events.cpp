#include "platform/events.h"

#include "platform/input_hub.h"

#include <SDL.h>

namespace Platform
{
namespace
{

constexpr int kPendingCapacity = 64;

// One system event can become several of ours (a text of several characters, focus and activation), so
// they wait here.
struct sPending
{
    sEvent mEvents[kPendingCapacity];
    int mHead = 0;
    int mCount = 0;

    void Add(const sEvent& event)
    {
        if (mCount == kPendingCapacity)
            return;
        mEvents[(mHead + mCount) % kPendingCapacity] = event;
        ++mCount;
    }
    bool Take(sEvent& event)
    {
        if (mCount == 0)
            return false;
        event = mEvents[mHead];
        mHead = (mHead + 1) % kPendingCapacity;
        --mCount;
        return true;
    }
};

sPending gPending;
Uint32 gOwnEvents = 0; // first of two registered kinds: quit with a code, close request

Uint32 OwnEvents()
{
    if (gOwnEvents == 0)
        gOwnEvents = SDL_RegisterEvents(2);
    return gOwnEvents;
}

uint8_t Modifiers(Uint16 mod)
{
    uint8_t m = 0;
    if (mod & KMOD_SHIFT)
        m |= kModShift;
    if (mod & KMOD_CTRL)
        m |= kModControl;
    if (mod & KMOD_ALT)
        m |= kModAlt;
    return m;
}

sEvent Make(eEventKind kind)
{
    sEvent e;
    e.mKind = kind;
    return e;
}

void AddCharacter(char32_t c)
{
    sEvent e = Make(eEventKind::Character);
    e.mChar = c;
    gPending.Add(e);
}

// Decodes UTF-8 that the system delivers; a broken sequence is dropped up to the next lead byte.
void AddText(const char* text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p)
    {
        const unsigned char lead = *p;
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        if (extra < 0)
        {
            ++p;
            continue;
        }
        char32_t c = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        int i = 1;
        for (; i <= extra; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                break;
            c = (c << 6) | (p[i] & 0x3F);
        }
        if (i <= extra)
        {
            p += i;
            continue;
        }
        p += extra + 1;
        AddCharacter(c);
    }
}

// Characters that the system gives no text for: the editing keys and control with a letter.
void AddControlCharacter(const SDL_KeyboardEvent& key)
{
    switch (key.keysym.sym)
    {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: AddCharacter(13); return;
    case SDLK_BACKSPACE: AddCharacter(8); return;
    case SDLK_ESCAPE: AddCharacter(27); return;
    case SDLK_TAB: AddCharacter(9); return;
    default: break;
    }
    if ((key.keysym.mod & KMOD_CTRL) && key.keysym.sym >= SDLK_a && key.keysym.sym <= SDLK_z)
        AddCharacter(char32_t(key.keysym.sym - SDLK_a + 1));
}

void Translate(const SDL_Event& event)
{
    bool added = false;
    bool removed = false;
    Hub::Route(event, added, removed);
    if (added)
        gPending.Add(Make(eEventKind::DeviceAdded));
    if (removed)
        gPending.Add(Make(eEventKind::DeviceRemoved));

    if (event.type == OwnEvents())
    {
        sEvent e = Make(eEventKind::Quit);
        e.mQuitCode = event.user.code;
        gPending.Add(e);
        return;
    }
    if (event.type == OwnEvents() + 1)
    {
        gPending.Add(Make(eEventKind::CloseRequested));
        return;
    }
    switch (event.type)
    {
    case SDL_QUIT: gPending.Add(Make(eEventKind::CloseRequested)); break;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE: gPending.Add(Make(eEventKind::CloseRequested)); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            gPending.Add(Make(eEventKind::AppActivated));
            gPending.Add(Make(eEventKind::FocusGained));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            gPending.Add(Make(eEventKind::FocusLost));
            gPending.Add(Make(eEventKind::AppDeactivated));
            break;
        case SDL_WINDOWEVENT_EXPOSED: gPending.Add(Make(eEventKind::Paint)); break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        sEvent e = Make(event.type == SDL_KEYDOWN ? eEventKind::KeyDown : eEventKind::KeyUp);
        e.mKey = Hub::KeyOfScancode(event.key.keysym.scancode);
        e.mRepeat = event.key.repeat != 0;
        e.mModifiers = Modifiers(event.key.keysym.mod);
        gPending.Add(e);
        if (event.type == SDL_KEYDOWN)
            AddControlCharacter(event.key);
        break;
    }
    case SDL_TEXTINPUT: AddText(event.text.text); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int b = event.button.button;
        sEvent e = Make(event.type == SDL_MOUSEBUTTONDOWN ? eEventKind::MouseButtonDown : eEventKind::MouseButtonUp);
        e.mButton = uint8_t(b == SDL_BUTTON_LEFT ? 1 : b == SDL_BUTTON_RIGHT ? 2 : b == SDL_BUTTON_MIDDLE ? 3 : b);
        gPending.Add(e);
        break;
    }
    case SDL_MOUSEMOTION: gPending.Add(Make(eEventKind::MouseMove)); break;
    default: break;
    }
}

} // namespace

bool PollEvent(sEvent& event)
{
    SDL_Event raw;
    while (gPending.mCount == 0 && SDL_PollEvent(&raw))
        Translate(raw);
    return gPending.Take(event);
}

bool WaitEvent(sEvent& event, int timeoutMs)
{
    if (gPending.Take(event))
        return true;
    const Uint32 start = SDL_GetTicks();
    for (;;)
    {
        const int left = timeoutMs - int(SDL_GetTicks() - start);
        if (left <= 0)
            return PollEvent(event);
        SDL_Event raw;
        if (!SDL_WaitEventTimeout(&raw, left))
            return PollEvent(event);
        Translate(raw);
        if (gPending.Take(event))
            return true;
    }
}

void PostQuit(int code)
{
    SDL_Event e{};
    e.type = OwnEvents();
    e.user.code = code;
    SDL_PushEvent(&e);
}

void PostCloseRequest()
{
    SDL_Event e{};
    e.type = OwnEvents() + 1;
    SDL_PushEvent(&e);
}

} // namespace Platform
