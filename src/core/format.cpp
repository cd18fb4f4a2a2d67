#include "core/format.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "core/string_base.h"
#include "core/utf8.h"

sFormatArg::sFormatArg(const Core::cStringBase& v) : mType(eType::Text), mText(v.Text()) {}

int64_t sFormatArg::AsInt64() const
{
    switch (mType)
    {
    case eType::Signed: return mSigned;
    case eType::Unsigned: return static_cast<int64_t>(mUnsigned);
    case eType::Double:
        if (!(mDouble == mDouble))
            return 0;
        if (mDouble >= 9.2233720368547758e18)
            return INT64_MAX;
        if (mDouble <= -9.2233720368547758e18)
            return INT64_MIN;
        return static_cast<int64_t>(mDouble);
    case eType::Pointer: return static_cast<int64_t>(reinterpret_cast<uintptr_t>(mPointer));
    case eType::Count8:
    case eType::Count16:
    case eType::Count32: return static_cast<int64_t>(reinterpret_cast<uintptr_t>(mCount));
    default: return 0;
    }
}

double sFormatArg::AsDouble() const
{
    switch (mType)
    {
    case eType::Signed: return static_cast<double>(mSigned);
    case eType::Unsigned: return static_cast<double>(mUnsigned);
    case eType::Double: return mDouble;
    default: return 0.0;
    }
}

namespace
{
std::atomic<int32_t> gThousandsSeparator{','};
std::atomic<int32_t> gDecimalPoint{'.'};

constexpr int32_t kMaxWidth = 32767;
constexpr int32_t kMaxDecimals = 40;
constexpr int32_t kMaxIntegerDigits = 96;
constexpr int32_t kGroupSlots = 4;
constexpr int32_t kGroupSlotSize = 128;
constexpr int32_t kMaxGroupDepth = 4;

/// Bounded output. A null buffer measures. Writes are whole code points; once one does not fit, nothing more
/// is written, so the text is cut at a character and never has a hole.
struct sWriter
{
    char* mOut = nullptr;
    size_t mSize = 0; ///< Bytes, terminator included
    size_t mBytes = 0;
    int32_t mChars = 0;
    bool mFull = false;

    void Put(const char* bytes, size_t size)
    {
        if (mFull)
            return;
        if (mOut)
        {
            if (mBytes + size + 1 > mSize)
            {
                mFull = true;
                return;
            }
            std::memcpy(mOut + mBytes, bytes, size);
        }
        mBytes += size;
        ++mChars;
    }

    void PutChar(int32_t codePoint)
    {
        char encoded[8];
        Put(encoded, static_cast<size_t>(Utf8EncodeChar(encoded, codePoint)));
    }

    void Terminate()
    {
        if (mOut && mSize)
            mOut[mBytes] = 0;
    }

    int32_t Count(eFormatEngine engine) const
    {
        return engine == eFormatEngine::Bytes ? static_cast<int32_t>(mBytes) : mChars;
    }
};

struct sArgCursor
{
    std::span<const sFormatArg> mArgs;
    size_t mNext = 0;

    const sFormatArg& Take()
    {
        static const sFormatArg kNone;
        return mNext < mArgs.size() ? mArgs[mNext++] : kNone;
    }
};

enum eFlag : uint32_t
{
    kLeft = 1u << 0,
    kPlus = 1u << 1,
    kSpace = 1u << 2,
    kAlternate = 1u << 3,
    kAlternate2 = 1u << 4, ///< "##"
    kZero = 1u << 5,
    kGrouping = 1u << 6,
};

enum eSize : uint32_t
{
    kSizeH = 1u << 0,
    kSizeHH = 1u << 1,
    kSizeL = 1u << 2,
    kSizeLL = 1u << 3, ///< "ll" or 'L'
    kSizeZ = 1u << 4,
    kSizeT = 1u << 5,
};

struct sSpec
{
    uint32_t mFlags = 0;
    uint32_t mSizes = 0;
    int32_t mWidth = 0;
    int32_t mPrecision = -1;
};

struct sGroup
{
    char mSlots[kGroupSlots][kGroupSlotSize];
    int32_t mCount = 0;
};

/// A rendered number: ASCII apart from the separators, with the count of prefix characters (sign, "0x")
/// that zero fill must not push aside.
struct sNumber
{
    char mText[kMaxIntegerDigits * 2 + kMaxDecimals + 16];
    int32_t mBytes = 0;
    int32_t mChars = 0;
    int32_t mPrefix = 0;

