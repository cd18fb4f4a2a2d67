#pragma once
// The shared machinery of the render-state stack and the sampler-state caches: a wanted value per state, the
// value last sent to the device, an undo stack with marks, and a list of the states touched since the last
// send. Nothing reaches the device until the owner flushes, and then only values that really changed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace RenderState
{

constexpr uint32_t kUnknownValue = 0xFFFFFFFFu;
constexpr size_t kUndoCapacity = 128;
constexpr size_t kMarkCapacity = 16;

/// N states numbered 0 to N - 1.
template <size_t N>
class cStateRecorder
{
public:
    cStateRecorder() { Reset(); }

    /// Records a change; refused, with a debug line, when the undo stack is full.
    bool Record(uint32_t state, uint32_t value);
    void PushMark();
    /// Back to the last mark; true when nothing had been recorded since it.
    bool PopToMark();
    /// Undoes the last n changes (fewer when fewer are recorded).
    void PopCount(uint32_t n);
    /// Wanted = value, applied unknown, dirty; no undo entry.
    void SetDefault(uint32_t state, uint32_t value);
    void Reset();

    uint32_t Wanted(uint32_t state) const { return mWanted[state]; }
    uint32_t Applied(uint32_t state) const { return mApplied[state]; }
    const std::vector<uint32_t>& DirtyList() const { return mDirtyList; }
    size_t UndoDepth() const { return mUndo.size(); }
    size_t MarkDepth() const { return mMarks.size(); }

    /// Calls send(state, wanted) for each dirty state whose value differs from the applied one.
    template <typename Send>
    void Flush(Send&& send)
    {
        for (uint32_t state : mDirtyList)
        {
            mDirty[state] = 0;
            if (mWanted[state] != mApplied[state])
            {
                send(state, mWanted[state]);
                mApplied[state] = mWanted[state];
            }
        }
        mDirtyList.clear();
    }
    /// Calls send(state, applied) for every state whose applied value is known: makes a device that others
    /// have touched agree with what this recorder believes it holds.
    template <typename Send>
    void ResendRecorded(Send&& send) const
    {
        for (uint32_t state = 0; state < N; ++state)
            if (mApplied[state] != kUnknownValue)
                send(state, mApplied[state]);
    }

private:
    struct sUndo
    {
        uint32_t mState;
        uint32_t mPrevious;
    };
    void MarkDirty(uint32_t state);
    void UndoTop();

    std::array<uint32_t, N> mWanted;
    std::array<uint32_t, N> mApplied;
    std::array<uint8_t, N> mDirty;
    std::vector<sUndo> mUndo;
    std::vector<uint32_t> mDirtyList;
    std::vector<size_t> mMarks;
};

void ReportRecorderOverflow(const char* what);

template <size_t N>
bool cStateRecorder<N>::Record(uint32_t state, uint32_t value)
{
    if (state >= N)
        return false;
    if (mUndo.size() >= kUndoCapacity)
    {
        ReportRecorderOverflow("undo stack full; state change refused");
        return false;
    }
    mUndo.push_back({state, mWanted[state]});
    mWanted[state] = value;
    MarkDirty(state);
    return true;
}

template <size_t N>
void cStateRecorder<N>::PushMark()
{
    if (mMarks.size() >= kMarkCapacity)
    {
        ReportRecorderOverflow("mark stack full; mark refused");
        return;
    }
    mMarks.push_back(mUndo.size());
}

template <size_t N>
bool cStateRecorder<N>::PopToMark()
{
    if (mMarks.empty())
    {
        ReportRecorderOverflow("pop without a mark refused");
        return false;
    }
    const size_t mark = mMarks.back();
    mMarks.pop_back();
    if (mark >= mUndo.size())
        return mark == mUndo.size();
    while (mUndo.size() > mark)
        UndoTop();
    return false;
}

template <size_t N>
void cStateRecorder<N>::PopCount(uint32_t n)
{
    for (; n > 0 && !mUndo.empty(); --n)
        UndoTop();
}

template <size_t N>
void cStateRecorder<N>::SetDefault(uint32_t state, uint32_t value)
{
    if (state >= N)
        return;
    mWanted[state] = value;
    mApplied[state] = kUnknownValue;
    MarkDirty(state);
}

template <size_t N>
void cStateRecorder<N>::Reset()
{
    mUndo.clear();
    mUndo.reserve(kUndoCapacity);
    mMarks.clear();
    mMarks.reserve(kMarkCapacity);
    mDirtyList.clear();
    mDirtyList.reserve(N);
    mWanted.fill(0);
    mApplied.fill(kUnknownValue);
    mDirty.fill(0);
}

template <size_t N>
void cStateRecorder<N>::MarkDirty(uint32_t state)
{
    if (!mDirty[state])
    {
        mDirty[state] = 1;
        mDirtyList.push_back(state);
    }
}

template <size_t N>
void cStateRecorder<N>::UndoTop()
{
    const sUndo undo = mUndo.back();
    mUndo.pop_back();
    mWanted[undo.mState] = undo.mPrevious;
    MarkDirty(undo.mState);
}

} // namespace RenderState
