#include "platform/gfx/null/null_device.h"

#include "platform/gfx/device_core.h"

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
    bool ReadPixels(cTexture* target, const sRect& rect, std::vector<uint8_t>& bgra) override
    {
        cTexture* t = target ? target : BackBuffer();
        if (!t->IsTarget() || t->IsDepth() || rect.Width() <= 0 || rect.Height() <= 0 || !Inside(*t, &rect))
            return false;
        bgra.assign(size_t(rect.Width()) * rect.Height() * 4, 0);
        return true;
    }
    void Draw(ePrimitive, uint32_t, uint32_t) override {}
    void DrawIndexed(ePrimitive, int32_t, uint32_t, uint32_t, uint32_t) override {}
    void DrawFromMemory(ePrimitive, uint32_t, const void*, uint32_t) override {}

protected:
    bool CompileNow(cProgram&, std::string*) override { return true; }
    void ReleaseNative(const cResource&) override {}

private:
    static bool Inside(const cTexture& t, const sRect* r)
    {
        return !r || (r->mLeft >= 0 && r->mTop >= 0 && r->mLeft <= r->mRight && r->mTop <= r->mBottom &&
                      uint32_t(r->mRight) <= t.Width() && uint32_t(r->mBottom) <= t.Height());
    }
};

} // namespace

std::unique_ptr<IDevice> CreateNullDevice(const sDeviceSettings& settings)
{
    return std::make_unique<cNullDevice>(settings);
}

} // namespace Gfx
