#include "launcher/settings_dialogs.h"

#include "launcher/launcher_config.h"
#include "launcher/launcher_state.h"
#include "launcher/launcher_texts.h"
#include "platform/dialogs/dialogs.h"

#include <string>

using Dialogs::cDialog;
using Dialogs::sCell;
namespace T = LauncherTextId;

namespace
{

enum eControl : int
{
    kHubVideo = 1072,
    kHubDetail = 1073,
    kAdapterLabel = 1013,
    kAdapterList = 1005,
    kResolutionLabel = 1019,
    kResolutionList = 1010,
    kRefreshLabel = 1021,
    kRefreshList = 1011,
    kSamplesLabel = 1022,
    kSamplesList = 1014,
    kRetraceCheck = 1025,
    kPostCheck = 1080,
    kSimpleCheck = 1082,
    kWindowedCheck = 1075,
    kResetButton = 1070,
    kPresetLabel = 1097,
    kPresetList = 1068,
    kHint = 1105,
};

bool gVideoWarned = false;
bool gDetailWarned = false;

void AddOkCancel(cDialog& dialog, int row, int column)
{
    dialog.AddButton(Dialogs::kOk, Text(T::kOk), {column, row});
    dialog.AddButton(Dialogs::kCancel, Text(T::kCancel), {column + 1, row});
}

// ---- Video mode ---------------------------------------------------------------------------------------

class cVideoModeDialog
{
public:
    cVideoModeDialog(cDialog& owner, sGraphicsSettings& settings)
        : mDialog(Text(T::kAdvancedVideo), &owner), mSettings(settings)
    {
        mDialog.AddLabel(kAdapterLabel, Text(T::kAdapterLabel), {0, 0});
        mDialog.AddList(kAdapterList, {1, 0});
        mDialog.AddLabel(kResolutionLabel, Text(T::kResolutionLabel), {0, 1});
        mDialog.AddList(kResolutionList, {1, 1});
        mDialog.AddLabel(kRefreshLabel, Text(T::kRefreshRateLabel), {0, 2});
        mDialog.AddList(kRefreshList, {1, 2});
        mDialog.AddLabel(kSamplesLabel, Text(T::kAntialiasingLabel), {0, 3});
        mDialog.AddList(kSamplesList, {1, 3});
        mDialog.AddCheck(kRetraceCheck, Text(T::kSyncWithRetrace), {2, 0, 2});
        mDialog.AddCheck(kPostCheck, Text(T::kPostProcessing), {2, 1, 2});
        mDialog.AddCheck(kSimpleCheck, Text(T::kSimpleShaders), {2, 2, 2});
        mDialog.AddCheck(kWindowedCheck, Text(T::kWindowedMode), {2, 3, 2});
        mDialog.AddButton(kResetButton, Text(T::kResetDefaults), {0, 4});
        AddOkCancel(mDialog, 5, 2);
        mDialog.SetDefaultButton(Dialogs::kOk);
        mDialog.OnChange([this](int id) { Changed(id); });
        Load();
    }

    int Run() { return mDialog.Run(); }

private:
    const sAdapterInfo& Adapter()
    {
        return AdapterOf(mSettings, gLauncher.mAdapters.data(), int(gLauncher.mAdapters.size()));
    }

    void Load()
    {
        const sAdapterInfo& adapter = Adapter();
        mDialog.SetChecked(kRetraceCheck, mSettings.mRetraceSync.mValue != 0);
        mDialog.SetChecked(kPostCheck, mSettings.mPostProcessing.mValue != 0);
        mDialog.SetChecked(kSimpleCheck, mSettings.mSimpleShaders.mValue != 0);
        mDialog.SetChecked(kWindowedCheck, mSettings.mWindowed.mValue != 0);

        mDialog.ClearList(kAdapterList);
        for (const sAdapterInfo& a : gLauncher.mAdapters)
            mDialog.AppendToList(kAdapterList, a.mName.c_str());
        mDialog.SetSelection(kAdapterList, mSettings.mAdapter.mValue);

        mDialog.ClearList(kResolutionList);
        int selected = -1;
        for (size_t i = 0; i < adapter.mResolutions.size(); ++i)
        {
            const sResolution& r = adapter.mResolutions[i];
            mDialog.AppendToList(kResolutionList, (std::to_string(r.mWidth) + "x" + std::to_string(r.mHeight)).c_str());
            if (r.mWidth == mSettings.mWidth.mValue && r.mHeight == mSettings.mHeight.mValue)
                selected = int(i);
        }
        mDialog.SetSelection(kResolutionList, selected);

        mDialog.ClearList(kRefreshList);
        mDialog.AppendToList(kRefreshList, Text(T::kDefaultRate));
        selected = 0;
        const sResolution* resolution = FindResolution(adapter, mSettings.mWidth.mValue, mSettings.mHeight.mValue);
        mRates = resolution ? resolution->mRefreshRates : std::vector<int>();
        for (size_t i = 0; i < mRates.size(); ++i)
        {
            mDialog.AppendToList(kRefreshList, (std::to_string(mRates[i]) + " Hz").c_str());
            if (mRates[i] == mSettings.mRefreshRate.mValue)
                selected = int(i) + 1;
        }
        mDialog.SetSelection(kRefreshList, selected);

        mDialog.ClearList(kSamplesList);
        const sDisplayFormatInfo* format = EffectiveFormat(mSettings, adapter);
        mSamples = format ? format->mMultisamples : std::vector<int>();
        selected = -1;
        for (size_t i = 0; i < mSamples.size(); ++i)
        {
            const int n = mSamples[i];
            mDialog.AppendToList(kSamplesList, n == 0 ? Text(T::kNoMultisampling) : (std::to_string(n) + "x").c_str());
            if (n == mSettings.mMultisamples.mValue)
                selected = int(i);
        }
        mDialog.SetSelection(kSamplesList, selected);
        mDialog.SetEnabled(kRetraceCheck, adapter.mCaps.mRetrace && adapter.mCaps.mImmediate);
    }

