#include "platform/gfx/null/null_device.h"

#include "platform/gfx/device_core.h"

#include <chrono>
#include <cstring>

namespace Gfx
{
namespace
{

class cNullDevice final : public cDeviceCore
{
public:
    explicit cNullDevice(const sDeviceSettings& settings) : cDeviceCore(settings)
    {
        mAdapter = {"null device", "none"};
        MakeBackBuffer();
    }

    eDeviceStatus Status() const override { return mLost ? eDeviceStatus::NeedsReset : eDeviceStatus::Ready; }
    bool Present() override { return !mLost; }
    bool Reset(const sDeviceSettings& settings, std::string* reason) override
    {
        if (!PrepareReset(settings, reason))
            return false;
        MakeBackBuffer();
        SetDefaultStates();
        mLost = false;
        return true;
    }
    void SimulateLoss() override { mLost = true; }
    bool BeginScene() override { return !mLost; }
    void EndScene() override {}
    void EvictManaged() override {}

    void Clear(uint32_t, uint32_t, float, uint32_t) override {}
    bool Copy(cTexture* source, const sRect* sourceRect, cTexture* dest, const sRect* destRect, eFilter) override
    {
        cTexture* s = source ? source : BackBuffer();
        cTexture* d = dest ? dest : BackBuffer();
        return Inside(*s, sourceRect) && Inside(*d, destRect) && s->IsDepth() == d->IsDepth();
    }
    bool ReadPixels(cTexture* target, const sRect& rect, std::vector<uint8_t>& bgra, uint32_t level) override
    {
        cTexture* t = target ? target : BackBuffer();
        if (!t->IsTarget() || t->IsDepth() || level >= t->Levels() || rect.Width() <= 0 || rect.Height() <= 0 ||
            !Inside(*t, &rect, level))
            return false;
        bgra.assign(size_t(rect.Width()) * rect.Height() * 4, 0);
        return true;
    }
    void Draw(ePrimitive, uint32_t, uint32_t) override {}
    void DrawIndexed(ePrimitive, int32_t, uint32_t, uint32_t, uint32_t) override {}
    void DrawFromMemory(ePrimitive, uint32_t, const void*, uint32_t) override {}

    // Nothing is drawn, so no sample passes and the clock never jumps; timestamps are the CPU's, in
    // nanoseconds, and ready at once.
    void IssueQuery(cQuery& query, eQueryIssue issue) override
    {
        if (issue == eQueryIssue::Begin)
        {
            query.mState = cQuery::eState::Building;
            return;
        }
        query.mState = cQuery::eState::Issued;
        switch (query.Type())
        {
        case eQueryType::Timestamp:
            query.mValue = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
            break;
        case eQueryType::TimestampFrequency: query.mValue = 1000000000u; break;
        default: query.mValue = 0; break;
        }
    }
    eQueryResult QueryData(cQuery& query, void* data, uint32_t bytes, bool) override
    {
        if (query.mState != cQuery::eState::Issued || (data && bytes < query.DataSize()))
            return eQueryResult::Failed;
        if (data)
            std::memcpy(data, &query.mValue, query.DataSize());
        return eQueryResult::Ready;
    }

protected:
    bool IsQuerySupported(eQueryType type) const override { return type <= eQueryType::TimestampFrequency; }
    bool CompileNow(cProgram&, std::string*) override { return true; }
    void ReleaseNative(const cResource&) override {}

private:
    static bool Inside(const cTexture& t, const sRect* r, uint32_t level = 0)
    {
        return !r || (r->mLeft >= 0 && r->mTop >= 0 && r->mLeft <= r->mRight && r->mTop <= r->mBottom &&
                      uint32_t(r->mRight) <= t.Width(level) && uint32_t(r->mBottom) <= t.Height(level));
    }
};

} // namespace

std::unique_ptr<IDevice> CreateNullDevice(const sDeviceSettings& settings)
{
    return std::make_unique<cNullDevice>(settings);
}

} // namespace Gfx
