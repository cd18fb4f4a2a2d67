// The sound database written back as its file, so that values tuned live can be kept.

#include "audio/manager/sound_database.h"
#include "audio/manager/sound_database_fields.h"
#include "core/debug_output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Audio
{

namespace
{

/// Element text with its attributes, one record at a time.
class cXmlWriter
{
public:
    cXmlWriter() { mOut.precision(9); }

    void Open(const std::string& name)
    {
        Indent();
        mOut << "<" << name;
        mTags.push_back(name);
        mOpen = true;
    }
    void Value(const char* name, float value) { mOut << " " << name << "=\"" << value << "\""; }
    void Value(const char* name, int32_t value) { mOut << " " << name << "=\"" << value << "\""; }
    void Value(const char* name, bool value) { mOut << " " << name << "=\"" << (value ? 1 : 0) << "\""; }
    void Text(const char* name, const std::string& text)
    {
        mOut << " " << name << "=\"";
        for (const char c : text)
            switch (c)
            {
            case '&': mOut << "&amp;"; break;
            case '"': mOut << "&quot;"; break;
            case '<': mOut << "&lt;"; break;
            case '>': mOut << "&gt;"; break;
            default: mOut << c; break;
            }
        mOut << "\"";
    }
    void Fields(std::span<const sValueField> fields, const float* values)
    {
        for (size_t i = 0; i < fields.size(); ++i)
            Value(fields[i].mName, values[i]);
    }
    void Close()
    {
        if (mOpen)
            mOut << " />\n";
        else
        {
            Indent(-1);
            mOut << "</" << mTags.back() << ">\n";
        }
        mTags.pop_back();
        mOpen = false;
    }
    /// Ends the open element's attributes so that children may follow.
    void Children()
    {
        if (mOpen)
            mOut << ">\n";
        mOpen = false;
    }
    std::string Result() const { return mOut.str(); }

private:
    void Indent(int adjust = 0)
    {
        if (mOpen)
            Children();
        for (size_t i = 0; i + size_t(-adjust) < mTags.size(); ++i)
            mOut << "    ";
    }

    std::ostringstream mOut;
    std::vector<std::string> mTags;
    bool mOpen = false;
};

} // namespace

std::string cSoundDatabase::SaveText() const
{
    cXmlWriter out;
    out.Open("Root");
    out.Text("FileVersion", "1.0");
    out.Open("MasterSettings");
    out.Open("Default");
    for (size_t i = 0; i < MasterVolumeNames().size(); ++i)
        out.Value(MasterVolumeNames()[i], mMaster[i]);
    out.Close();
    out.Close();

    out.Open("Listener");
    for (const sMixProfile& profile : mProfiles)
    {
        out.Open(profile.mName);
        out.Value("SubjectRelative", profile.mSubjectRelative);
        out.Value("PanWheelSFX", profile.mPanWheelSFX);
        for (size_t i = 0; i < ProfileVolumeNames().size(); ++i)
            out.Value(ProfileVolumeNames()[i], profile.mVolumes[i]);
        out.Close();
    }
    out.Close();

    out.Open("Vehicles");
    for (size_t i = 0; i < DistanceNames().size(); ++i)
        out.Value(DistanceNames()[i], mDistances[i]);
    out.Open("Engine");
    for (const sEngineSound& engine : mEngines)
    {
        out.Open(engine.mName);
        out.Text("Name", engine.mEvent.mName.CStr());
        out.Fields(EngineFields(), engine.mValues);
        out.Value("BackfireProb", engine.mBackfireProb);
        out.Close();
    }
    out.Close();
    out.Open("Model");
    for (const sSoundModel& model : mModels)
    {
        out.Open(model.mName);
        out.Value("SuspensionOffset", model.mSuspensionOffset);
        out.Value("SuspensionScale", model.mSuspensionScale);
        out.Text("Engine", model.mEngineName);
        out.Close();
    }
    out.Close();
    out.Close();

    out.Open("Surfaces");
    out.Open("WheelPatches");
    for (const sWheelPatch& patch : mWheelPatches)
    {
        out.Open(patch.mName);
        out.Text("Name", patch.mEvent.mName.CStr());
        out.Value("RetriggerRate", patch.mRetriggerRate);
        out.Open("Pitch");
        out.Fields(PatchPitchFields(), patch.mPitch);
        out.Close();
        out.Open("Volume");
        out.Fields(PatchVolumeFields(), patch.mVolume);
        out.Close();
        out.Close();
    }
    out.Close();
    out.Open("CollisionPatches");
    for (const sCollisionPatch& patch : mCollisionPatches)
    {
        out.Open(patch.mName);
        for (size_t i = 0; i < patch.mEvents.size(); ++i)
            out.Text(CollisionEventNames()[i], patch.mEvents[i].mName.CStr());
        out.Close();
    }
    out.Close();
    const auto material = [&](const std::string& element, const sSurfaceMaterial& m) {
        out.Open(element);
        out.Text("WheelPatch1", m.mWheelPatchNames[0]);
        out.Text("WheelPatch2", m.mWheelPatchNames[1]);
        out.Text("CollisionPatch", m.mCollisionPatchName);
        out.Close();
    };
    out.Open("Materials");
    for (const sSurfaceMaterial& m : mMaterials)
        material(m.mName, m);
    if (mHasWetSurface)
        material("WetSurface", mWetSurface);
    out.Close();
    out.Close();

    out.Open("Ambient");
    const auto named = [&](const char* list, const std::vector<sNamedEvent>& entries) {
        out.Open(list);
        for (const sNamedEvent& entry : entries)
        {
            out.Open(entry.mName);
            out.Text("Name", entry.mEvent.mName.CStr());
            out.Close();
        }
        out.Close();
    };
    const auto assets = [&](const char* list, const std::vector<sAssetSound>& entries) {
        out.Open(list);
        for (const sAssetSound& entry : entries)
        {
            out.Open(entry.mName);
            int number = 0;
            for (const EventName& event : entry.mEvents)
            {
                out.Open("Sound" + std::to_string(++number));
                out.Text("Name", event.mName.CStr());
                out.Close();
            }
            out.Close();
        }
        out.Close();
    };
    named("General", mGeneral);
    named("Tannoy", mTannoy);
    named("Cutscenes", mCutscenes);
    assets("MovingAssets", mMovingAssets);
    assets("StaticAssets", mStaticAssets);
    out.Close();
    out.Close();
    return "<?xml version=\"1.0\" ?>\n" + out.Result();
}

bool cSoundDatabase::SaveFile(const std::string& path) const
{
    const std::string temporary = path + ".new";
    bool written = false;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        const std::string text = SaveText();
        written = bool(file.write(text.data(), std::streamsize(text.size())));
    }
    std::error_code error;
    if (written)
        std::filesystem::rename(temporary, path, error);
    if (!written || error)
    {
        std::filesystem::remove(temporary, error);
        DebugPrintf("ERROR: Save to '%s' failed\n", path.c_str());
        return false;
    }
    DebugPrintf("Save to '%s' successful\n", path.c_str());
    return true;
}

} // namespace Audio
