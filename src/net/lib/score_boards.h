#pragma once

// The base of score boards kept by the network library; no class of the game implements one.

#include <cstdint>

#include "net/lib/task.h"

namespace Net
{
class cScoreBoards : public cTask
{
public:
    cScoreBoards() = default;
    void Reset() override
    {
        cTask::Reset();
        mBoards = 4;
    }
    int32_t Boards() const { return mBoards; }

    virtual void BeginBoard(int32_t board) = 0;
    virtual void AddScore(int32_t board, uint32_t uid, int32_t score) = 0;
    virtual void EndBoard(int32_t board) = 0;
    virtual bool Busy() const = 0;

private:
    int32_t mBoards = 4;
};
} // namespace Net
