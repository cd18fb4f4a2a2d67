#include "render/resources/device_resource.h"

namespace Pigmo
{

Core::cIntrusiveList<cDeviceResourceManager>& DeviceResourceList()
{
    static Core::cIntrusiveList<cDeviceResourceManager> list;
    return list;
}

cDeviceResourceManager::cDeviceResourceManager()
{
    DeviceResourceList().PushBack(this);
}

// The list item's own destructor unlinks the manager.
cDeviceResourceManager::~cDeviceResourceManager() = default;

} // namespace Pigmo

void ReleaseDeviceResources()
{
    for (Pigmo::cDeviceResourceManager& manager : Pigmo::DeviceResourceList())
        manager.Release();
}

void RestoreDeviceResources(Gfx::IDevice& device)
{
    for (Pigmo::cDeviceResourceManager& manager : Pigmo::DeviceResourceList())
        manager.Restore(device);
}
