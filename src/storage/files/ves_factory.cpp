#include "storage/files/ves_factory.h"

#include "storage/files/ves_objects.h"
#include "storage/files/vesh_path.h"

#include "core/debug_output.h"

#include <cstring>
#include <string_view>

namespace
{

VesFactory* gFactories[kVesMaxFactories];
int gFactoryCount = 0;

} // namespace

VesFactory::VesFactory(const char* name, const char* base, char separator)
    : mName(name), mBase(base), mSeparator(separator)
{
}

VesFactory::~VesFactory() = default;

bool VesFactory::TranslatePath(const char* path, char* out, size_t outSize, char* options) const
{
    size_t n = 0;
    if (mBase)
        n = VesCopyText(out, outSize, mBase);
    else if (outSize)
        out[0] = '\0';
    char name[kVesMountNameSize];
    VesParsePath(path, out + n, outSize - n, options, name, sizeof(name));
    const char* bar = std::strchr(path, '|');
    const size_t wanted = (mBase ? std::strlen(mBase) : 0) + std::strlen(bar ? bar + 1 : path);
    NormalisePath(out);
    return wanted < outSize;
}

void VesFactory::NormalisePath(char* text) const
{
    const char s = mSeparator;
    for (char* c = text; *c; ++c)
        if (*c == '/' || *c == '\\')
            *c = s;
    size_t length = std::strlen(text);
    if (length && text[0] == '"')
    {
        std::memmove(text, text + 1, length);
        --length;
        if (length && text[length - 1] == '"')
            text[--length] = '\0';
    }
    const char dot[] = {s, '.', s, '\0'};
    while (char* found = std::strstr(text, dot))
    {
        std::memmove(found + 1, found + 3, std::strlen(found + 3) + 1);
    }
    size_t from = 0;
    while (char* found = std::strstr(text + from, ".."))
    {
        const size_t dots = static_cast<size_t>(found - text);
        // Only a whole ".." component climbs; "x..y" is a name.
        const bool whole = dots > 0 && text[dots - 1] == s && (found[2] == s || found[2] == '\0');
        size_t back = dots >= 2 ? dots - 2 : 0;
        while (back > 0 && text[back] != s)
            --back;
        const size_t first = text[back] == s ? back + 1 : back;
        const bool climbsOverDots = dots - 1 - first == 2 && text[first] == '.' && text[first + 1] == '.';
        if (whole && dots >= 2 && text[back] == s && !climbsOverDots)
        {
            std::memmove(text + back, found + 2, std::strlen(found + 2) + 1);
            from = back;
        }
        else
        {
            from = dots + 2;
        }
    }
}

std::unique_ptr<VesLoader> VesFactory::NewLoader()
{
    std::unique_ptr<VesLoader> object = CreateLoader();
    if (object)
        object->SetFactory(this);
    return object;
}

std::unique_ptr<VesSaver> VesFactory::NewSaver()
{
    std::unique_ptr<VesSaver> object = CreateSaver();
    if (object)
        object->SetFactory(this);
    return object;
}

std::unique_ptr<VesFinder> VesFactory::NewFinder()
{
    std::unique_ptr<VesFinder> object = CreateFinder();
    if (object)
        object->SetFactory(this);
    return object;
}

std::unique_ptr<VesRemover> VesFactory::NewRemover()
{
    std::unique_ptr<VesRemover> object = CreateRemover();
    if (object)
        object->SetFactory(this);
    return object;
}

std::unique_ptr<VesMkdir> VesFactory::NewMkdir()
{
    std::unique_ptr<VesMkdir> object = CreateMkdir();
    if (object)
        object->SetFactory(this);
    return object;
}

std::unique_ptr<VesRmdir> VesFactory::NewRmdir()
{
    std::unique_ptr<VesRmdir> object = CreateRmdir();
    if (object)
        object->SetFactory(this);
    return object;
}

std::unique_ptr<VesLoader> VesFactory::CreateLoader()
{
    return nullptr;
}
std::unique_ptr<VesSaver> VesFactory::CreateSaver()
{
    return nullptr;
}
std::unique_ptr<VesFinder> VesFactory::CreateFinder()
{
    return nullptr;
}
std::unique_ptr<VesRemover> VesFactory::CreateRemover()
{
    return nullptr;
}
std::unique_ptr<VesMkdir> VesFactory::CreateMkdir()
{
    return nullptr;
}
std::unique_ptr<VesRmdir> VesFactory::CreateRmdir()
{
    return nullptr;
}

bool VesRegisterFactory(VesFactory* factory)
{
    for (int i = 0; i < gFactoryCount; ++i)
    {
        if (std::strcmp(gFactories[i]->Name(), factory->Name()) == 0)
        {
            gFactories[i] = factory;
            return true;
        }
    }
    if (gFactoryCount >= kVesMaxFactories)
    {
        DebugPrintf("File mount \"%s\" not registered: all %d mount slots are taken\n", factory->Name(),
                    kVesMaxFactories);
        return false;
    }
    gFactories[gFactoryCount++] = factory;
    return true;
}

void VesClearFactories()
{
    gFactoryCount = 0;
}

VesFactory* VesFindFactory(const char* path)
{
    const std::string_view name = VesMountName(path);
    for (int i = 0; i < gFactoryCount; ++i)
        if (name == gFactories[i]->Name())
            return gFactories[i];
    return nullptr;
}

const char* VesExpandPath(const char* path)
{
    thread_local char expanded[kVesPathSize];
    VesFactory* factory = VesFindFactory(path);
    if (!factory)
    {
        VesCopyText(expanded, sizeof(expanded), path);
        return expanded;
    }
    char options[kVesOptionsSize];
    factory->TranslatePath(path, expanded, sizeof(expanded), options);
    return expanded;
}

std::string VesFileOnDisk(const char* path)
{
    std::string at = path ? path : "";
    // Each step leaves one mount; a chain of them is short.
    for (int step = 0; step < kVesMaxFactories; ++step)
    {
        // A path without a mount name is where the mounts end.
        VesFactory* factory = at.find('|') == std::string::npos ? nullptr : VesFindFactory(at.c_str());
        if (!factory)
            break;
        char translated[kVesPathSize];
        char options[kVesOptionsSize];
        factory->TranslatePath(at.c_str(), translated, sizeof(translated), options);
        std::string next = factory->HoldingFile(translated);
        if (next == at)
            break;
        at = std::move(next);
    }
    return at;
}
