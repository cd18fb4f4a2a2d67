#pragma once
// Writers of the rider's own animation files, read in order by the race and the front end:
//   ".animclip", a pose table: i32 bones per frame B; i32 frames F; F x B records, frame-major, of three
//       floats (local translation) and four int16 (the rotation's x, y, z, w, each c standing for
//       (c + 32767) x 2 / 65533 - 1).
//   ".animclipz", a compressed clip: i32 header word (the frame count); i32 stream size S; S bytes. Per
//       frame, per bone, seven channels (translation x, y, z as 32-bit floats, rotation x, y, z, w as int16),
//       each run-length coded across frames: a signed control byte c < 0 starts a literal run of -c frames,
//       each reading its own value; c >= 0 a repeat run of c frames (0 counts as 1) whose value follows.
//   The reader stops once it reaches the stream's last byte, so the last frame always starts a run.

#include "anim/clips/bone_transform.h"

#include <cstdint>
#include <vector>

namespace RiderAnim
{

using RiderFrame = std::vector<Vetrin::sBoneTransform>; ///< One local transform per joint

std::vector<uint8_t> WriteRiderPoseTable(const std::vector<RiderFrame>& frames);
std::vector<uint8_t> WriteRiderCompressedClip(const std::vector<RiderFrame>& frames);

} // namespace RiderAnim
