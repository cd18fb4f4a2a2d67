#include "render/shader/sampler_pairs.h"

#include <array>

namespace
{
using Gfx::eAddress;
using Gfx::eFilter;
using Gfx::eSamplerState;

enum class eValueTable : uint8_t
{
    AsStored,
    Address,
    Filter,
};

struct sStateCode
{
    eSamplerState mState;
    eValueTable mTable;
};

constexpr std::array<sStateCode, 10> kStateCodes = {{
    {eSamplerState::AddressU, eValueTable::Address},
    {eSamplerState::AddressV, eValueTable::Address},
    {eSamplerState::AddressW, eValueTable::Address},
    {eSamplerState::BorderColour, eValueTable::AsStored},
    {eSamplerState::MagFilter, eValueTable::Filter},
    {eSamplerState::MinFilter, eValueTable::Filter},
    {eSamplerState::MipFilter, eValueTable::Filter},
    {eSamplerState::MipLodBias, eValueTable::AsStored},
    {eSamplerState::MaxMipLevel, eValueTable::AsStored},
    {eSamplerState::MaxAnisotropy, eValueTable::AsStored},
}};

// Code 3 was a border mode once; the files still hold it and it reads as clamp.
constexpr std::array<eAddress, 5> kAddressCodes = {eAddress::Wrap, eAddress::Mirror, eAddress::Clamp, eAddress::Clamp,
                                                   eAddress::MirrorOnce};
constexpr std::array<eFilter, 4> kFilterCodes = {eFilter::None, eFilter::Point, eFilter::Linear, eFilter::Anisotropic};

} // namespace

bool SamplerPairFromMaterialCodes(uint32_t stateCode, uint32_t valueCode, sSamplerPair& pair)
{
    if (stateCode >= kStateCodes.size())
        return false;
    const sStateCode& code = kStateCodes[stateCode];
    uint32_t value = valueCode;
    switch (code.mTable)
    {
    case eValueTable::AsStored: break;
    case eValueTable::Address:
        if (valueCode >= kAddressCodes.size())
            return false;
        value = uint32_t(kAddressCodes[valueCode]);
        break;
    case eValueTable::Filter:
        if (valueCode >= kFilterCodes.size())
            return false;
        value = uint32_t(kFilterCodes[valueCode]);
        break;
    }
    pair = {code.mState, value};
    return true;
}
