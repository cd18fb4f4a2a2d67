#pragma once
// What the menus owe the players after a race, before they show the next menu: a save that failed, each
// new best time, then each goal reached, one message after the other.

/// Shows the first notice still owed and returns true; its answer enters the menus again, which show the
/// next notice or, after the last, the menu.
bool ShowPendingNotice();
