#pragma once

namespace Dialogs
{
class cDialog;
}

/// Configure Game: the hub over the video mode and detail dialogs, on one record that reaches the
/// settings store when the hub ends with OK.
void ConfigureGame(Dialogs::cDialog& owner);
