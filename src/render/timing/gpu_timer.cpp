#include "render/timing/gpu_timer.h"

#include "core/debug_output.h"
#include "platform/gfx/device.h"

namespace
{
cGpuTimingRecorder* gRecorder = nullptr;
bool gFrontOn = true;

struct sQuerySupport
{
    const Gfx::IDevice* mDevice = nullptr; ///< The device probed; compared only
    std::array<bool, size_t(Gfx::eQueryType::Count)> mSupported{};
};
sQuerySupport gSupport;
} // namespace

bool IsGpuQuerySupported(Gfx::IDevice& device, Gfx::eQueryType type)
{
    if (type >= Gfx::eQueryType::Count)
        return false;
    if (gSupport.mDevice != &device)
    {
        gSupport.mDevice = &device;
        for (size_t i = 0; i < gSupport.mSupported.size(); ++i)
            gSupport.mSupported[i] = device.CreateQuery(Gfx::eQueryType(i)) != nullptr;
    }
    return gSupport.mSupported[size_t(type)];
}

cGpuTimer::cGpuTimer(Gfx::IDevice& device, Gfx::eQueryType type) : mDevice(device), mType(type)
{
    for (sSlot& slot : mSlots)
        slot.mQuery = device.CreateQuery(type);
}

cGpuTimer::~cGpuTimer()
{
    for (uint32_t i = kRing; i-- > 0;)
    {
        sSlot& slot = mSlots[i];
        if (slot.mState != eSlot::Idle && slot.mQuery)
            while (mDevice.QueryData(*slot.mQuery, nullptr, 0, true) == Gfx::eQueryResult::NotReady)
            {
            }
        slot.mQuery.reset();
    }
}

bool cGpuTimer::IsPoint() const
{
    return mType == Gfx::eQueryType::Timestamp || mType == Gfx::eQueryType::TimestampFrequency;
}

void cGpuTimer::Begin()
{
    sSlot& slot = mSlots[mPosition];
    if (slot.mState != eSlot::Idle || !slot.mQuery)
        return;
    if (IsPoint())
    {
        mDevice.IssueQuery(*slot.mQuery, Gfx::eQueryIssue::End);
        slot.mState = eSlot::Ended;
        Advance();
    }
    else
    {
        mDevice.IssueQuery(*slot.mQuery, Gfx::eQueryIssue::Begin);
        slot.mState = eSlot::Begun;
    }
}

void cGpuTimer::End()
{
    sSlot& slot = mSlots[mPosition];
    if (slot.mState == eSlot::Ended || !slot.mQuery)
        return;
    mDevice.IssueQuery(*slot.mQuery, Gfx::eQueryIssue::End);
    slot.mState = eSlot::Ended;
    Advance();
}

cGpuTimer::eRead cGpuTimer::Read(uint64_t& value, bool flush)
{
    // Reading keeps a position of its own: the ring may hold several frames' queries at once.
    sSlot& slot = mSlots[mReadPosition];
    if (slot.mState != eSlot::Ended || !slot.mQuery)
        return eRead::Nothing;
    value = 0;
    const Gfx::eQueryResult result = mDevice.QueryData(*slot.mQuery, &value, slot.mQuery->DataSize(), flush);
    if (result == Gfx::eQueryResult::NotReady)
        return eRead::NotReady;
    slot.mState = eSlot::Idle;
    mReadPosition = (mReadPosition + 1) % kRing;
    return result == Gfx::eQueryResult::Ready ? eRead::Ready : eRead::Nothing;
}

cGpuTimingRecorder::cGpuTimingRecorder(Gfx::IDevice& device) : mDevice(device)
{
    gRecorder = this;
    using Gfx::eQueryType;
    mOcclusion = IsGpuQuerySupported(device, eQueryType::Occlusion);
    const bool disjoint = IsGpuQuerySupported(device, eQueryType::TimestampDisjoint);
    const bool frequency = IsGpuQuerySupported(device, eQueryType::TimestampFrequency);
    mEnabled = mOcclusion && disjoint && frequency;
    if (disjoint && frequency && IsGpuQuerySupported(device, eQueryType::Timestamp))
    {
        mDisjoint = CreateTimer(eQueryType::TimestampDisjoint);
        mFrequency = CreateTimer(eQueryType::TimestampFrequency);
        mStart = CreateTimer(eQueryType::Timestamp);
        mStop = CreateTimer(eQueryType::Timestamp);
    }
}

cGpuTimingRecorder::~cGpuTimingRecorder()
{
    mTimers.clear();
    if (gRecorder == this)
        gRecorder = nullptr;
}

