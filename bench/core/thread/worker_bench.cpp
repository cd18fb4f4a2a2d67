#include <benchmark/benchmark.h>

#include <memory>

#include "core/thread/frame_sync.h"
#include "core/thread/thread.h"
#include "core/thread/worker_manager.h"

namespace
{

int WorkerBody(Thread::cCallbackThread*)
{
    cWorkerManager::Get()->RunWorker0();
    return 0;
}

/// The end-of-frame hand-over with one worker: wait, flip, release, with a small job per frame.
void BM_FrameHandOver(benchmark::State& state)
{
    cFrameSync sync;
    cWorkerManager workers;
    Thread::cCallbackThread thread("Worker0", WorkerBody);
    sWorkerRecord record;
    record.mThread = &thread;
    record.mWait = WorkerWaitForFrame;
    workers.AddWorker(record);
    sync.AddThreadHandle(&thread);
    thread.Start();
    static volatile int sink = 0;
    for (auto _ : state)
    {
        workers.AddJob(sJob{[](uintptr_t, uintptr_t, uintptr_t) { sink = sink + 1; }}, 0);
        sync.WaitUntilAllReady(1);
        workers.FlipJobLists();
        sync.ReleaseWorkers(1);
    }
    thread.Terminate(0);
    sync.WaitForThreads();
}
BENCHMARK(BM_FrameHandOver)->UseRealTime();

} // namespace
