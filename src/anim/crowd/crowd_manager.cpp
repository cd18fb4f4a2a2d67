#include "anim/crowd/crowd_manager.h"

#include "anim/crowd/character_asset_database.h"
#include "anim/crowd/crowd_frame.h"
#include "anim/crowd/crowd_xml.h"

#include "core/crc.h"
#include "core/debug_output.h"
#include "core/utf8.h"
#include "render/bucket/view.h"
#include "storage/files/handles.h"

#include <algorithm>
#include <cstring>

namespace Crowd
{

using SkinnedModel::gCrowdFrame;
using SkinnedModel::gCrowdRandom;
using SkinnedModel::gCrowdSettings;
using SkinnedModel::RandomRange;

cCrowdManager* cCrowdManager::sInstance = nullptr;

namespace
{
/// Names of 64 bytes or more are skipped unread.
constexpr int32_t kMaxName = 64;

/// Bounded reading of the packed placement: every read past the end fails the whole file.
class cBytes
{
public:
    explicit cBytes(std::span<const uint8_t> bytes) : mBytes(bytes) {}
    bool Ok() const { return mOk; }
    size_t Left() const { return mBytes.size() - mAt; }
    int32_t Int()
    {
        uint32_t v = 0;
        Raw(&v, 4);
        return int32_t(v);
    }
    float Float()
    {
        float v = 0.0f;
        Raw(&v, 4);
        return v;
    }
    void Raw(void* out, size_t n)
    {
        if (!mOk || Left() < n)
        {
            mOk = false;
            std::memset(out, 0, n);
            return;
        }
        std::memcpy(out, mBytes.data() + mAt, n);
        mAt += n;
    }
    void Skip(size_t n)
    {
        if (!mOk || Left() < n)
            mOk = false;
        else
            mAt += n;
    }
    /// The stored length counts the name's terminator; the name is kept terminated whatever it holds.
    std::string String()
    {
        const int32_t length = Int();
        if (!mOk || length < 0)
        {
            mOk = false;
            return {};
        }
        if (length >= kMaxName)
        {
            Skip(size_t(length) + size_t(length % 4));
            return {};
        }
        char text[kMaxName] = {};
        Raw(text, size_t(length));
        Skip(size_t(length % 4));
        text[kMaxName - 1] = 0;
        return std::string(text, strnlen(text, size_t(kMaxName)));
    }
    bool Tag(const char* tag)
    {
        char t[4] = {};
        Raw(t, 4);
        return mOk && std::memcmp(t, tag, 4) == 0;
    }

private:
    std::span<const uint8_t> mBytes;
    size_t mAt = 0;
    bool mOk = true;
};

Vector4 ReadSphere(cBytes& in)
{
    Vector4 s;
    s.x = in.Float();
    s.y = in.Float();
    s.z = in.Float();
    s.w = in.Float();
    return s;
}

void ReadPose(cBytes& in, Vector3& position, Vector4& q)
{
    position.x = in.Float();
    position.y = in.Float();
    position.z = in.Float();
    q.x = in.Float();
    q.y = in.Float();
    q.z = in.Float();
    q.w = in.Float();
}

void DropOuts(int32_t& outfit, int32_t& placement)
{
    if (outfit >= 0 && RandomRange(100) < gCrowdSettings.mOutfitDropOut)
        outfit = -1;
    if (placement >= 0 && RandomRange(100) < gCrowdSettings.mPlacementDropOut)
        placement = -1;
}

std::string BaseName(const char* path)
{
    const std::string p = path;
    const size_t slash = p.find_last_of('/'), dot = p.find_last_of('.');
    if (slash == std::string::npos || dot == std::string::npos || dot < slash)
        return p;
    return p.substr(slash + 1, dot - slash - 1);
}
} // namespace

Matrix43 StoredTransform(const Vector3& position, const Vector4& quaternion)
{
    Matrix43 m;
    m.SetIdentity();
    m.SetRotationFromQuat(quaternion);
    m.mTranslation = position;
    return m;
}

void ApplyRandomScale(Matrix43& frame)
{
    const float s = gCrowdSettings.mScaleMin + gCrowdRandom.NextFloat(gCrowdSettings.mScaleRange);
    (void)gCrowdRandom.NextFloat(gCrowdSettings.mScaleRange);
    for (int r = 0; r < 3; ++r)
        frame.mRow[r] = frame.mRow[r] * s;
}

cCrowdManager::cCrowdManager()
{
    sInstance = this;
}

cCrowdManager::~cCrowdManager()
{
    if (sInstance == this)
        sInstance = nullptr;
}

cCrowdManager* cCrowdManager::Get()
{
    return sInstance;
}

bool cCrowdManager::LoadAssetDatabase(const char* path)
{
    return SkinnedModel::cCharacterAssetDatabase::Get().Load(path);
}

bool cCrowdManager::LoadAnimationConfig(const char* path)
{
    mClipRecords.clear();
    mSequences.clear();
    mSequenceProps.clear();
    std::unique_ptr<SkinnedModel::cCrowdXml> x = SkinnedModel::cCrowdXml::Open(path);
    if (!x || !x->Enter("AnimRoot"))
        return false;
    if (x->Enter("AnimClips"))
    {
        if (x->FirstChild())
        {
            do
            {
                if (std::strcmp(x->Name(), "AnimClip") != 0)
                    continue;
                SkinnedModel::sAnimClipRecord r;
                Utf8CopyBounded(r.mFilename, sizeof(r.mFilename), x->Text("Filename").c_str());
                r.mSpeed = x->Float("Speed", 1.0f);
                r.mLoop = x->Bool("Loop", false);
                r.mStartTime = x->Float("StartTime", 0.0f);
                r.mParticleBegin = x->Float("Particle_Begin", -1.0f);
                r.mParticleEnd = x->Float("Particle_End", -1.0f);
                mClipRecords.push_back(r);
            } while (x->NextSibling());
            x->Leave();
        }
        x->Leave();
    }
    if (x->Enter("ClipSequences"))
    {
        mSequencesPerState = uint32_t(std::max(0, x->Int("Num_Sequences_Per_State", 0)));
        if (x->FirstChild())
        {
            do
            {
                if (std::strcmp(x->Name(), "ClipSequence") != 0)
                    continue;
                SkinnedModel::cAnimClipSequence s;
                uint32_t prop = 0;
                if (x->Has("Prop"))
                    prop = SkinnedModel::cCharacterAssetDatabase::Get().FindPartFlag(x->Text("Prop"));
                int32_t clips[SkinnedModel::cAnimClipSequence::kMaxClips];
                for (int32_t i = 0; i < SkinnedModel::cAnimClipSequence::kMaxClips; ++i)
                {
                    const std::string attribute = "Clip" + std::to_string(i + 1);
                    clips[i] = x->Has(attribute.c_str()) ? FindClip(x->Text(attribute.c_str()).c_str()) : -1;
                }
                s.SetClips(clips);
                s.mTransitionClip = x->Has("Transition_Clip") ? FindClip(x->Text("Transition_Clip").c_str()) : -1;
                s.mParticleFrequency = x->Float("Particle_Frequency", -1.0f);
                const std::string effect = x->Text("Particle_Effect");
                s.mParticleEffect = effect.empty() ? 0xFFFFFFFFu : ~Crc32(effect.data(), effect.size(), 0xFFFFFFFFu);
                mSequences.push_back(s);
                mSequenceProps.push_back(prop);
            } while (x->NextSibling());
            x->Leave();
        }
        x->Leave();
    }
    x->Leave();
    if (mClipRecords.empty())
    {
        DebugPrintf("The crowd's clip configuration '%s' lists no clip\n", path);
        mSequences.clear();
        mSequenceProps.clear();
        return false;
    }
    return true;
}

int32_t cCrowdManager::FindClip(const char* name) const
{
    for (size_t i = 0; i < mClipRecords.size(); ++i)
        if (Utf8CompareNoCase(BaseName(mClipRecords[i].mFilename).c_str(), name) == 0)
            return int32_t(i);
    return -1;
}

const SkinnedModel::cAnimClipSequence* cCrowdManager::FindSequence(uint32_t partFlags) const
{
    for (size_t i = 0; i < mSequences.size(); ++i)
        if (mSequenceProps[i] & partFlags)
            return &mSequences[i];
    return nullptr;
}

bool cCrowdManager::LoadCrowd(const char* path)
{
    if (!VesProbe(path))
        return false;
    Loader loader(path);
    if (!loader.IsOpen())
    {
        DebugPrintf("Cannot open the crowd placement '%s'\n", path);
        return false;
    }
    std::vector<uint8_t> bytes(loader.Remaining());
    if (loader.Read(bytes.data(), uint32_t(bytes.size())) != bytes.size())
    {
        DebugPrintf("Cannot read the crowd placement '%s'\n", path);
        return false;
    }
    return ReadSmart(bytes, path);
}

bool cCrowdManager::ReadSmart(std::span<const uint8_t> bytes, const char* name)
{
    cBytes in(bytes);
    const auto refuse = [&](const char* why) {
        DebugPrintf("The crowd placement '%s' is damaged (%s): no crowd\n", name, why);
        mGroups.clear();
        mImposterGroups.clear();
        return false;
    };
    if (!in.Tag("SCD3"))
        return refuse("wrong start tag");
    const int32_t groups = in.Int(), imposterGroups = in.Int();
    // The smallest group is its count and sphere.
    if (!in.Ok() || groups < 0 || imposterGroups < 0 || uint64_t(groups) + uint64_t(imposterGroups) > in.Left() / 20)
        return refuse("group counts beyond the file");
    for (int32_t g = 0; g < groups; ++g)
    {
        std::unique_ptr<cCrowdGroup> group = CreateCrowdGroup();
        const int32_t n = in.Int();
        // A member takes at least its two name lengths, outfit, placement and pose: 44 bytes.
        if (!in.Ok() || n < 0 || uint64_t(n) > in.Left() / 44)
            return refuse("member count beyond the file");
        group->SetMemberCount(n);
        group->SetBoundingSphere(ReadSphere(in));
        for (int32_t i = 0; i < n; ++i)
        {
            sMemberRecord r;
            r.mModelFile = in.String();
            r.mModelBase = in.String();
            r.mOutfit = in.Int();
            r.mPlacement = in.Int();
            Vector3 position;
            Vector4 q;
            ReadPose(in, position, q);
            if (!in.Ok())
                return refuse("a member runs past the end");
            Matrix43 frame = StoredTransform(position, q);
            ApplyRandomScale(frame);
            DropOuts(r.mOutfit, r.mPlacement);
            if (r.mOutfit >= 0 && r.mPlacement >= 0)
                r.mOutfit = -1;
            if (std::unique_ptr<SkinnedModel::cAnimatedCharacter> member = group->CreateMember(r))
            {
                member->SetWorldMatrix(frame);
                member->ComputeBounds();
                group->AddMember(std::move(member));
            }
        }
        mGroups.push_back(std::move(group));
    }
    for (int32_t g = 0; g < imposterGroups; ++g)
    {
        std::unique_ptr<cImposterGroup> group = CreateImposterGroup();
        const int32_t n = in.Int();
        if (!in.Ok() || n < 0 || uint64_t(n) > in.Left() / 36)
            return refuse("imposter count beyond the file");
        group->SetInstanceCount(n);
        group->SetBoundingSphere(ReadSphere(in));
        for (int32_t i = 0; i < n; ++i)
        {
            Vector3 position;
            Vector4 q;
            ReadPose(in, position, q);
            Matrix43 frame = StoredTransform(position, q);
            ApplyRandomScale(frame);
            int32_t outfit = in.Int(), placement = in.Int();
            if (!in.Ok())
                return refuse("an imposter runs past the end");
            DropOuts(outfit, placement);
            group->SetInstance(i, frame, outfit, placement);
        }
        mImposterGroups.push_back(std::move(group));
    }
    if (!in.Tag("ECD3"))
        return refuse("wrong end tag");
    return true;
}

void cCrowdManager::Unload()
{
    mVisible.clear();
    mGroups.clear();
    mImposterGroups.clear();
    mClipRecords.clear();
    mSequences.clear();
    mSequenceProps.clear();
    gCrowdFrame.mVisibleCount = gCrowdFrame.mCulledCount = gCrowdFrame.mOverflowCount = 0;
}

void cCrowdManager::UpdateForCamera(cCameraView& camera, bool collect, bool forceLowLod)
{
    const int32_t view = std::clamp(camera.mViewIndex, 0, cCrowdGroup::kViews - 1);
    for (const auto& g : mGroups)
        g->UpdateForCamera(camera, view, forceLowLod);
    for (const auto& g : mImposterGroups)
        g->UpdateForCamera(camera, view);
    if (!collect)
        return;
    std::stable_sort(mGroups.begin(), mGroups.end(),
                     [view](const auto& a, const auto& b) { return a->ViewDistance(view) < b->ViewDistance(view); });
    gCrowdFrame.mVisibleCount = gCrowdFrame.mCulledCount = gCrowdFrame.mOverflowCount = 0;
    mVisible.clear();
    for (const auto& g : mGroups)
        g->CollectVisible(mVisible);
    std::stable_sort(mVisible.begin(), mVisible.end(),
                     [](const auto* a, const auto* b) { return a->Distance() < b->Distance(); });
}

void cCrowdManager::UpdateVisible(float dt)
{
    gCrowdFrame.mSkinnedCount = gCrowdFrame.mLodCount[0] = gCrowdFrame.mLodCount[1] = 0;
    gCrowdFrame.mRenderModeCount = 0;
    const size_t n = std::min(mVisible.size(), size_t(std::max(gCrowdSettings.mMaxVisible, 0)));
    for (size_t i = 0; i < n; ++i)
        mVisible[i]->ChooseRenderMode();
    for (size_t i = 0; i < n; ++i)
        mVisible[i]->SetTransform(dt);
    std::stable_sort(mImposterGroups.begin(), mImposterGroups.end(),
                     [](const auto& a, const auto& b) { return a->Distance() < b->Distance(); });
    for (const auto& g : mImposterGroups)
        g->SetTransform(dt);
}

void cCrowdManager::UpdateAll(float dt)
{
    gCrowdFrame.mSkinnedCount = gCrowdFrame.mLodCount[0] = gCrowdFrame.mLodCount[1] = 0;
    gCrowdFrame.mRenderModeCount = 0;
    for (const auto& g : mGroups)
        g->ChooseRenderModes();
    for (const auto& g : mGroups)
        g->SetTransform(dt);
    for (const auto& g : mImposterGroups)
        g->SetTransform(dt);
}

void cCrowdManager::FlipAll() {}

} // namespace Crowd
