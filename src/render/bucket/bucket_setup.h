#pragma once
// The game's fixed set of render buckets: shadow casters, reflection casters and the buckets of the main
// view, in drawing order. The vegetation manager adds its four buckets to the same manager.

#include "render/bucket/bucket_manager.h"

#include "core/signals.h"

#include <memory>

/// Pass-mask bits of the buckets.
enum eBucketPass : uint32_t
{
    kPassOffscreen = 1,    ///< Inactive unless a pass activates it
    kPassMain = 2,         ///< The main view
    kPassShadow = 64,      ///< Real-time shadow casters
    kPassReflection = 128, ///< Track reflection
};

class cBucketSetup : public Signals::cReceiver<Signals::cNoLock>
{
public:
    static constexpr uint32_t kCapacity = 32;
    static constexpr uint32_t kSaveDepth = 1;

    /// Registers buckets of another owner (the vegetation's) in their place, after "sky".
    using RegisterAfterSkyFn = void (*)(cRenderableBucketManager& manager);

    /// Needs the current render-state stack to record the buckets' states.
    explicit cBucketSetup(RegisterAfterSkyFn afterSky = nullptr);
    ~cBucketSetup();

    cRenderableBucketManager& Manager() { return *mManager; }

private:
    std::unique_ptr<cRenderableBucketManager> mManager;
};
