#pragma once
// Paths within a folder mount never leave the mount's folder.

#include <string>

/// Rewrites a path within a folder mount as clean components joined by "\": empty and "." components
/// go, ".." removes the component before it. False when a ".." would climb above the folder.
bool VesContainPath(const char* path, std::string& clean);
