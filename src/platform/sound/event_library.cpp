#include "platform/sound/event_library.h"

#include "platform/files/native_files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace Sound
{
std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

void cReporter::Report(eKind kind, const std::string& text)
{
    bool& sent = mSent[size_t(kind)];
    if (sent)
        return;
    sent = true;
    if (mReport)
        mReport(text.c_str(), mUser);
}

bool cEventLibrary::Load(const std::string& path, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (Platform::Files::ReadWholeFile(path, bytes) != Platform::Files::eError::None)
    {
        error = "'" + path + "': cannot be read";
        return false;
    }
    auto loaded = std::make_unique<sLoadedFile>();
    if (!ReadEventFile(bytes, loaded->mFile, error))
    {
        error = "'" + path + "': " + error;
        return false;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    std::vector<const sBank*> banks;
    std::string bankErrors;
    for (const std::string& name : loaded->mFile.mBanks)
    {
        std::string bankError;
        banks.push_back(LoadBank(folder, name, bankError));
        if (!banks.back())
            bankErrors += (bankErrors.empty() ? "" : "; ") + bankError;
    }
    std::vector<int> categories;
    for (const std::string& name : loaded->mFile.mCategories)
        categories.push_back(AddCategory(name));
    for (const sEventDesc& desc : loaded->mFile.mEvents)
    {
        auto event = std::make_unique<sResolvedEvent>();
        event->mDesc = &desc;
        event->mCategory = categories[desc.mCategory];
        for (const sEventLayer& layer : desc.mLayers)
        {
            const sBank* bank = banks[layer.mBank];
            event->mSamples.push_back(bank && layer.mSample < bank->mSamples.size() ? &bank->mSamples[layer.mSample]
                                                                                    : nullptr);
        }
        // A later file's event of the same path wins; the earlier one's instances keep their own record.
        mByPath[LowerCase(desc.mPath)] = event.get();
        mByDesc[&desc] = event.get();
        loaded->mEvents.push_back(std::move(event));
    }
    mFiles.push_back(std::move(loaded));
    if (!bankErrors.empty())
    {
        error = "'" + path + "': " + bankErrors;
        return false;
    }
    return true;
}

const sBank* cEventLibrary::LoadBank(const std::string& folder, const std::string& name, std::string& error)
{
    const std::string key = LowerCase(name);
    if (auto found = mBanks.find(key); found != mBanks.end())
        return found->second.get();
    // Names stay inside the event file's folder: a bank name is a file name, not a path.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "..")
    {
        error = "bank name '" + name + "' is not a plain file name";
        return nullptr;
    }
    const std::string path = (std::filesystem::path(folder) / name).string();
    std::vector<uint8_t> bytes;
    auto bank = std::make_unique<sBank>();
    if (Platform::Files::ReadWholeFile(path, bytes) != Platform::Files::eError::None)
    {
        error = "bank '" + path + "' cannot be read";
        return nullptr;
    }
    if (!ReadBank(bytes, *bank, error))
    {
        error = "bank '" + path + "': " + error;
        return nullptr;
    }
    return (mBanks[key] = std::move(bank)).get();
}

bool cEventLibrary::Clear()
{
    for (const auto& file : mFiles)
        for (const auto& event : file->mEvents)
            if (event->mLive > 0)
                return false;
    mByPath.clear();
    mByDesc.clear();
    mFiles.clear();
    mBanks.clear();
    mCategories.clear();
    return true;
}

const sEventDesc* cEventLibrary::Find(std::string_view path) const
{
    auto found = mByPath.find(LowerCase(path));
    return found == mByPath.end() ? nullptr : found->second->mDesc;
}

sResolvedEvent* cEventLibrary::Resolve(const sEventDesc& desc)
{
    auto found = mByDesc.find(&desc);
    return found == mByDesc.end() ? nullptr : found->second;
}

int cEventLibrary::AddCategory(const std::string& name)
{
    const int existing = FindCategory(name);
    if (existing >= 0)
        return existing;
    mCategories.push_back({name});
    return int(mCategories.size()) - 1;
}

int cEventLibrary::FindCategory(std::string_view name) const
{
    const std::string lower = LowerCase(name);
    for (size_t i = 0; i < mCategories.size(); ++i)
        if (LowerCase(mCategories[i].mName) == lower)
            return int(i);
    return -1;
}

sCategoryState* cEventLibrary::Category(int index)
{
    return index >= 0 && size_t(index) < mCategories.size() ? &mCategories[index] : nullptr;
}

bool cEventLibrary::FindReverb(std::string_view name, sReverbProperties& out) const
{
    const std::string lower = LowerCase(name);
    for (auto file = mFiles.rbegin(); file != mFiles.rend(); ++file)
        for (const sReverbPreset& preset : (*file)->mFile.mReverbs)
            if (LowerCase(preset.mName) == lower)
            {
                out = preset.mProperties;
                return true;
            }
    return false;
}

cInstanceBase::cInstanceBase(cEventLibrary& library, sResolvedEvent& event)
    : cEventInstance(*event.mDesc), mLibrary(library), mEvent(event)
{
    ++mEvent.mLive;
    for (size_t i = 0; i < mDesc->mParameters.size(); ++i)
        mParameters[i] = mDesc->mParameters[i].mMinimum;
}

cInstanceBase::~cInstanceBase()
{
    --mEvent.mLive;
}

bool cInstanceBase::SetParameter(int index, float value)
{
    if (index < 0 || index >= ParameterCount() || !std::isfinite(value))
        return false;
    const sEventParameter& parameter = mDesc->mParameters[index];
    mParameters[index] = std::clamp(value, parameter.mMinimum, parameter.mMaximum);
    OnValuesChanged();
    return true;
}

float cInstanceBase::GetParameter(int index) const
{
    return index >= 0 && index < ParameterCount() ? mParameters[index] : 0.0f;
}

void cInstanceBase::SetVolume(float gain)
{
    mVolume = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
    OnValuesChanged();
}

void cInstanceBase::SetPitch(float multiplier)
{
    mPitch = std::isfinite(multiplier) ? std::clamp(multiplier, 0.01f, 32.0f) : 1.0f;
    OnValuesChanged();
}

void cInstanceBase::SetPaused(bool paused)
{
    mPaused = paused;
    OnValuesChanged();
}

float cInstanceBase::LayerGain(size_t layer) const
{
    const sEventLayer& desc = mDesc->mLayers[layer];
    float gain = desc.mVolume * mDesc->mVolume * mVolume * mLibrary.CategoryOf(mEvent).mVolume;
    for (const sLayerCurve& curve : desc.mCurves)
        if (curve.mTarget == eCurveTarget::Volume)
            gain *= curve.Evaluate(mParameters[curve.mParameter]);
    return gain;
}

float cInstanceBase::LayerPitch(size_t layer) const
{
    const sEventLayer& desc = mDesc->mLayers[layer];
    float pitch = desc.mPitch * mDesc->mPitch * mPitch * mLibrary.CategoryOf(mEvent).mPitch;
    for (const sLayerCurve& curve : desc.mCurves)
        if (curve.mTarget == eCurveTarget::Pitch)
            pitch *= curve.Evaluate(mParameters[curve.mParameter]);
    return pitch;
}

bool cInstanceBase::EffectivelyPaused() const
{
    return mPaused || mLibrary.CategoryOf(mEvent).mPaused;
}

bool cLibraryEventSystem::LoadEventFile(const std::string& path, std::string& error)
{
    if (mLibrary.Load(path, error))
        return true;
    mReporter.Report(cReporter::eKind::Files, "Sound: " + error + "; the sounds it holds stay silent");
    return false;
}

void cLibraryEventSystem::SetCategoryVolume(int category, float gain)
{
    if (sCategoryState* state = mLibrary.Category(category))
    {
        state->mVolume = std::clamp(gain, 0.0f, 1.0f);
        CategoryChanged(category);
    }
}

void cLibraryEventSystem::SetCategoryPitch(int category, float multiplier)
{
    if (sCategoryState* state = mLibrary.Category(category))
    {
        state->mPitch = std::clamp(multiplier, 0.01f, 32.0f);
        CategoryChanged(category);
    }
}

void cLibraryEventSystem::SetCategoryPaused(int category, bool paused)
{
    if (sCategoryState* state = mLibrary.Category(category))
    {
        state->mPaused = paused;
        CategoryChanged(category);
    }
}

sResolvedEvent* cLibraryEventSystem::ResolveForInstance(const sEventDesc& desc)
{
    sResolvedEvent* event = mLibrary.Resolve(desc);
    return event && event->mLive < desc.mInstanceCount ? event : nullptr;
}

} // namespace Sound
