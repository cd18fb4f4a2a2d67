#include "screens/front_end/rider_biography.h"

#include "data/game_tables.h"
#include "storage/files/handles.h"
#include "storage/serialise/serialise_xml.h"
#include "storage/store/store_file.h"
#include "storage/store/vesh/vesh_file_system.h"

#include "core/debug_output.h"

#include <climits>
#include <memory>

namespace
{

constexpr float kFileVersion = 1.0f;
constexpr const char* kGameFolderFile = "root_exe|pcdata/strings/RiderBio.xml";
constexpr const char* kFrontEndFile = "root_archive|frontend/RiderBio.xml";

Store::VeshFileSystem& Files()
{
    static Store::VeshFileSystem files;
    return files;
}

/// The value of a child node's "Value", -1 when the node is absent.
int32_t Value(Pemm::cSerialiseXML& xml, const char* node)
{
    int32_t value = -1;
    if (xml.CountNodes(node) == 0 || !xml.BeginNode(node))
        return -1;
    if (!xml.SerialiseInt("Value", value, INT32_MIN, INT32_MAX))
        value = -1;
    xml.EndNode();
    return value;
}

/// A text node holds its text id in a "TID" child.
int32_t TextValue(Pemm::cSerialiseXML& xml, const char* node)
{
    if (xml.CountNodes(node) == 0 || !xml.BeginNode(node))
        return -1;
    const int32_t id = Value(xml, "TID");
    xml.EndNode();
    return id;
}

void ReadRider(Pemm::cSerialiseXML& xml, tRiderBiographies& out)
{
    int32_t id = -1;
    if (!xml.SerialiseInt("ID", id, INT32_MIN, INT32_MAX) || id < 1 || id > kBiographyRiders)
        return;
    sRiderBiography& bio = out[size_t(id - 1)];
    bio.mPresent = true;
    bio.mName = TextValue(xml, "Name");
    bio.mNationality = TextValue(xml, "Nationality");
    bio.mTeam = TextValue(xml, "Team");
    bio.mPlaceOfBirth = TextValue(xml, "PlaceOfBirth");
    bio.mNumber = Value(xml, "Number");
    bio.mYearOfBirth = Value(xml, "YearOfBirth");
    bio.mPodiums = Value(xml, "Podiums");
    bio.mWins = Value(xml, "KvVictories");
    bio.mPoles = Value(xml, "PolePositions");
}

const tRiderBiographies& Biographies()
{
    static const tRiderBiographies table = [] {
        tRiderBiographies read{};
        const bool inGameFolder = VesProbe(kGameFolderFile);
        ReadRiderBiographies(inGameFolder ? kGameFolderFile : kFrontEndFile, read);
        return read;
    }();
    return table;
}

} // namespace

bool ReadRiderBiographies(const char* path, tRiderBiographies& out)
{
    out = tRiderBiographies{};
    Store::cFile* file = VesProbe(path) ? Files().OpenFile(path, Store::kModeRead, 0) : nullptr;
    if (!file)
    {
        DebugPrintf("No rider biographies: cannot open '%s'\n", path);
        return false;
    }
    Pemm::cSerialiseXML xml(file, Pemm::SerialiseFlag::kReadOnly, kFileVersion);
    if (!xml.Begin())
    {
        DebugPrintf("No rider biographies: '%s' is not readable XML\n", path);
        return false;
    }
    if (xml.CountNodes("Rider") > 0 && xml.BeginNode("Rider"))
    {
        do
            ReadRider(xml, out);
        while (xml.NextNode("Rider"));
        xml.EndNode();
    }
    xml.End();
    return true;
}

const sRiderBiography* RiderBiographyOf(const BuiltInRiderData& rider)
{
    if (rider.mType != GameType::Kv)
        return nullptr;
    int32_t index = 0;
    for (const auto& other : GameTables().mRiders)
    {
        if (index >= kBiographyRiders)
            return nullptr;
        if (other.get() == &rider)
        {
            const sRiderBiography& bio = Biographies()[size_t(index)];
            return bio.mPresent ? &bio : nullptr;
        }
        if (other->mType == GameType::Kv)
            ++index;
    }
    return nullptr;
}

int32_t RiderAge(const sRiderBiography& bio)
{
    return bio.mYearOfBirth > 0 ? kSeasonYear - bio.mYearOfBirth : -1;
}