    void Changed(int id)
    {
        const sAdapterInfo& adapter = Adapter();
        switch (id)
        {
        case Dialogs::kOk:
        case Dialogs::kCancel: mDialog.End(id); return;
        case kAdapterList:
            if (mDialog.GetSelection(kAdapterList) >= 0)
                mSettings.mAdapter.Set(mDialog.GetSelection(kAdapterList));
            ValidateVideoMode(mSettings, Adapter());
            ClampSettingsToCaps(mSettings, Adapter());
            break;
        case kResolutionList: {
            const int i = mDialog.GetSelection(kResolutionList);
            if (i >= 0 && i < int(adapter.mResolutions.size()))
            {
                mSettings.mWidth.Set(adapter.mResolutions[i].mWidth);
                mSettings.mHeight.Set(adapter.mResolutions[i].mHeight);
            }
            ValidateVideoMode(mSettings, adapter);
            ClampSettingsToCaps(mSettings, adapter);
            break;
        }
        case kRefreshList: {
            const int i = mDialog.GetSelection(kRefreshList);
            mSettings.mRefreshRate.Set(i > 0 && i <= int(mRates.size()) ? mRates[i - 1] : 0);
            ValidateVideoMode(mSettings, adapter);
            break;
        }
        case kSamplesList: {
            const int i = mDialog.GetSelection(kSamplesList);
            if (i >= 0 && i < int(mSamples.size()))
                mSettings.mMultisamples.Set(mSamples[i]);
            ValidateVideoMode(mSettings, adapter);
            break;
        }
        case kRetraceCheck: mSettings.mRetraceSync.Set(mDialog.IsChecked(id)); break;
        case kPostCheck: mSettings.mPostProcessing.Set(mDialog.IsChecked(id)); break;
        case kSimpleCheck: mSettings.mSimpleShaders.Set(mDialog.IsChecked(id)); break;
        case kWindowedCheck: mSettings.mWindowed.Set(mDialog.IsChecked(id)); break;
        case kResetButton: SetDefaultVideoMode(mSettings, adapter); break;
        default: return;
        }
        Load();
    }

    cDialog mDialog;
    sGraphicsSettings& mSettings;
    std::vector<int> mRates;
    std::vector<int> mSamples;
};

// ---- Graphics detail ----------------------------------------------------------------------------------

struct sSliderRow
{
    int mLabel;
    int32_t mCaption;
    int mSlider;
    int mLow;
    int mHigh;
    int mValueLabel;
    int mWords; ///< 3 or 4 level words; 0 shows the number
    sSetting sGraphicsSettings::*mEntry;
};

using S = sGraphicsSettings;
constexpr sSliderRow kRows[] = {
    {1108, T::kVegetation, 1109, 0, 2, 1107, 3, &S::mVegetation},
    {1088, T::kShadows, 1087, 0, 3, 1099, 4, &S::mShadows},
    {1098, T::kCrowds, 1089, 0, 3, 1100, 4, &S::mCrowds},
    {1091, T::kBikeDetail, 1090, 0, 2, 1101, 3, &S::mBikeDetail},
    {1093, T::kMaxBikes, 1092, 10, 20, 1102, 0, &S::mMaxBikes},
    {1095, T::kDrawDistance, 1094, 0, 10, 1103, 0, &S::mDrawDistance},
    {1096, T::kTextureResolution, 1104, 0, 2, 1106, 3, &S::mTextureResolution},
};

// Vegetation, shadows, crowds, bike detail, maximum bikes, draw distance, texture resolution.
constexpr int kPresets[4][7] = {
    {1, 1, 1, 0, 10, 5, 0},
    {2, 1, 1, 1, 20, 7, 1},
    {2, 2, 2, 2, 20, 10, 2},
    {2, 3, 3, 2, 20, 10, 2},
};
constexpr int kCustomPreset = 4;

std::string LevelWord(int words, int value)
{
    if (words == 0)
        return std::to_string(value);
    const int first = words == 4 ? T::kLevelOff : T::kLevelLow;
    return value >= 0 && value < words ? Text(first + value) : std::to_string(value);
}

class cDetailDialog
{
public:
    cDetailDialog(cDialog& owner, sGraphicsSettings& settings)
        : mDialog("Korvan - Advanced Graphics Options", &owner), mSettings(settings)
    {
        mDialog.AddLabel(kPresetLabel, Text(T::kPresets), {0, 0});
        mDialog.AddList(kPresetList, {1, 0, 2});
        mDialog.AddLabel(kHint, Text(T::kCustomHint), {0, 1, 3});
        int row = 2;
        for (const sSliderRow& r : kRows)
        {
            mDialog.AddLabel(r.mLabel, Text(r.mCaption), {0, row});
            mDialog.AddSlider(r.mSlider, r.mLow, r.mHigh, {1, row});
            mDialog.AddLabel(r.mValueLabel, "", {2, row});
            ++row;
        }
        mDialog.AddButton(Dialogs::kOk, Text(T::kOk), {1, row});
        mDialog.AddButton(Dialogs::kCancel, Text(T::kCancel), {2, row});
        mDialog.SetDefaultButton(Dialogs::kOk);
        for (int p = T::kPresetLow; p <= T::kPresetCustom; ++p)
            mDialog.AppendToList(kPresetList, Text(p));
        mDialog.OnChange([this](int id) { Changed(id); });
        ApplyPreset(mSettings.mPreset.mValue);
    }

