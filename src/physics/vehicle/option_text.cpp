#include "physics/vehicle/option_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// The longest leading decimal number of a token (sign, digits, fraction, exponent), 0 when it has none.
double LeadingNumber(const char* token)
{
    const char* p = token;
    if (*p == '+' || *p == '-')
        ++p;
    const char* digits = p;
    while (std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '.')
        for (++p; std::isdigit(static_cast<unsigned char>(*p));)
            ++p;
    if (p == digits || (p == digits + 1 && *digits == '.'))
        return 0.0;
    if (*p == 'e' || *p == 'E')
    {
        const char* e = p + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (std::isdigit(static_cast<unsigned char>(*e)))
            for (p = e; std::isdigit(static_cast<unsigned char>(*p));)
                ++p;
    }
    char number[64];
    const size_t n = std::min<size_t>(static_cast<size_t>(p - token), sizeof(number) - 1);
    std::memcpy(number, token, n);
    number[n] = '\0';
    return std::strtod(number, nullptr);
}

} // namespace

const char* NextOptionToken(sOptionCursor& cursor)
{
    while (!cursor.mEnded && cursor.mAt != nullptr)
    {
        while (*cursor.mAt != '\0' && IsBlank(*cursor.mAt))
            ++cursor.mAt;
        if (*cursor.mAt == '\0')
            break;
        if (cursor.mAt[0] == '/' && cursor.mAt[1] == '/')
        {
            cursor.mLineEnded = false;
            SkipOptionLine(cursor);
            continue;
        }
        char* token = cursor.mAt;
        while (*cursor.mAt != '\0' && !IsBlank(*cursor.mAt))
            ++cursor.mAt;
        cursor.mLineEnded = *cursor.mAt == '\n';
        if (*cursor.mAt != '\0')
            *cursor.mAt++ = '\0'; // the blank that ends the token becomes its terminator
        if (std::strcmp(token, "END") == 0)
            break;
        return token;
    }
    cursor.mEnded = true;
    return nullptr;
}

void SkipOptionLine(sOptionCursor& cursor)
{
    // A token that ended its line leaves nothing of that line to skip.
    if (cursor.mAt == nullptr || cursor.mLineEnded)
        return;
    while (*cursor.mAt != '\0' && *cursor.mAt != '\n')
        ++cursor.mAt;
}

int ReadOptionFloat(sOptionCursor& cursor, float& out)
{
    const char* token = NextOptionToken(cursor);
    out = token != nullptr ? static_cast<float>(LeadingNumber(token)) : 0.0f;
    return 1;
}

int ReadOptionInt(sOptionCursor& cursor, int32_t& out)
{
    const char* token = NextOptionToken(cursor);
    out = token != nullptr ? static_cast<int32_t>(std::strtol(token, nullptr, 10)) : 0;
    return 1;
}

int ReadOptionBool(sOptionCursor& cursor, int32_t& out)
{
    const char* token = NextOptionToken(cursor);
    out = token != nullptr &&
                  (IsOptionKeyword(token, "TRUE") || IsOptionKeyword(token, "T") || std::strcmp(token, "1") == 0)
              ? 1
              : 0;
    return 1;
}

int ReadOptionVector(sOptionCursor& cursor, Vector3& out)
{
    ReadOptionFloat(cursor, out.x);
    ReadOptionFloat(cursor, out.y);
    ReadOptionFloat(cursor, out.z);
    return 1;
}

int ReadOptionVector4(sOptionCursor& cursor, Vector4& out)
{
    ReadOptionFloat(cursor, out.x);
    ReadOptionFloat(cursor, out.y);
    ReadOptionFloat(cursor, out.z);
    ReadOptionFloat(cursor, out.w);
    return 1;
}

int ReadOptionList(sOptionCursor& cursor, float* out, int count, int capacity)
{
    for (int i = 0; i < count; ++i)
    {
        float value = 0.0f;
        ReadOptionFloat(cursor, value);
        if (i < capacity)
            out[i] = value;
    }
    return 1;
}

bool IsOptionKeyword(const char* token, const char* keyword)
{
    for (; *token != '\0' && *keyword != '\0'; ++token, ++keyword)
        if (std::toupper(static_cast<unsigned char>(*token)) != std::toupper(static_cast<unsigned char>(*keyword)))
            return false;
    return *token == *keyword;
}

namespace
{

void ReadCount(sOptionCursor& cursor, int32_t& count, int capacity)
{
    ReadOptionInt(cursor, count);
    count = std::clamp(count, 0, capacity);
}

} // namespace

bool ReadEngineOption(const char* token, sOptionCursor& c, sEngineSetup& e)
{
    struct sFloat
    {
        const char* keyword;
        float sEngineSetup::*field;
    };
    static const sFloat kFloats[] = {{"ENGINETORQUEMAX", &sEngineSetup::mTorqueMax},
                                     {"ENGINEMINREVS", &sEngineSetup::mMinRevs},
                                     {"ENGINEMAXREVS", &sEngineSetup::mMaxRevs},
                                     {"ENGINEREVRATE", &sEngineSetup::mRevRate},
                                     {"ENGINEFRICTION", &sEngineSetup::mFriction}};
    for (const sFloat& f : kFloats)
        if (IsOptionKeyword(token, f.keyword))
            return ReadOptionFloat(c, e.*f.field) != 0;
    if (IsOptionKeyword(token, "NENGINEBINS"))
        ReadCount(c, e.mSampleCount, sEngineSetup::kMaxSamples);
    else if (IsOptionKeyword(token, "ENGINETORQUECURVE"))
        ReadOptionList(c, e.mSamples, e.mSampleCount, sEngineSetup::kMaxSamples);
    else
        return false;
    return true;
}

