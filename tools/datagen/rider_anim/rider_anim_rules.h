#pragma once
// The rule that builds the rider's skeleton and clips into "riders/generic.ark", which the game reads as
// "rider_anims|NAME": the skeleton as "rider.skel"; each pose table (lean, tuck,
// brake, wheelie) as "NAME.animclip" and each gesture (idle, look_back, celebrate, celebrate_wave, crash_tumble,
// crash_slide) as "NAME.animclipz"; and every clip also as "NAME.bac" for the animation library. The
// skeleton and clips are made from the joint table and key poses in this folder, not from a source file.

#include "rules/archive_plan.h"

void AddRiderAnimRules(cArchivePlan& archives);
