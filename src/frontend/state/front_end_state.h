#pragma once
// The front end, every menu between start-up and a race, is one game state: FrontEndInit runs once per
// entry while the loading screen shows, then FrontEndUpdate once per step and FrontEndDraw once per
// frame. The menu screens are built at each entry and go with the front end's heap level.

void FrontEndInit();
void FrontEndUpdate();
void FrontEndDraw();
