#pragma once
// The race state's draw function: the race's views, and the count of pictures that race control and
// the report read.

void RaceDraw();