bool ReadGearboxOption(const char* token, sOptionCursor& c, sGearboxSetup& g)
{
    if (IsOptionKeyword(token, "NGEARS"))
        ReadCount(c, g.mGearCount, sGearboxSetup::kMaxGears);
    else if (IsOptionKeyword(token, "GEARRATIOS"))
        for (int i = 0; i < g.mGearCount; ++i)
        {
            ReadOptionFloat(c, g.mGears[i].mRatio);
            ReadOptionFloat(c, g.mGears[i].mUpShiftRevsMin);
            ReadOptionFloat(c, g.mGears[i].mDownShiftRevs);
        }
    else if (IsOptionKeyword(token, "GEARCHANGETIME"))
        ReadOptionFloat(c, g.mShiftTime);
    else if (IsOptionKeyword(token, "GEARMULTIPLIER"))
        ReadOptionFloat(c, g.mFinalRatio);
    else
        return false;
    return true;
}

bool ReadBrakeOption(const char* token, sOptionCursor& c, sBrakeSetup& b, const char* curveKeyword)
{
    if (IsOptionKeyword(token, "BRAKEFORCEMAX"))
        ReadOptionFloat(c, b.mForceMax);
    else if (IsOptionKeyword(token, "BRAKEVELMAX"))
        ReadOptionFloat(c, b.mMaxSpeed);
    else if (IsOptionKeyword(token, "NBRAKEBINS"))
        ReadCount(c, b.mSampleCount, sBrakeSetup::kMaxSamples);
    else if (IsOptionKeyword(token, curveKeyword))
        ReadOptionList(c, b.mSamples, b.mSampleCount, sBrakeSetup::kMaxSamples);
    else
        return false;
    return true;
}

bool ReadWheelOption(const char* token, sOptionCursor& c, sWheelSetup& w, bool withRates)
{
    struct sFloat
    {
        const char* keyword;
        float sWheelSetup::*field;
    };
    static const sFloat kFloats[] = {
        {"WHEELMASS", &sWheelSetup::mMass},           {"WHEELRADIUS", &sWheelSetup::mRadius},
        {"WHEELWIDTH", &sWheelSetup::mWidth},         {"WHEELMINPOS", &sWheelSetup::mMinPos},
        {"WHEELMAXPOS", &sWheelSetup::mMaxPos},       {"WHEELMAXVEL", &sWheelSetup::mMaxVel},
        {"WHEELSTIFFNESS", &sWheelSetup::mStiffness}, {"WHEELDAMPING", &sWheelSetup::mDamping}};
    for (const sFloat& f : kFloats)
        if (IsOptionKeyword(token, f.keyword))
            return ReadOptionFloat(c, w.*f.field) != 0;
    if (IsOptionKeyword(token, "WHEELOFFSET"))
        ReadOptionVector(c, w.mMount);
    else if (IsOptionKeyword(token, "WHEELAXIS"))
        ReadOptionVector(c, w.mAxis);
    else if (withRates && IsOptionKeyword(token, "WHEELSPINRATE"))
        ReadOptionFloat(c, w.mSpinRate);
    else if (withRates && IsOptionKeyword(token, "WHEELLOCKRATE"))
        ReadOptionFloat(c, w.mLockRate);
    else
        return false;
    return true;
}

bool ReadBodyOption(const char* token, sOptionCursor& c, sBodySetup& body)
{
    static const sFloatKeyword<sBodySetup> kFloats[] = {
        {"MASS", &sBodySetup::mMass}, {"FRICTION", &sBodySetup::mFriction}, {"HARDNESS", &sBodySetup::mHardness}};
    return ReadFloatKeyword(token, c, body, kFloats);
}

bool IsSkipLineKeyword(const char* token)
{
    return (token[0] == 'N' || token[0] == 'n') && (token[1] == 'P' || token[1] == 'p');
}

bool ReadCurveOption(const char* token, sOptionCursor& cursor, const char* countKeyword, const char* listKeyword,
                     int32_t& count, float* samples, int capacity)
{
    if (IsOptionKeyword(token, countKeyword))
    {
        ReadOptionInt(cursor, count);
        count = std::clamp(count, 0, capacity);
    }
    else if (IsOptionKeyword(token, listKeyword))
        ReadOptionList(cursor, samples, count, capacity);
    else
        return false;
    return true;
}

bool ReadShapesOption(const char* token, sOptionCursor& cursor, const char* countKeyword, const char* listKeyword,
                      int32_t& count, Vector4* shapes, int capacity)
{
    if (IsOptionKeyword(token, countKeyword))
    {
        ReadOptionInt(cursor, count);
        count = std::clamp(count, 0, capacity);
    }
    else if (IsOptionKeyword(token, listKeyword))
        for (int i = 0; i < count; ++i)
            ReadOptionVector4(cursor, shapes[i]);
    else
        return false;
    return true;
}
