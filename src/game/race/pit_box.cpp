#include "game/race/pit_box.h"

bool EntersPitBox(sPitBoxWatch& watch, const Vector3& bike, float speed, const Vector3& box)
{
    const float distance = Vector3Length(bike - box);
    if (distance > kPitBoxLeave)
        watch.mLeft = true;
    if (!watch.mLeft || distance > kPitBoxReach || speed > kPitBoxSpeed)
        return false;
    // The box is entered once; the session's end follows.
    watch.mLeft = false;
    return true;
}
