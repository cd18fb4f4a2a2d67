#pragma once
// Screens register themselves: each screen's own file declares one tRegisteredScreen for the contexts it
// belongs to, and the owner of a context builds every registered screen when the context starts and
// destroys them when it ends. A screen object lives exactly as long as its context.
//
//     namespace { tRegisteredScreen<cPauseMenuScreen> gPauseMenu{ScreenContext::kRace}; }
//     void ShowPauseMenu(int32_t player) { if (cPauseMenuScreen* screen = gPauseMenu.Get()) ... }
//
// Screens are constructed in the order their files registered; a screen must not reach another one from
// its constructor.

#include "screens/framework/screen.h"

#include <cstdint>
#include <memory>

namespace ScreenContext
{
constexpr uint32_t kRace = 0x1;
constexpr uint32_t kFrontEnd = 0x2;
} // namespace ScreenContext

class cScreenRegistration
{
public:
    using Factory = std::unique_ptr<Screen> (*)();

    cScreenRegistration(uint32_t contexts, Factory factory);
    ~cScreenRegistration();
    cScreenRegistration(const cScreenRegistration&) = delete;
    cScreenRegistration& operator=(const cScreenRegistration&) = delete;

    /// The screen while its context runs, else null.
    Screen* Get() const { return mScreen.get(); }

private:
    friend void CreateScreens(uint32_t context);
    friend void ReleaseScreens();

    uint32_t mContexts;
    Factory mFactory;
    std::unique_ptr<Screen> mScreen;
    cScreenRegistration* mNext = nullptr;
};

template <class T>
class tRegisteredScreen : public cScreenRegistration
{
public:
    explicit tRegisteredScreen(uint32_t contexts) : cScreenRegistration(contexts, &Make) {}
    T* Get() const { return static_cast<T*>(cScreenRegistration::Get()); }

private:
    static std::unique_ptr<Screen> Make() { return std::make_unique<T>(); }
};

/// Builds every screen registered for context (a ScreenContext bit), after releasing those of the last
/// context. The stack is cleared first, so it never holds a screen of another context.
void CreateScreens(uint32_t context);
/// Clears the stack and destroys every built screen.
void ReleaseScreens();
/// The context whose screens exist, 0 for none.
uint32_t CurrentScreenContext();
