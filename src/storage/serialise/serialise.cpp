#include "storage/serialise/serialise.h"

#include "storage/serialise/dynamic_state.h"

#include "core/debug_output.h"
#include "core/format.h"
#include "core/id_name_table.h"
#include "core/maths/bin_curve.h"
#include "core/maths/box3.h"
#include "core/maths/data_curve.h"
#include "core/maths/matrix43.h"
#include "core/maths/matrix44.h"
#include "core/maths/oriented_box.h"
#include "core/str.h"
#include "core/utf8.h"

#include <cmath>
#include <vector>

namespace Pemm
{
namespace
{
constexpr int32_t kLogReserve = 2048;
constexpr int32_t kLogLimit = 2016;     ///< Code points after which the log takes no more
constexpr int32_t kLogTruncated = 2032; ///< Below this the truncation mark still goes in

const char* Prefix(uint32_t type)
{
    switch (type)
    {
    case SerialiseMessage::kWarning: return "Warning: ";
    case SerialiseMessage::kError:
    case SerialiseMessage::kMissing:
    case SerialiseMessage::kBadEnum: return "ERROR: ";
    default: return "";
    }
}
} // namespace

cNodeName::cNodeName(const char* name) : mMissing(name == nullptr)
{
    if (!name || StrLength(name) >= 128)
        return;
    mName.AssignText(name);
    for (char* p = mName.Buffer(); *p; ++p)
        switch (*p)
        {
        case ' ':
        case ':':
        case '(':
        case ')':
        case ',':
        case '.':
        case '<':
        case '>': *p = '_'; break;
        default: break;
        }
}

cSerialise::cSerialise(Store::cFile* file, uint32_t flags, float expectedVersion)
    : mFlags(flags), mExpectedVersion(expectedVersion), mFile(file)
{
    if (file)
    {
        if (file->Mode() == Store::kModeRead)
            mFlags |= SerialiseFlag::kReadOnly;
        mFileName = file->Name();
    }
    if (mFlags & SerialiseFlag::kKeepLog)
    {
        mLog = std::make_unique<Core::cAllocString>();
        mLog->Grow(kLogReserve, false);
    }
}

cSerialise::~cSerialise() = default;

bool cSerialise::Begin()
{
    if (!mFile)
        return false;
    mBegun = true;
    switch (mFile->Mode())
    {
    case Store::kModeRead: mSaving = false; break;
    case Store::kModeWrite: mSaving = true; break;
    case kModeReadWrite: mSaving = HasFlag(SerialiseFlag::kSaveReadWrite); break;
    default: mSaving = false; break;
    }
    if (!mSaving)
    {
        const int64_t size = mFile->Size();
        mFileSize = size > 0 && size < 0xFFFFFFFF ? static_cast<uint32_t>(size) : 0u;
    }
    if (mSaving)
        Message(SerialiseMessage::kProgress, "Starting save to '%s'", FileName());
    else
        Message(SerialiseMessage::kProgress, "Starting load from '%s'", FileName());
    return true;
}

bool cSerialise::End()
{
    if (mErrorCount != 0)
    {
        if (mSaving)
            Message(SerialiseMessage::kProgress, "Finished save to '%s'", FileName());
        else
            Message(SerialiseMessage::kProgress, "Finished load from '%s'", FileName());
        if (mErrorCount == 1)
            Message(SerialiseMessage::kProgress, "1 ERROR OCCURRED.");
        else
            Message(SerialiseMessage::kProgress, "%d ERRORS OCCURRED.", mErrorCount);
    }
    mBegun = false;
    EchoLog();
    if (mFile && !HasFlag(SerialiseFlag::kLeaveFileOpen))
    {
        // Closing may destroy the file: nothing of it is touched afterwards.
        mCloseCode = mFile->Close();
        mFile = nullptr;
    }
    return true;
}

void cSerialise::MessageV(uint32_t type, const char* format, std::span<const sFormatArg> args)
{
    if (type & mSuppressed)
        return;
    const bool counted = (type == SerialiseMessage::kWarning && HasFlag(SerialiseFlag::kWarningsAreErrors)) ||
                         (type != SerialiseMessage::kProgress && type != SerialiseMessage::kWarning);
    if ((mLog || counted) && HasFlag(SerialiseFlag::kKeepLog | SerialiseFlag::kEchoMessages))
    {
        Core::cFixedString<512> text;
        StrFormatV(text.Buffer(), 512, format, args);
        if (mLog && !mLogTruncated)
        {
            const int32_t logLength = Utf8Length(mLog->CStr());
            if (logLength + Utf8Length(text.CStr()) > kLogLimit)
            {
                mLogTruncated = true;
                if (logLength < kLogTruncated)
                    mLog->Add("TRUNCATED!!!\r\n");
            }
            else
            {
                mLog->Add(Prefix(type));
                mLog->Add(text.CStr());
                mLog->Add("\r\n");
            }
        }
        if (counted && HasFlag(SerialiseFlag::kEchoMessages))
            EchoLog();
    }
    if (counted)
        ++mErrorCount;
}

void cSerialise::EchoLog()
{
    if (!mLog || !HasFlag(SerialiseFlag::kEchoMessages))
        return;
    // The lines go to the debug output, which the game switches off once its heap is in use. Each line
    // goes once, however often the log is passed on.
    const char* text = mLog->CStr();
    const int32_t length = mLog->Length();
    if (mEchoed > length)
        mEchoed = 0;
    const char* p = text + mEchoed;
    mEchoed = length;
    while (*p)
    {
        const char* end = p;
        while (*end && *end != '\r' && *end != '\n')
            ++end;
        if (end > p)
        {
            std::string line(p, static_cast<size_t>(end - p));
            DebugPrintf("%s\n", line.c_str());
        }
        p = end;
        while (*p == '\r' || *p == '\n')
            ++p;
    }
}

int32_t cSerialise::CompareFileVersion(float version) const
{
    if (std::fabs(mFoundVersion - version) < 1e-6f)
        return 0;
    return mFoundVersion > version ? 1 : -1;
}

bool cSerialise::IsFileVersionCurrent() const
{
    return IsSaving() || std::fabs(mFoundVersion - mExpectedVersion) < 1e-6f;
}

bool cSerialise::IsValidNodeName(const char* name)
{
    for (const char* p = name ? name : ""; *p; ++p)
        if (!IsAlnum(static_cast<uint8_t>(*p)) && *p != '_' && *p != '-')
            return false;
    return true;
}

void cSerialise::RewindForSaving()
{
    if (mFile)
        mFile->Seek(0, 0, 0);
    mSaving = true;
}

uint32_t cSerialise::ElementLimit() const
{
    return mFileSize / 4;
}

// Operations that a back end supplies; the base transfers nothing.
bool cSerialise::BeginNode(const char*, eNodeKind)
{
    return false;
}
bool cSerialise::EndNode(const char*)
{
    return false;
}
int32_t cSerialise::CountNodes(const char*)
{
    return 0;
}
bool cSerialise::FirstNode(const char*)
{
    return false;
}
bool cSerialise::NextNode(const char*)
{
    return false;
}
const char* cSerialise::NodeName()
{
    return nullptr;
}
bool cSerialise::SerialiseString(const char* name, Core::cAllocString& value)
{
    return SerialiseStringN(name, value, 0);
}
bool cSerialise::SerialiseStringN(const char*, Core::cAllocString&, int32_t)
{
    return false;
}
bool cSerialise::SerialiseFixedString(const char* name, Core::cStringBase& value)
{
    return SerialiseFixedStringN(name, value, 0);
}
bool cSerialise::SerialiseFixedStringN(const char*, Core::cStringBase&, int32_t)
{
    return false;
}
bool cSerialise::SerialiseFloatArray(const char*, float*&, uint32_t&)
{
    return false;
}
bool cSerialise::SerialiseIntArray(const char*, int32_t*&, uint32_t&)
{
    return false;
}
bool cSerialise::SerialiseBitField(const char*, sBitField&)
{
    return false;
}
bool cSerialise::SerialiseBytes(const char*, void*, uint32_t)
{
    return false;
}
bool cSerialise::SerialiseConstText(const char*, const char*)
{
    return false;
}
bool cSerialise::SerialiseAttribute(const char*, char*, uint32_t)
{
    return false;
}
bool cSerialise::SerialiseNewText(const char*, char*&)
{
    return false;
}
bool cSerialise::SerialiseBool(const char*, bool&)
{
    return false;
}
bool cSerialise::SerialiseDouble(const char*, double&, double, double)
{
    return false;
}
bool cSerialise::SerialiseFloat(const char*, float&, float, float)
{
    return false;
}
bool cSerialise::SerialiseInt64(const char*, int64_t&, int64_t, int64_t)
{
    return false;
}
bool cSerialise::SerialiseUInt64(const char*, uint64_t&, uint64_t, uint64_t)
{
    return false;
}
bool cSerialise::SerialiseInt(const char*, int32_t&, int32_t, int32_t)
{
    return false;
}
bool cSerialise::SerialiseUInt(const char*, uint32_t&, uint32_t, uint32_t)
{
    return false;
}
bool cSerialise::SerialiseShort(const char*, int16_t&, int16_t, int16_t)
{
    return false;
}
bool cSerialise::SerialiseUShort(const char*, uint16_t&, uint16_t, uint16_t)
{
    return false;
}
bool cSerialise::SerialiseChar(const char*, int8_t&, int8_t, int8_t)
{
    return false;
}
bool cSerialise::SerialiseUChar(const char*, uint8_t&, uint8_t, uint8_t)
{
    return false;
}
bool cSerialise::SerialiseEnumArray(const char*, int32_t*&, uint32_t&, const cIdNameTable*)
{
    return false;
}
bool cSerialise::SerialiseEnumFlags(const char*, int32_t&, const cIdNameTable*)
{
    return false;
}
const char* cSerialise::CurrentPath()
{
    return nullptr;
}
bool cSerialise::VisitBookmark(tBookmark, ISerialisable&)
{
    return false;
}
tBookmark cSerialise::GetBookmark()
{
    return 0;
}

// Composites: a node holding the components, each with the composite's range.
namespace
{
struct sFloatPart
{
    const char* mName;
    float* mValue;
};

bool FloatNode(cSerialise& s, const char* name, std::initializer_list<sFloatPart> parts, float min, float max)
{
    if (!s.BeginNode(name))
        return false;
    bool ok = true;
    for (const sFloatPart& part : parts)
        ok = s.SerialiseFloat(part.mName, *part.mValue, min, max) && ok;
    return s.EndNode(name) && ok;
}
} // namespace

bool cSerialise::SerialiseColourBytes(const char* name, uint8_t* bytes, uint8_t min, uint8_t max)
{
    if (!BeginNode(name))
        return false;
    bool ok = SerialiseUChar("R", bytes[2], min, max);
    ok = SerialiseUChar("G", bytes[1], min, max) && ok;
    ok = SerialiseUChar("B", bytes[0], min, max) && ok;
    ok = SerialiseUChar("A", bytes[3], min, max) && ok;
    return EndNode(name) && ok;
}

bool cSerialise::SerialiseUV(const char* name, float* v, float min, float max)
{
    return FloatNode(*this, name, {{"U", &v[0]}, {"V", &v[1]}}, min, max);
}

bool cSerialise::SerialiseColour(const char* name, float* v, float min, float max)
{
    return FloatNode(*this, name, {{"R", &v[0]}, {"G", &v[1]}, {"B", &v[2]}, {"A", &v[3]}}, min, max);
}

bool cSerialise::SerialiseRange(const char* name, float* v, float min, float max)
{
    return FloatNode(*this, name, {{"Min", &v[0]}, {"Max", &v[1]}}, min, max);
}

bool cSerialise::SerialiseQuaternion(const char* name, float* v, float min, float max)
{
    return FloatNode(*this, name, {{"X", &v[0]}, {"Y", &v[1]}, {"Z", &v[2]}, {"S", &v[3]}}, min, max);
}

bool cSerialise::SerialiseBox(const char* name, Box3& box, float min, float max)
{
    return FloatNode(*this, name,
                     {{"XMax", &box.mMax.x},
                      {"XMin", &box.mMin.x},
                      {"YMax", &box.mMax.y},
                      {"YMin", &box.mMin.y},
                      {"ZMax", &box.mMax.z},
                      {"ZMin", &box.mMin.z}},
                     min, max);
}

bool cSerialise::SerialiseOrientedBox(const char* name, OrientedBox& box, float min, float max)
{
    if (!BeginNode(name))
        return false;
    bool ok = SerialiseVector3("Pos", &box.mCentre.x, min, max);
    ok = SerialiseMatrix33("Ori", box.mAxes, min, max) && ok;
    ok = SerialiseVector3("Size", box.mExtent, min, max) && ok;
    return EndNode(name) && ok;
}

bool cSerialise::SerialiseSphere(const char* name, float* sphere, float min, float max)
{
    if (!BeginNode(name))
        return false;
    bool ok = SerialiseVector3("Pos", sphere, min, max);
    ok = SerialiseFloat("Rad", sphere[3], min, max) && ok;
    return EndNode(name) && ok;
}

bool cSerialise::SerialisePlane(const char* name, float* plane, float min, float max)
{
    if (!BeginNode(name))
        return false;
    bool ok = SerialiseVector3("Norm", plane, min, max);
    ok = SerialiseFloat("Dist", plane[3], min, max) && ok;
    return EndNode(name) && ok;
}

bool cSerialise::SerialiseMatrix43(const char* name, Matrix43& matrix, float min, float max)
{
    if (!BeginNode(name))
        return false;
    static const char* const kRows[] = {"Row0", "Row1", "Row2", "Row3"};
    bool ok = true;
    for (int r = 0; r < 4; ++r)
        ok = SerialiseVector3(kRows[r], &matrix[r].x, min, max) && ok;
    return EndNode(name) && ok;
}

bool cSerialise::SerialiseMatrix44(const char* name, Matrix44& matrix, float min, float max)
{
    if (!BeginNode(name))
        return false;
    static const char* const kRows[] = {"Row0", "Row1", "Row2", "Row3"};
    bool ok = true;
    for (int r = 0; r < 4; ++r)
        ok = SerialiseVector4(kRows[r], &matrix[r].x, min, max) && ok;
    return EndNode(name) && ok;
}

bool cSerialise::SerialiseMatrix33(const char* name, Matrix33& matrix, float min, float max)
{
    if (!BeginNode(name))
        return false;
    static const char* const kRows[] = {"Row0", "Row1", "Row2"};
    bool ok = true;
    for (int r = 0; r < 3; ++r)
        ok = SerialiseVector3(kRows[r], &matrix[r].x, min, max) && ok;
    return EndNode(name) && ok;
}

bool cSerialise::SerialiseVector4(const char* name, float* v, float min, float max)
{
    return FloatNode(*this, name, {{"X", &v[0]}, {"Y", &v[1]}, {"Z", &v[2]}, {"W", &v[3]}}, min, max);
}

bool cSerialise::SerialiseVector3(const char* name, float* v, float min, float max)
{
    return FloatNode(*this, name, {{"X", &v[0]}, {"Y", &v[1]}, {"Z", &v[2]}}, min, max);
}

bool cSerialise::SerialiseVector2(const char* name, float* v, float min, float max)
{
    return FloatNode(*this, name, {{"X", &v[0]}, {"Y", &v[1]}}, min, max);
}

bool cSerialise::SerialiseRect(const char* name, float* v, float min, float max)
{
    return FloatNode(*this, name, {{"X", &v[0]}, {"Y", &v[1]}, {"W", &v[2]}, {"H", &v[3]}}, min, max);
}

bool cSerialise::SerialiseFloatList(const char* name, Core::cVector<float>& list, float min, float max)
{
    if (!BeginNode(name))
        return false;
    int32_t count = static_cast<int32_t>(list.Count());
    bool ok = SerialiseInt("NumVals", count, kIntMin, kIntMax);
    if (ok && IsLoading())
    {
        uint32_t wanted = count < 0 ? 0u : static_cast<uint32_t>(count);
        const uint32_t capacity = list.Data() ? list.Capacity() : ElementLimit();
        if (wanted > capacity)
        {
            Message(SerialiseMessage::kError, "`%s' holds %u values, more than the %u it can take", name, wanted,
                    capacity);
            wanted = capacity;
            ok = false;
        }
        if (!list.Data())
            list.SetCapacity(wanted, 0);
        list.Resize(wanted, 0.0f);
    }
    char valueName[16];
    for (uint32_t i = 0; i < list.Count(); ++i)
    {
        StrFormat(valueName, "Val%d", static_cast<int32_t>(i));
        ok = SerialiseFloat(valueName, list[i], min, max) && ok;
    }
    return EndNode(name) && ok;
}

bool cSerialise::SerialiseBinCurve(const char* name, Tallix::cBinCurve1D& curve, float min, float max)
{
    if (!BeginNode(name))
        return false;
    int32_t bins = curve.Count();
    float range = curve.Range();
    float scale = curve.Scale();
    bool ok = SerialiseInt("NumBins", bins, kIntMin, kIntMax);
    ok = SerialiseFloat("XRange", range, -kFloatMax, kFloatMax) && ok;
    ok = SerialiseFloat("FRange", scale, -kFloatMax, kFloatMax) && ok;
    std::vector<float> samples(curve.Samples(), curve.Samples() + curve.Count());
    if (IsLoading())
    {
        uint32_t wanted = bins < 0 ? 0u : static_cast<uint32_t>(bins);
        if (wanted > ElementLimit())
        {
            Message(SerialiseMessage::kError, "`%s' holds %u bins, more than the file can", name, wanted);
            wanted = ElementLimit();
            ok = false;
        }
        samples.resize(wanted, 0.0f);
    }
    char valueName[16];
    for (size_t i = 0; i < samples.size(); ++i)
    {
        StrFormat(valueName, "Bin%d", static_cast<int32_t>(i));
        ok = SerialiseFloat(valueName, samples[i], min, max) && ok;
    }
    if (IsLoading() && !samples.empty())
    {
        curve.SetValues(static_cast<int>(samples.size()), samples.data());
        curve.SetRange(range, scale);
    }
    return EndNode(name) && ok;
}

bool cSerialise::SerialiseDataCurve(const char* name, Tallix::cDataCurve& curve,
                                    const Tallix::sCurveDescriptor* descriptor)
{
    Tallix::sCurveDescriptor defaults;
    const Tallix::sCurveDescriptor& d = descriptor ? *descriptor : defaults;
    if (!BeginNode(name))
        return false;
    DataCurve* sampled = dynamic_cast<DataCurve*>(&curve);
    float abscissaMax = sampled ? sampled->mAbscissaMax : 0.0f;
    float ordinateScale = sampled ? sampled->mOrdinateScale : 1.0f;
    int32_t count = curve.mCount;
    bool ok = SerialiseInt("NumValues", count, d.mMinCount, curve.mCapacity);
    Core::cFixedString<64> label;
    label.Format("%sMax", d.mAbscissaName.CStr());
    ok = SerialiseFloat(label.CStr(), abscissaMax, d.mMaxMin, d.mMaxMax) && ok;
    label.Format("%sScale", d.mOrdinateName.CStr());
    ok = SerialiseFloat(label.CStr(), ordinateScale, d.mScaleMin, d.mScaleMax) && ok;
    char valueName[16];
    if (!IsLoading())
    {
        for (int32_t i = 0; i < curve.mCount; ++i)
        {
            StrFormat(valueName, "Value%d", i);
            ok = SerialiseFloat(valueName, curve.mValues[i], d.mValueMin, d.mValueMax) && ok;
        }
        return EndNode(name) && ok;
    }
    // A back end that does not clamp can hand over any count: keep it to the curve's storage.
    if (count < 0 || count > curve.mCapacity)
    {
        Message(SerialiseMessage::kError, "`%s' holds %d values, more than the %d it can take", name, count,
                curve.mCapacity);
        count = count < 0 ? 0 : curve.mCapacity;
        ok = false;
    }
    if (count > curve.mCount)
        curve.mCount = count;
    std::vector<float> values(static_cast<size_t>(count), 0.0f);
    for (int32_t i = 0; i < count; ++i)
    {
        if (i < curve.mCount && curve.mValues)
            values[i] = curve.mValues[i];
        StrFormat(valueName, "Value%d", i);
        ok = SerialiseFloat(valueName, values[i], d.mValueMin, d.mValueMax) && ok;
    }
    curve.SetCurve(count, values.data(), abscissaMax, ordinateScale);
    return EndNode(name) && ok;
}

bool cSerialise::SerialiseObject(const char* name, ISerialisable& object)
{
    if (!BeginNode(name))
        return false;
    object.Serialise(*this);
    EndNode(name);
    return true;
}

bool cSerialise::SerialiseEnum(const char* name, int32_t& value, const cIdNameTable* table)
{
    if (!IsLoading())
    {
        Core::cFixedString<128> text;
        const int32_t index = table ? table->FindById(value) : -1;
        if (index >= 0)
            text.AssignText((*table)[index].mName);
        else
            text.Format("%d", value);
        return SerialiseFixedString(name, text);
    }
    Core::cAllocString text;
    if (!SerialiseString(name, text))
        return false;
    const int32_t index = table ? table->FindByName(text.CStr(), false) : -1;
    if (index >= 0)
    {
        value = (*table)[index].mId;
        return true;
    }
    if (IsNumericText(text.CStr()))
    {
        value = StrToInt(SkipSpaces(text.CStr()), nullptr, 10);
        return true;
    }
    Message(SerialiseMessage::kBadEnum, "Unrecognised enum value `%s' in node `%s' in `%s'", text.CStr(), name,
            FileName());
    return false;
}

bool cSerialise::SerialiseHexInt(const char* name, int32_t& value)
{
    Core::cFixedString<32> text;
    if (!IsLoading())
    {
        text.Format("%#X", static_cast<uint32_t>(value));
        return SerialiseFixedStringN(name, text, 0);
    }
    if (!SerialiseFixedStringN(name, text, 0))
        return false;
    const char* p = text.CStr();
    const char* x = p;
    while (*x && *x != 'x' && *x != 'X')
        ++x;
    if (!*x)
    {
        value = StrToInt(p, nullptr, 10);
        return true;
    }
    uint32_t result = 0;
    ++x;
    for (int digits = 0; digits < 8; ++digits, ++x)
    {
        const char c = *x;
        uint32_t nibble;
        if (c >= '0' && c <= '9')
            nibble = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            nibble = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            nibble = static_cast<uint32_t>(c - 'A' + 10);
        else
            break;
        result = (result << 4) | nibble;
    }
    value = static_cast<int32_t>(result);
    return true;
}
} // namespace Pemm
