#pragma once
// Objects of the legacy layer whose device objects a reset destroys. They are registered in order and
// released before, restored after every reset; the registry shrinks back at each heap-level pop.

#include "render/resources/device_resource.h"

#include <cstdint>

class LosableResource
{
public:
    virtual ~LosableResource() = default;
    virtual void Release() = 0;
    virtual void Restore() = 0;
};

constexpr uint32_t kMaxLosableResources = 256;
constexpr uint32_t kMaxLosableMarks = 4;

/// False, with a debug line, when the registry is full.
bool RegisterLosableResource(LosableResource* resource);
/// Removes a resource that goes before its heap level is popped.
void UnregisterLosableResource(LosableResource* resource);
void ReleaseLosableResources();
void RestoreLosableResources();
void PushLosableMark();
void PopLosableMark();
uint32_t LosableResourceCount();

/// The bridge to the renderer's device-resource list.
class cLosableResouceManager : public Pigmo::cDeviceResourceManager
{
public:
    void Restore(Gfx::IDevice& device) override;
    void Release() override;
};
