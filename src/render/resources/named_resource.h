#pragma once
// The named base of the renderer's shared resources (texture managers, material sets, models).

#include <string>
#include <string_view>

namespace Pigmo2
{

class cResource
{
public:
    explicit cResource(std::string_view name) : mName(name) {}
    virtual ~cResource() = default;
    cResource(const cResource&) = delete;
    cResource& operator=(const cResource&) = delete;

    const std::string& Name() const { return mName; }

private:
    std::string mName;
};

} // namespace Pigmo2
