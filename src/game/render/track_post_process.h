#pragma once
// The track's tone-mapping and bloom tuning handed to the post-processing chain: once after the track is
// loaded (with the chain's enabled flag), then every race frame before the draw.

#include "race/track_config.h"

class cToneMapPass;
class cBloomPass;

/// Writes one blended frame of the track's tuning into the two passes.
void WriteTrackPostFrame(const sTrackPostFrame& frame, cToneMapPass& toneMap, cBloomPass& bloom);
/// The blend of the track's two sets at t into the chain, when there is one.
void ApplyTrackPostProcessing(const cTrackConfig& config, float t);
/// After loading: the chain's enabled flag and depth of field from the track, a fresh adaptation, then the
/// frame at t.
void ApplyTrackPostProcessingAfterLoad(const cTrackConfig& config, float t);
