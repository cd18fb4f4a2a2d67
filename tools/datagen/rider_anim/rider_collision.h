#pragma once
// The rider's collision spheres: head, torso, hips, arms and legs, each carried by one joint of the
// skeleton, written as the ".animcoll" file: u32 sphere count N, then N records of f32 x, y, z (the centre
// in its joint's space), f32 radius and u32 joint index, little-endian.

#include <cstdint>
#include <vector>

namespace RiderAnim
{

std::vector<uint8_t> WriteRiderCollision();

} // namespace RiderAnim
