#include "screens/framework/screen_registry.h"

#include "screens/framework/screen_stack.h"

namespace
{

// The registrations, in the order their files were initialised (each is a static object of its file).
cScreenRegistration* gFirst = nullptr;
cScreenRegistration* gLast = nullptr;
uint32_t gContext = 0;

} // namespace

cScreenRegistration::cScreenRegistration(uint32_t contexts, Factory factory) : mContexts(contexts), mFactory(factory)
{
    if (gLast)
        gLast->mNext = this;
    else
        gFirst = this;
    gLast = this;
}

cScreenRegistration::~cScreenRegistration()
{
    cScreenRegistration** link = &gFirst;
    cScreenRegistration* previous = nullptr;
    while (*link && *link != this)
    {
        previous = *link;
        link = &(*link)->mNext;
    }
    if (*link)
        *link = mNext;
    if (gLast == this)
        gLast = previous;
}

void CreateScreens(uint32_t context)
{
    ReleaseScreens();
    gContext = context;
    for (cScreenRegistration* r = gFirst; r; r = r->mNext)
        if (r->mContexts & context)
            r->mScreen = r->mFactory();
}

void ReleaseScreens()
{
    ClearScreenStack();
    for (cScreenRegistration* r = gFirst; r; r = r->mNext)
        r->mScreen.reset();
    gContext = 0;
}

uint32_t CurrentScreenContext()
{
    return gContext;
}
