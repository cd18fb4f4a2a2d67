#include "anim/crowd/crowd_xml.h"

#include "core/debug_output.h"
#include "storage/files/handles.h"
#include "storage/store/store_file.h"
#include "storage/store/vesh/vesh_file_system.h"

#include <cstdlib>

namespace SkinnedModel
{

namespace
{
constexpr float kFileVersion = 1.0f;

/// The crowd's files are read through the file library's mounts.
Store::VeshFileSystem& Files()
{
    static Store::VeshFileSystem files;
    return files;
}
} // namespace

std::unique_ptr<cCrowdXml> cCrowdXml::Open(const char* path)
{
    // A missing file is the crowd's to report, not a read error that stops the game.
    Store::cFile* file = VesProbe(path) ? Files().OpenFile(path, Store::kModeRead, 0) : nullptr;
    if (!file)
    {
        DebugPrintf("Cannot open the crowd file '%s'\n", path);
        return nullptr;
    }
    auto reader = std::make_unique<Pemm::cSerialiseXML>(file, Pemm::SerialiseFlag::kReadOnly, kFileVersion);
    if (!reader->Begin())
    {
        DebugPrintf("The crowd file '%s' is not readable XML\n", path);
        return nullptr;
    }
    return std::unique_ptr<cCrowdXml>(new cCrowdXml(std::move(reader)));
}

cCrowdXml::~cCrowdXml()
{
    if (mReader)
        mReader->End();
}

bool cCrowdXml::FirstChild()
{
    return mReader->CurrentNode()->FirstChild(false) && mReader->BeginNode(nullptr);
}

bool cCrowdXml::NextSibling()
{
    return mReader->NextNode(nullptr);
}

bool cCrowdXml::Enter(const char* name)
{
    return mReader->BeginNode(name);
}

void cCrowdXml::Leave()
{
    mReader->EndNode();
}

const char* cCrowdXml::Name()
{
    return mReader->NodeName();
}

bool cCrowdXml::Has(const char* name)
{
    const Pemm::cXMLNode* node = mReader->CurrentNode();
    if (!node || node->Type() != Pemm::eXMLNodeType::Element)
        return false;
    return static_cast<const Pemm::cXMLElement*>(node)->GetAttribute(name) != nullptr;
}

std::string cCrowdXml::Text(const char* name, const char* fallback)
{
    if (!Has(name))
        return fallback;
    return static_cast<const Pemm::cXMLElement*>(mReader->CurrentNode())->GetAttribute(name);
}

int32_t cCrowdXml::Int(const char* name, int32_t fallback)
{
    if (!Has(name))
        return fallback;
    return int32_t(std::strtol(Text(name).c_str(), nullptr, 10));
}

float cCrowdXml::Float(const char* name, float fallback)
{
    if (!Has(name))
        return fallback;
    return std::strtof(Text(name).c_str(), nullptr);
}

bool cCrowdXml::Bool(const char* name, bool fallback)
{
    if (!Has(name))
        return fallback;
    const std::string t = Text(name);
    return t == "true" || t == "1" || t == "yes" || t == "on" || t == "True" || t == "TRUE";
}

} // namespace SkinnedModel