cGpuTimingRecorder* cGpuTimingRecorder::Get()
{
    return gRecorder;
}

int32_t cGpuTimingRecorder::CreateTimer(Gfx::eQueryType type, int32_t wanted)
{
    if (!IsGpuQuerySupported(mDevice, type))
        return kNoTimer;
    // Numbers are 16 bits with the top one marking an end.
    if (wanted >= int32_t(kEndMark) || (wanted == kNoTimer && mTimers.size() >= kEndMark) ||
        (wanted != kNoTimer && wanted < 0))
        return kNoTimer;
    if (wanted == kNoTimer)
        wanted = int32_t(mTimers.size());
    else if (Timer(wanted))
        return kNoTimer;
    if (size_t(wanted) >= mTimers.size())
        mTimers.resize(size_t(wanted) + 1);
    mTimers[size_t(wanted)] = std::make_unique<cGpuTimer>(mDevice, type);
    return wanted;
}

cGpuTimer* cGpuTimingRecorder::Timer(int32_t number) const
{
    return number >= 0 && size_t(number) < mTimers.size() ? mTimers[size_t(number)].get() : nullptr;
}

bool cGpuTimingRecorder::IsFrameTimer(uint32_t number) const
{
    const int32_t n = int32_t(number);
    return n == mDisjoint || n == mFrequency || n == mStart || n == mStop;
}

void cGpuTimingRecorder::Append(uint16_t entry)
{
    sFrameList& list = mFrames[mWriteFrame];
    if (list.mCount >= kFrameEntries)
    {
        DebugPrintf("gpu timing: more than %u marks in a frame\n", kFrameEntries);
        return;
    }
    list.mEntries[list.mCount++] = entry;
}

void cGpuTimingRecorder::Begin(uint32_t timer)
{
    cGpuTimer* t = Timer(int32_t(timer));
    if (!t)
        return;
    Append(uint16_t(timer));
    t->Begin();
}

void cGpuTimingRecorder::End(uint32_t timer)
{
    cGpuTimer* t = Timer(int32_t(timer));
    if (!t)
        return;
    Append(uint16_t(timer | kEndMark));
    t->End();
}

void cGpuTimingRecorder::BeginFrame()
{
    for (int32_t timer : {mDisjoint, mFrequency, mStart})
        if (timer != kNoTimer)
            Begin(uint32_t(timer));
}

void cGpuTimingRecorder::EndFrame()
{
    for (int32_t timer : {mStop, mDisjoint})
        if (timer != kNoTimer)
            End(uint32_t(timer));
    mWriteFrame = (mWriteFrame + 1) % kFramesInFlight;
    Collect();
}

void cGpuTimingRecorder::Collect()
{
    sFrameList& list = mFrames[mReadFrame];
    if (list.mCount <= 3)
        return;
    cGpuTimer* disjoint = Timer(mDisjoint);
    uint64_t value = 0;
    if (disjoint && disjoint->Read(value, false) == cGpuTimer::eRead::NotReady)
        return;
    sGpuFrameTimes times;
    times.mFrames = mLast.mFrames + 1;
    if (cGpuTimer* t = Timer(mFrequency))
        t->Read(times.mFrequency, false);
    if (cGpuTimer* t = Timer(mStart))
        t->Read(times.mStart, false);
    if (cGpuTimer* t = Timer(mStop))
        t->Read(times.mEnd, false);
    for (uint32_t i = 0; i < list.mCount; ++i)
    {
        const uint16_t entry = list.mEntries[i];
        const uint32_t number = entry & ~uint32_t(kEndMark);
        cGpuTimer* t = Timer(int32_t(number));
        // An occlusion or disjoint query spans its begin and end: its one result belongs to the end.
        if (!t || IsFrameTimer(number) || (!t->IsPoint() && !(entry & kEndMark)))
            continue;
        // The frame's work is done by now; waiting here costs nothing.
        if (t->Read(value, true) == cGpuTimer::eRead::Ready)
            ++times.mTimerResults;
    }
    mLast = times;
    list.mCount = 0;
    mReadFrame = (mReadFrame + 1) % kFramesInFlight;
}

namespace GpuTiming
{
void SetOn(bool on)
{
    gFrontOn = on;
}

bool On()
{
    return gFrontOn;
}

void Begin(uint32_t timer)
{
    if (gFrontOn && gRecorder && gRecorder->Enabled())
        gRecorder->Begin(timer);
}

void End(uint32_t timer)
{
    if (gFrontOn && gRecorder && gRecorder->Enabled())
        gRecorder->End(timer);
}
} // namespace GpuTiming