    void Add(char c)
    {
        if (mBytes + 1 < static_cast<int32_t>(sizeof(mText)))
        {
            mText[mBytes++] = c;
            ++mChars;
        }
    }
    void AddCodePoint(int32_t codePoint)
    {
        char encoded[8];
        const int32_t size = Utf8EncodeChar(encoded, codePoint);
        if (mBytes + size < static_cast<int32_t>(sizeof(mText)))
        {
            std::memcpy(mText + mBytes, encoded, static_cast<size_t>(size));
            mBytes += size;
            ++mChars;
        }
    }
    void AddText(const char* text)
    {
        while (*text)
            Add(*text++);
    }
};

int32_t NextChar(eFormatEngine engine, const char*& p)
{
    return engine == eFormatEngine::Bytes ? Utf8NextChar(p) : Utf8NextCharChecked(p);
}

void PutFill(sWriter& out, int32_t count, char fill)
{
    for (int32_t i = 0; i < count && !out.mFull; ++i)
        out.Put(&fill, 1);
}

// Writes a rendered number with the fill the width asks for.
void EmitNumber(sWriter& out, const sSpec& spec, const sNumber& number, eFormatEngine engine)
{
    const int32_t length = engine == eFormatEngine::Bytes ? number.mBytes : number.mChars;
    const int32_t pad = spec.mWidth > length ? spec.mWidth - length : 0;
    auto putRange = [&](int32_t from, int32_t to) {
        for (const char* p = number.mText + from; p < number.mText + to;)
        {
            const int32_t size = Utf8CharSize(p);
            out.Put(p, static_cast<size_t>(size));
            p += size;
        }
    };
    if (spec.mFlags & kLeft)
    {
        putRange(0, number.mBytes);
        PutFill(out, pad, ' ');
    }
    else if (spec.mFlags & kZero)
    {
        putRange(0, number.mPrefix);
        PutFill(out, pad, '0');
        putRange(number.mPrefix, number.mBytes);
    }
    else
    {
        PutFill(out, pad, ' ');
        putRange(0, number.mBytes);
    }
}

// Digits of value in base, most significant first, at least minDigits of them.
void AddDigits(sNumber& number, uint64_t value, uint32_t base, bool upper, int32_t minDigits, bool grouping)
{
    char digits[kMaxIntegerDigits];
    int32_t count = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do
    {
        digits[count++] = set[value % base];
        value /= base;
    } while (value && count < kMaxIntegerDigits);
    if (minDigits > kMaxIntegerDigits)
        minDigits = kMaxIntegerDigits;
    while (count < minDigits)
        digits[count++] = '0';
    const int32_t separator = gThousandsSeparator.load(std::memory_order_relaxed);
    for (int32_t i = count - 1; i >= 0; --i)
    {
        number.Add(digits[i]);
        if (grouping && i > 0 && i % 3 == 0)
            number.AddCodePoint(separator);
    }
}

// Ends a number whose prefix is written: the digits of value, then the fill.
void EmitDigits(sWriter& out, const sSpec& spec, sNumber& number, uint64_t value, uint32_t base, bool upper,
                eFormatEngine engine)
{
    number.mPrefix = number.mBytes;
    AddDigits(number, value, base, upper, spec.mPrecision, false);
    EmitNumber(out, spec, number, engine);
}

void AddSign(sNumber& number, const sSpec& spec, bool negative)
{
    if (negative)
        number.Add('-');
    else if (spec.mFlags & kPlus)
        number.Add('+');
    else if (spec.mFlags & kSpace)
        number.Add(' ');
    number.mPrefix = number.mBytes;
}

void RenderSigned(sNumber& number, const sSpec& spec, int64_t value, bool grouping)
{
    const bool negative = value < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    AddSign(number, spec, negative);
    AddDigits(number, magnitude, 10, false, spec.mPrecision, grouping);
}

void RenderFloat(sNumber& number, const sSpec& spec, double value, eFormatEngine engine)
{
    if (std::isnan(value))
    {
        number.AddText("NaN");
        return;
    }
    const bool negative = value < 0.0;
    double magnitude = negative ? -value : value;
    AddSign(number, spec, negative);
    if (std::isinf(magnitude))
    {
        number.AddText("Inf");
        return;
    }
    const bool first = engine == eFormatEngine::Bytes;
    constexpr double kTwo64 = 18446744073709551616.0;
    if (first && magnitude >= kTwo64)
    {
        number.AddText("Big");
        return;
    }
    const double whole = std::floor(magnitude);
    double fraction = magnitude - whole;
    uint64_t integer = first ? static_cast<uint64_t>(whole) : static_cast<uint64_t>(std::fmod(whole, 4294967296.0));
    const bool grouping = first && (spec.mFlags & kGrouping);

    int32_t decimals = spec.mPrecision;
    if (decimals < 0)
    {
        sNumber probe;
        AddDigits(probe, integer, 10, false, 0, grouping);
        decimals = 8 - probe.mChars;
        if (decimals < 0)
            decimals = 0;
    }
    if (decimals > kMaxDecimals)
        decimals = kMaxDecimals;

    char digits[kMaxDecimals];
    for (int32_t i = 0; i < decimals; ++i)
    {
        const bool last = i == decimals - 1;
        const double scaled = fraction * 10.0 + (last ? 0.5 : 0.0);
        int32_t digit = static_cast<int32_t>(scaled);
        if (!last)
        {
            digit = digit < 0 ? 0 : (digit > 9 ? 9 : digit);
            fraction = scaled - digit;
        }
        digits[i] = static_cast<char>(digit);
    }
    // Round with carry: a last digit of ten ripples into the earlier ones and into the integer part.
    if (decimals > 0 && digits[decimals - 1] >= 10)
    {
        digits[decimals - 1] = 0;
        int32_t i = decimals - 2;
        for (; i >= 0 && digits[i] == 9; --i)
            digits[i] = 0;
        if (i >= 0)
            ++digits[i];
        else
            integer = first ? integer + 1 : static_cast<uint32_t>(integer + 1);
    }
    AddDigits(number, integer, 10, false, 0, grouping);

    int32_t kept = decimals;
    if (first && (spec.mFlags & kAlternate))
        while (kept > 0 && digits[kept - 1] == 0)
            --kept;
    if (kept == 0 && decimals > 0 && (spec.mFlags & kAlternate2))
        kept = 1;
    if (kept == 0)
        return;
    number.AddCodePoint(first ? gDecimalPoint.load(std::memory_order_relaxed) : '.');
    for (int32_t i = 0; i < kept; ++i)
        number.Add(static_cast<char>('0' + digits[i]));
}

void RenderTemplate(sWriter& out, const sSpec& spec, const char* text, const sGroup* group, eFormatEngine engine)
{
    int32_t units = 0;
    auto put = [&](int32_t codePoint) {
        if (spec.mPrecision >= 0 && units >= spec.mPrecision)
            return false;
        out.PutChar(codePoint);
        units += engine == eFormatEngine::Bytes ? Utf8EncodedSize(codePoint) : 1;
        return true;
    };
    const bool substitute = group && group->mCount > 0;
    for (const char* p = text; *p;)
    {
        const int32_t c = NextChar(engine, p);
        if (substitute && c == '%')
        {
            if (!*p)
                break;
            const int32_t marker = NextChar(engine, p);
            if (marker == '%')
            {
                if (!put('%'))
                    return;
            }
            else if (marker >= '1' && marker <= '9' && marker - '1' < group->mCount)
            {
                for (const char* v = group->mSlots[marker - '1']; *v;)
                    if (!put(Utf8NextChar(v)))
                        return;
            }
            continue;
        }
        if (!put(c))
            return;
    }
}

void EmitTemplate(sWriter& out, const sSpec& spec, const char* text, const sGroup* group, eFormatEngine engine)
{
    sWriter measure;
    RenderTemplate(measure, spec, text, group, engine);
    const int32_t length = measure.Count(engine);
    const int32_t pad = spec.mWidth > length ? spec.mWidth - length : 0;
    if (!(spec.mFlags & kLeft))
        PutFill(out, pad, (spec.mFlags & kZero) ? '0' : ' ');
    RenderTemplate(out, spec, text, group, engine);
    if (spec.mFlags & kLeft)
        PutFill(out, pad, ' ');
}

void StoreCount(const sFormatArg& arg, int32_t count)
{
    switch (arg.mType)
    {
    case sFormatArg::eType::Count8: *static_cast<signed char*>(arg.mCount) = static_cast<signed char>(count); break;
    case sFormatArg::eType::Count16: *static_cast<short*>(arg.mCount) = static_cast<short>(count); break;
    case sFormatArg::eType::Count32: *static_cast<int*>(arg.mCount) = count; break;
    default: break;
    }
}

int32_t ReadNumber(const char*& p)
{
    int32_t value = 0;
    while (*p >= '0' && *p <= '9')
    {
        value = value * 10 + (*p++ - '0');
        if (value > kMaxWidth)
            value = kMaxWidth;
    }
    return value;
}

void FormatDirective(sWriter& out, const char*& p, sArgCursor& args, eFormatEngine engine, int32_t depth);

// The inner directives of "%(...)": each goes into the next slot of the group.
void FormatGroup(const char*& p, sArgCursor& args, eFormatEngine engine, int32_t depth, sGroup& group)
{
    while (*p && *p != ')')
    {
        if (*p == '%')
            ++p;
        if (!*p || *p == ')')
            break;
        char overflow[kGroupSlotSize];
        sWriter slot;
        // A fifth value still takes its arguments, so that the directives after it get theirs.
        slot.mOut = group.mCount < kGroupSlots ? group.mSlots[group.mCount] : overflow;
        slot.mSize = kGroupSlotSize;
        const char* before = p;
        FormatDirective(slot, p, args, engine, depth + 1);
        slot.Terminate();
        if (group.mCount < kGroupSlots)
            ++group.mCount;
        if (p == before)
            ++p;
    }
    if (*p == ')')
        ++p;
}

void ParseSpec(const char*& p, sArgCursor& args, eFormatEngine engine, sSpec& spec)
{
    const bool first = engine == eFormatEngine::Bytes;
    for (;; ++p)
    {
        if (*p == '-')
            spec.mFlags |= kLeft;
        else if (*p == '+')
            spec.mFlags |= kPlus;
        else if (*p == ' ')
            spec.mFlags |= kSpace;
        else if (*p == '#')
            spec.mFlags |= (first && (spec.mFlags & kAlternate)) ? kAlternate2 : kAlternate;
        else if (*p == '0')
            spec.mFlags |= kZero;
        else if (*p == '\'' && first)
            spec.mFlags |= kGrouping;
        else
            break;
    }
    if (*p == '*')
    {
        ++p;
        int64_t width = args.Take().AsInt64();
        if (width < 0)
        {
            spec.mFlags |= kLeft;
            width = -width;
        }
        spec.mWidth = static_cast<int32_t>(width > kMaxWidth ? kMaxWidth : width);
    }
    else
        spec.mWidth = ReadNumber(p);
    if (*p == '.')
    {
        ++p;
        if (*p == '*')
        {
            ++p;
            const int64_t precision = args.Take().AsInt64();
            spec.mPrecision = static_cast<int32_t>(precision < 0 ? 0 : (precision > kMaxWidth ? kMaxWidth : precision));
        }
        else if (*p >= '0' && *p <= '9')
            spec.mPrecision = ReadNumber(p);
    }
    for (;; ++p)
    {
        if (*p == 'h')
            spec.mSizes |= (spec.mSizes & kSizeH) && first ? kSizeHH : kSizeH;
        else if (*p == 'l')
            spec.mSizes |= (spec.mSizes & kSizeL) ? kSizeLL : kSizeL;
        else if (*p == 'L')
            spec.mSizes |= kSizeLL;
        else if (*p == 'z' && first)
            spec.mSizes |= kSizeZ;
        else if (*p == 't' && first)
            spec.mSizes |= kSizeT;
        else
            break;
    }
}

uint64_t UnsignedValue(const sFormatArg& arg, bool wide)
{
    const uint64_t value = arg.AsUInt64();
    return wide ? value : static_cast<uint32_t>(value);
}

void FormatDirective(sWriter& out, const char*& p, sArgCursor& args, eFormatEngine engine, int32_t depth)
{
    const bool first = engine == eFormatEngine::Bytes;
    sGroup group;
    bool hasGroup = false;
    if (*p == '(' && depth < kMaxGroupDepth)
    {
        ++p;
        hasGroup = true;
        FormatGroup(p, args, engine, depth, group);
    }
    sSpec spec;
    ParseSpec(p, args, engine, spec);
    const char conversion = *p;
    if (!conversion)
        return;
    // An unknown conversion may be a character of several bytes: it ends the directive whole.
    p += static_cast<uint8_t>(conversion) < 0x80 ? 1 : Utf8CharSize(p);

    const bool wide = (spec.mSizes & kSizeLL) != 0;
    sNumber number;
    switch (conversion)
    {
    case 'd':
    case 'i':
    case 'D': {
        const int64_t raw = args.Take().AsInt64();
        int64_t value = static_cast<int32_t>(raw);
        if (first && wide && !(spec.mSizes & kSizeT))
            value = raw;
        else if (!first && (spec.mSizes & kSizeH))
            value = static_cast<int16_t>(raw);
        RenderSigned(number, spec, value, first && (spec.mFlags & kGrouping));
        EmitNumber(out, spec, number, engine);
        return;
    }
    case 'u':
    case 'U': {
        const sFormatArg& arg = args.Take();
        uint64_t value = UnsignedValue(arg, first && wide && !(spec.mSizes & kSizeZ));
        if (!first && (spec.mSizes & kSizeH))
            value = static_cast<uint16_t>(value);
        AddSign(number, spec, false);
        AddDigits(number, value, 10, false, spec.mPrecision, first && (spec.mFlags & kGrouping));
        EmitNumber(out, spec, number, engine);
        return;
    }
    case 'x':
    case 'X':
    case 'p':
    case 'P': {
        const sFormatArg& arg = args.Take();
        const bool pointer = conversion == 'p' || conversion == 'P';
        const bool upper = conversion == 'X' || conversion == 'P';
        const bool isPointer = arg.mType == sFormatArg::eType::Pointer || arg.mType == sFormatArg::eType::Count8 ||
                               arg.mType == sFormatArg::eType::Count16 || arg.mType == sFormatArg::eType::Count32;
        uint64_t value = UnsignedValue(arg, (first && wide) || isPointer);
        if (!pointer && (spec.mSizes & kSizeHH))
            value &= 0xFF;
        else if (!pointer && (spec.mSizes & kSizeH))
            value &= 0xFFFF;
        if (pointer && !first)
        {
            AddDigits(number, value, 16, upper, 0, false);
            EmitNumber(out, spec, number, engine);
            return;
        }
        if (pointer && spec.mWidth == 0 && spec.mFlags == 0)
        {
            spec.mWidth = 10;
            spec.mFlags = kAlternate | kZero;
        }
        if (spec.mFlags & kPlus)
            number.Add('+');
        else if (spec.mFlags & kSpace)
            number.Add(' ');
        if (spec.mFlags & kAlternate)
            number.AddText("0x");
        EmitDigits(out, spec, number, value, 16, upper, engine);
        return;
    }
    case 'o':
    case 'O': {
        if (first)
            return;
        uint64_t value = UnsignedValue(args.Take(), false);
        if (spec.mSizes & kSizeH)
            value &= 0xFFFF;
        if (spec.mFlags & kAlternate)
            number.Add('0');
        EmitDigits(out, spec, number, value, 8, false, engine);
        return;
    }
    case 'F':
        if (!first)
            return;
        [[fallthrough]];
    case 'e':
    case 'f':
    case 'g':
    case 'E':
    case 'G':
        RenderFloat(number, spec, args.Take().AsDouble(), engine);
        EmitNumber(out, spec, number, engine);
        return;
    case 'c': {
        const int32_t codePoint = static_cast<int32_t>(args.Take().AsInt64());
        if (codePoint == 0)
            return;
        number.AddCodePoint(codePoint);
        EmitNumber(out, spec, number, engine);
        return;
    }
    case 's': EmitTemplate(out, spec, args.Take().AsText(), hasGroup ? &group : nullptr, engine); return;
    case 'n': StoreCount(args.Take(), out.Count(engine)); return;
    case 'S':
        // An entry of a registered string table; the game registers none, so only the index is taken.
        if (!first)
            args.Take();
        return;
    default: return;
    }
}

} // namespace

int32_t FormatText(eFormatEngine engine, char* output, size_t outputSize, const char* format,
                   std::span<const sFormatArg> args)
{
    sWriter out;
    out.mOut = output;
    out.mSize = outputSize;
    if (output && outputSize == 0)
        return 0;
    sArgCursor cursor{args};
    for (const char* p = format ? format : ""; *p && !out.mFull;)
    {
        const int32_t c = NextChar(engine, p);
        if (c != '%')
        {
            out.PutChar(c);
            continue;
        }
        if (*p == '%')
        {
            ++p;
            out.PutChar('%');
            continue;
        }
        FormatDirective(out, p, cursor, engine, 0);
    }
    out.Terminate();
    return out.Count(engine);
}

void SetNumberSeparators(int32_t thousandsSeparator, int32_t decimalPoint)
{
    gThousandsSeparator.store(thousandsSeparator, std::memory_order_relaxed);
    gDecimalPoint.store(decimalPoint, std::memory_order_relaxed);
}

int32_t GetThousandsSeparator()
{
    return gThousandsSeparator.load(std::memory_order_relaxed);
}

int32_t GetDecimalPoint()
{
    return gDecimalPoint.load(std::memory_order_relaxed);
}
