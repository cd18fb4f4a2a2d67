#pragma once
// The option text of the generic vehicles: white-space separated tokens in a buffer that the reader cuts
// up in place. "//" starts a comment to the end of the line, a keyword beginning with "NP" skips its line,
// keywords match in any case, and "END" (upper case) ends the text. Values follow their keyword as
// tokens of their own.
#include "core/maths/vector3.h"
#include "core/maths/vector4.h"
#include "physics/body.h"
#include "physics/vehicle/brake.h"
#include "physics/vehicle/engine.h"
#include "physics/vehicle/gearbox.h"
#include "physics/wheel.h"

#include <cstddef>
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

/// Keyword readers shared by the vehicles' option texts: each reads the value of token when it is one
/// of its keywords and answers whether it was. Counts are limited to their lists' capacities.
bool ReadEngineOption(const char* token, sOptionCursor& cursor, sEngineSetup& engine);
/// "NGEARS", "GEARRATIOS" (ratio, up-shift revs at blend 0, down-shift revs per gear), "GEARCHANGETIME",
/// "GEARMULTIPLIER".
bool ReadGearboxOption(const char* token, sOptionCursor& cursor, sGearboxSetup& gearbox);
bool ReadBrakeOption(const char* token, sOptionCursor& cursor, sBrakeSetup& brake, const char* curveKeyword);
/// The wheel keywords; the spin and lock rates only withRates.
bool ReadWheelOption(const char* token, sOptionCursor& cursor, sWheelSetup& wheel, bool withRates);
/// "MASS", "FRICTION", "HARDNESS".
bool ReadBodyOption(const char* token, sOptionCursor& cursor, sBodySetup& body);
/// A token whose first two characters are "NP" (any case) skips the rest of its line.
bool IsSkipLineKeyword(const char* token);
/// A counted list under two keywords: countKeyword sets count, held within capacity; listKeyword, which
/// must come after it, reads that many samples.
bool ReadCurveOption(const char* token, sOptionCursor& cursor, const char* countKeyword, const char* listKeyword,
                     int32_t& count, float* samples, int capacity);
/// The same for a list of collision shapes (spheres or planes), four values each.
bool ReadShapesOption(const char* token, sOptionCursor& cursor, const char* countKeyword, const char* listKeyword,
                      int32_t& count, Vector4* shapes, int capacity);

/// Hands read(token, cursor) every token of text but those that skip their line.
template <class Read>
void ForEachOptionToken(char* text, Read&& read)
{
    sOptionCursor cursor{text};
    while (const char* token = NextOptionToken(cursor))
    {
        if (IsSkipLineKeyword(token))
            SkipOptionLine(cursor);
        else
            read(token, cursor);
    }
}

/// A float setting of a record and its keyword.
template <class T>
struct sFloatKeyword
{
    const char* mKeyword;
    float T::*mField;
};

/// Reads the setting that token names in the table; false when it names none.
template <class T, size_t N>
bool ReadFloatKeyword(const char* token, sOptionCursor& cursor, T& record, const sFloatKeyword<T> (&table)[N])
{
    for (const sFloatKeyword<T>& k : table)
        if (IsOptionKeyword(token, k.mKeyword))
        {
            ReadOptionFloat(cursor, record.*k.mField);
            return true;
        }
    return false;
}