    int Run() { return mDialog.Run(); }

private:
    void ApplyPreset(int preset)
    {
        mSettings.mPreset.Set(preset);
        mDialog.SetSelection(kPresetList, preset >= 0 && preset <= kCustomPreset ? preset : -1);
        if (preset >= 0 && preset < kCustomPreset)
            for (int i = 0; i < 7; ++i)
                (mSettings.*kRows[i].mEntry).Set(kPresets[preset][i]);
        if (preset >= 0 && preset <= kCustomPreset)
            for (const sSliderRow& r : kRows)
                mDialog.SetEnabled(r.mSlider, preset == kCustomPreset);
        for (const sSliderRow& r : kRows)
        {
            mDialog.SetValue(r.mSlider, (mSettings.*r.mEntry).mValue);
            mDialog.SetCaption(r.mValueLabel, LevelWord(r.mWords, mDialog.GetValue(r.mSlider)).c_str());
        }
    }

    void Changed(int id)
    {
        if (id == Dialogs::kOk || id == Dialogs::kCancel)
        {
            mDialog.End(id);
            return;
        }
        if (id == kPresetList)
        {
            ApplyPreset(mDialog.GetSelection(kPresetList));
            return;
        }
        for (const sSliderRow& r : kRows)
        {
            const int value = mDialog.GetValue(r.mSlider);
            mDialog.SetCaption(r.mValueLabel, LevelWord(r.mWords, value).c_str());
            (mSettings.*r.mEntry).Set(value);
        }
    }

    cDialog mDialog;
    sGraphicsSettings& mSettings;
};

// ---- The hub ------------------------------------------------------------------------------------------

template <typename Dialog>
void RunAdvanced(cDialog& hub, sGraphicsSettings& settings, bool& warned)
{
    if (!warned)
    {
        warned = true;
        if (!Dialogs::ShowMessage(&hub, "Korvan", Text(T::kAdvancedWarning), true))
            return;
    }
    const sGraphicsSettings copy = settings;
    Dialog dialog(hub, settings);
    if (dialog.Run() != Dialogs::kOk)
        settings = copy;
}

} // namespace

void ConfigureGame(cDialog& owner)
{
    if (!EnumerateAdapters(&owner))
        return;
    const sAdapterInfo* adapters = gLauncher.mAdapters.data();
    const int count = int(gLauncher.mAdapters.size());
    sGraphicsSettings settings = ReadGraphicsSettings(gConfig, adapters, count, gLauncher.mClockMHz);

    cDialog hub(Text(T::kGameSettings), &owner);
    hub.AddButton(kHubVideo, Text(T::kAdvancedVideo), {0, 0, 2});
    hub.AddButton(kHubDetail, Text(T::kAdvancedDetail), {0, 1, 2});
    AddOkCancel(hub, 2, 0);
    hub.SetDefaultButton(Dialogs::kOk);
    hub.OnChange([&](int id) {
        if (id == kHubVideo)
            RunAdvanced<cVideoModeDialog>(hub, settings, gVideoWarned);
        else if (id == kHubDetail)
            RunAdvanced<cDetailDialog>(hub, settings, gDetailWarned);
        else
            hub.End(id);
    });
    if (hub.Run() == Dialogs::kOk)
        WriteGraphicsSettings(settings, AdapterOf(settings, adapters, count), gConfig);
}
