#pragma once

/// Runs the main dialog until Play or Quit; returns the process's exit code.
int RunMainDialog();
