#pragma once

#include <cstddef>

namespace Platform
{

/// The name of the user running the process; "" when unknown. Cut to fit.
void GetUserName(char* out, size_t size);

/// System name and release, such as "Linux 6.1.0"; cut to fit.
void GetSystemDescription(char* out, size_t size);

/// The two-letter language of the user's locale ("de", "en"); "en" when none is set.
void GetUserLanguage(char* out, size_t size);

/// The folder of the running program, without a trailing slash.
void GetProgramFolder(char* out, size_t size);

} // namespace Platform
