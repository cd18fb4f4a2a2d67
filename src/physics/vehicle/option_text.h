#pragma once
// The option text of the generic vehicles: white-space separated tokens in a buffer that the reader cuts
// up in place. "//" starts a comment to the end of the line, a keyword beginning with "NP" skips its line,
// keywords match in any case, and "END" (upper case) ends the text. Values follow their keyword as
// tokens of their own.
#include "core/maths/vector3.h"
#include "core/maths/vector4.h"

#include <cstdint>

/// The position of a reader in its text.
struct sOptionCursor
{
    char* mAt = nullptr;
    bool mEnded = false;     ///< The text or "END" has been reached
    bool mLineEnded = false; ///< The last token ended its line
};

/// The next token, or null at the end (then the cursor is ended).
const char* NextOptionToken(sOptionCursor& cursor);
/// Moves to the next line feed.
void SkipOptionLine(sOptionCursor& cursor);
/// The longest leading decimal number of the next token, 0 when there is none.
int ReadOptionFloat(sOptionCursor& cursor, float& out);
int ReadOptionInt(sOptionCursor& cursor, int32_t& out);
/// 1 for "TRUE", "T" or "1" in any case, else 0.
int ReadOptionBool(sOptionCursor& cursor, int32_t& out);
int ReadOptionVector(sOptionCursor& cursor, Vector3& out);
int ReadOptionVector4(sOptionCursor& cursor, Vector4& out);
/// Reads count values, at most capacity of them; the rest of a longer list stays unread.
int ReadOptionList(sOptionCursor& cursor, float* out, int count, int capacity);
/// Case-blind comparison of a keyword.
bool IsOptionKeyword(const char* token, const char* keyword);
