#pragma once
// Owners of device objects that a device reset destroys. Every such owner derives from
// cDeviceResourceManager; the renderer releases all of them, in construction order, before it resets the
// device and restores them, in the same order, after.

#include "core/intrusive_list.h"

namespace Gfx
{
class IDevice;
}

namespace Pigmo
{

class cDeviceResourceManager : public Core::cIntrusiveListItem<cDeviceResourceManager>
{
public:
    /// Joins the end of the process-wide list.
    cDeviceResourceManager();
    virtual ~cDeviceResourceManager();

    /// After a reset: make the device objects again.
    virtual void Restore(Gfx::IDevice& device) = 0;
    /// Before a reset: give every device object of the Lost pool up.
    virtual void Release() = 0;

    // The names other subsystems use for the two operations.
    void OnDeviceRestore(Gfx::IDevice& device) { Restore(device); }
    void OnDeviceLost() { Release(); }
};

/// The managers in construction order.
Core::cIntrusiveList<cDeviceResourceManager>& DeviceResourceList();

} // namespace Pigmo

void ReleaseDeviceResources();
void RestoreDeviceResources(Gfx::IDevice& device);
