#pragma once
// The loaded event files and banks, shared by both back ends, and the part of an instance that does not
// depend on the back end: parameter values and the volume and pitch they give each layer.

#include "platform/sound/event_system.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Sound
{

struct sCategoryState
{
    std::string mName;
    float mVolume = 1.0f;
    float mPitch = 1.0f;
    bool mPaused = false;
};

/// An event with its layers' samples found (null for a layer whose bank is missing) and its category placed
/// in the system-wide list.
struct sResolvedEvent
{
    const sEventDesc* mDesc = nullptr;
    std::vector<const sBankSample*> mSamples;
    int mCategory = 0;
    int mLive = 0; ///< Instances that exist now
};

/// Sends a report through the configuration's callback, once per kind.
class cReporter
{
public:
    enum class eKind
    {
        NoDevice,
        Files,
        Count,
    };
    explicit cReporter(const sSystemConfig& config) : mReport(config.mReport), mUser(config.mReportUser) {}
    void Report(eKind kind, const std::string& text);

private:
    void (*mReport)(const char*, void*);
    void* mUser;
    std::array<bool, size_t(eKind::Count)> mSent{};
};

class cEventLibrary
{
public:
    bool Load(const std::string& path, std::string& error);
    /// False while instances of any event exist.
    bool Clear();

    const sEventDesc* Find(std::string_view path) const;
    sResolvedEvent* Resolve(const sEventDesc& desc);
    int FindCategory(std::string_view name) const;
    sCategoryState* Category(int index);
    const sCategoryState& CategoryOf(const sResolvedEvent& event) const { return mCategories[event.mCategory]; }
    bool FindReverb(std::string_view name, sReverbProperties& out) const;

private:
    struct sLoadedFile
    {
        sEventFile mFile;
        std::vector<std::unique_ptr<sResolvedEvent>> mEvents;
    };
    int AddCategory(const std::string& name);
    const sBank* LoadBank(const std::string& folder, const std::string& name, std::string& error);

    std::vector<std::unique_ptr<sLoadedFile>> mFiles;
    std::unordered_map<std::string, std::unique_ptr<sBank>> mBanks; ///< By lower-case file name
    std::unordered_map<std::string, sResolvedEvent*> mByPath;       ///< By lower-case path
    std::unordered_map<const sEventDesc*, sResolvedEvent*> mByDesc;
    std::vector<sCategoryState> mCategories;
};

/// The back-end-free state of an instance.
class cInstanceBase : public cEventInstance
{
public:
    cInstanceBase(cEventLibrary& library, sResolvedEvent& event);
    ~cInstanceBase() override;

    bool SetParameter(int index, float value) override;
    float GetParameter(int index) const override;
    void SetVolume(float gain) override;
    void SetPitch(float multiplier) override;
    void SetPaused(bool paused) override;

    const sResolvedEvent& Resolved() const { return mEvent; }
    /// Gain and frequency multiplier of one layer, with the event's, the instance's and the category's share.
    float LayerGain(size_t layer) const;
    float LayerPitch(size_t layer) const;
    bool EffectivelyPaused() const;
    /// Passes the values on again (after a category changed).
    void Refresh() { OnValuesChanged(); }

protected:
    /// Called after any value above changed, so that the back end can pass it on.
    virtual void OnValuesChanged() {}

    cEventLibrary& mLibrary;
    sResolvedEvent& mEvent;
    std::array<float, kMaxParameters> mParameters{};
    float mVolume = 1.0f;
    float mPitch = 1.0f;
    bool mPaused = false;
};

/// What the back ends share: the library of loaded events, categories and reverbs, and the reporting of
/// event files that fail to load. A back end that mixes hears of category changes through CategoryChanged.
class cLibraryEventSystem : public cEventSystem
{
public:
    explicit cLibraryEventSystem(const sSystemConfig& config) : mConfig(config), mReporter(config) {}

    bool LoadEventFile(const std::string& path, std::string& error) override;
    bool UnloadAll() override { return mLibrary.Clear(); }
    const sEventDesc* FindEvent(std::string_view path) const override { return mLibrary.Find(path); }

    int FindCategory(std::string_view name) const override { return mLibrary.FindCategory(name); }
    void SetCategoryVolume(int category, float gain) override;
    void SetCategoryPitch(int category, float multiplier) override;
    void SetCategoryPaused(int category, bool paused) override;

    bool GetReverbPreset(std::string_view name, sReverbProperties& out) const override
    {
        return mLibrary.FindReverb(name, out);
    }

protected:
    /// The event that a new instance of desc plays; null when it is unknown or all its instances play.
    sResolvedEvent* ResolveForInstance(const sEventDesc& desc);
    virtual void CategoryChanged(int) {}

    sSystemConfig mConfig;
    cReporter mReporter;
    cEventLibrary mLibrary;
};

std::string LowerCase(std::string_view text);

} // namespace Sound
