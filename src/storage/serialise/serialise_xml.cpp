#include "storage/serialise/serialise_xml.h"

#include "core/format.h"
#include "core/id_name_table.h"
#include "core/str.h"
#include "core/utf8.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace Pemm
{
namespace
{
constexpr const char* kRootName = "Root";
constexpr const char* kVersionName = "FileVersion";

/// A decimal integer: leading white space, one sign, digits up to the first other character; wraps.
uint64_t ReadDecimal(const char* text)
{
    const char* p = SkipSpaces(text);
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    uint64_t value = 0;
    while (IsDigit(static_cast<uint8_t>(*p)))
        value = value * 10u + static_cast<uint64_t>(*p++ - '0');
    return negative ? 0u - value : value;
}

double ReadReal(const char* text)
{
    return std::strtod(SkipSpaces(text), nullptr);
}

/// A piece of a number list that reads as a number: an optional sign, then digits, '.' and spaces.
bool IsSignedNumericText(const char* text)
{
    const char* p = SkipSpaces(text);
    if (*p == '-' || *p == '+')
        ++p;
    return *p && IsNumericText(p);
}

bool ReadsTrue(const char* text, bool& known)
{
    static const char* const kTrue[] = {"1", "true", "yes", "on"};
    static const char* const kFalse[] = {"0", "false", "no", "off"};
    known = true;
    for (const char* word : kTrue)
        if (Utf8CompareNoCase(text, word) == 0)
            return true;
    for (const char* word : kFalse)
        if (Utf8CompareNoCase(text, word) == 0)
            return false;
    known = false;
    return false;
}

int32_t HexDigit(char c)
{
    if (c >= '*' && c <= '?')
        return c & 0xF;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

std::vector<std::string> SplitAtCommas(const char* text)
{
    std::vector<std::string> pieces;
    const char* start = text;
    for (const char* p = text;; ++p)
        if (*p == ',' || !*p)
        {
            pieces.emplace_back(start, static_cast<size_t>(p - start));
            if (!*p)
                break;
            start = p + 1;
        }
    return pieces;
}
} // namespace

cSerialiseXML::cSerialiseXML(Store::cFile* file, uint32_t flags, float expectedVersion,
                             const cXMLElement* templateElement)
    : cSerialise(file, flags, expectedVersion), mTemplate(templateElement)
{
    mKind = eSerialiseKind::XML;
    if (file)
    {
        mDocument.reset(new (std::nothrow) cXMLDocument(HasFlag(SerialiseFlag::kReadOnly)));
        mStack[0] = mDocument.get();
    }
}

cSerialiseXML::~cSerialiseXML() = default;

bool cSerialiseXML::Begin()
{
    cSerialise::Begin();
    if (!mDocument)
        return false;
    if (IsSaving() || !mFile)
    {
        mTemplateCursor = mTemplate;
        BeginNode(kRootName);
        SerialiseFloat(kVersionName, mExpectedVersion, -kFloatMax, kFloatMax);
    }
    else
    {
        auto fail = [this]() {
            EchoLog();
            cSerialise::End();
            return false;
        };
        if (!HasFlag(SerialiseFlag::kNoRewind))
            mFile->Seek(0, 0, 0);
        if (!mDocument->LoadFile(*mFile))
        {
            Message(SerialiseMessage::kError, "Couldn't load XML file `%s': %s", FileName(), mDocument->GetErrorText());
            return fail();
        }
        if (mDocument->GetError())
        {
            Message(SerialiseMessage::kError, "%s", mDocument->GetErrorText());
            return fail();
        }
        if (!BeginNode(kRootName))
        {
            Message(SerialiseMessage::kError, "Root element of XML file `%s' isn't called `%s'", FileName(), kRootName);
            return fail();
        }
        SerialiseFloat(kVersionName, mFoundVersion, -kFloatMax, kFloatMax);
        if (std::abs(mFoundVersion - mExpectedVersion) > 1e-6f)
            Message(SerialiseMessage::kWarning, "File version of '%s' is wrong - expected '%.6f', got '%.6f'",
                    FileName(), static_cast<double>(mExpectedVersion), static_cast<double>(mFoundVersion));
    }
    mRoot = mStack[mDepth];
    StartDynamicCreation();
    return true;
}

bool cSerialiseXML::End()
{
    FinishDynamicCreation();
    bool ok = true;
    const bool saving = IsSaving();
    if (saving && mDocument)
        ok = mDocument->SaveFile(*mFile);
    if (mDepth > 0)
        EndNode();
    // A document read for loading only is of no further use: its nodes and pools go at once.
    if (HasFlag(SerialiseFlag::kReadOnly) && mDocument && mDocument->IsReadOnly())
    {
        mDocument->Clear();
        mDepth = 0;
        mRoot = nullptr;
    }
    cSerialise::End();
    // A folder mount puts the new file in place when it is closed: that too can fail.
    if (saving && mCloseCode != 0)
        ok = false;
    return ok;
}

bool cSerialiseXML::SaveTo(Store::cFile& file)
{
    return mDocument && mDocument->SaveFile(file);
}

cXMLElement* cSerialiseXML::CurrentElement() const
{
    cXMLNode* node = mStack[mDepth];
    return node && node->Type() == eXMLNodeType::Element ? static_cast<cXMLElement*>(node) : nullptr;
}

cXMLNode* cSerialiseXML::AppendElement(cXMLNode& parent, const char* name)
{
    cXMLElement* element = new (std::nothrow) cXMLElement(name);
    if (!element)
    {
        parent.RecordError(eXMLError::OutOfMemory);
        return nullptr;
    }
    parent.AdoptChild(element);
    return element;
}

bool cSerialiseXML::BeginNode(const char* name, eNodeKind)
{
    if (!mBegun || !mDocument)
        return false;
    if (mDepth >= kMaxDepth)
    {
        Message(SerialiseMessage::kError, "Nodes nested deeper than %d at `%s'", kMaxDepth, CurrentPath());
        return false;
    }
    const cNodeName mangled(name);
    cXMLNode* current = mStack[mDepth];
    cXMLNode* next = nullptr;
    if (IsSaving())
    {
        if (IsReadWrite() && !HasFlag(SerialiseFlag::kSaveReadWrite))
            next = current->FirstChild(mangled.Display(), IncludeComments());
        if (!next)
        {
            if (mTemplate)
            {
                const cXMLNode* child =
                    mTemplateCursor ? mTemplateCursor->FirstChild(mangled.Display(), false) : nullptr;
                if (!child)
                    return false;
                mTemplateCursor = child;
            }
            next = AppendElement(*current, mangled.Display());
            if (!next)
                return false;
        }
    }
    else
    {
        next = mangled.Text() ? current->FirstChild(mangled.Text(), IncludeComments())
                              : current->FirstChild(IncludeComments());
        if (!next)
        {
            Message(SerialiseMessage::kMissing, "Missing node `%s.%s' in `%s'", CurrentPath(), mangled.Display(),
                    FileName());
            return false;
        }
    }
    mStack[++mDepth] = next;
    return true;
}

bool cSerialiseXML::EndNode(const char*)
{
    if (mDepth <= 0)
        return false;
    --mDepth;
    if (mTemplate && mTemplateCursor && IsSaving())
        mTemplateCursor = mTemplateCursor->Parent();
    return true;
}

int32_t cSerialiseXML::CountNodes(const char* name)
{
    if (!mDocument)
        return 0;
    const cNodeName mangled(name);
    cXMLNode* current = mStack[mDepth];
    int32_t count = 0;
    for (cXMLNode* child = current->FirstChild(IncludeComments()); child; child = child->NextSibling(IncludeComments()))
        if (!mangled.Text() || Utf8CompareNoCase(child->Value(), mangled.Text()) == 0)
            ++count;
    return count;
}

bool cSerialiseXML::FirstNode(const char* name)
{
    if (mDepth <= 0 || !mDocument)
        return false;
    const cNodeName mangled(name);
    cXMLNode* parent = mStack[mDepth - 1];
    cXMLNode* next = nullptr;
    if (IsSaving())
    {
        if (IsReadWrite())
            next = parent->FirstChild(mangled.Display(), IncludeComments());
        if (!next)
            next = AppendElement(*parent, mangled.Display());
    }
    else
        next = mangled.Text() ? parent->FirstChild(mangled.Text(), IncludeComments())
                              : parent->FirstChild(IncludeComments());
    if (!next)
        return false;
    mStack[mDepth] = next;
    return true;
}

bool cSerialiseXML::NextNode(const char* name)
{
    if (mDepth <= 0 || !mDocument)
        return false;
    const cNodeName mangled(name);
    cXMLNode* current = mStack[mDepth];
    cXMLNode* next = nullptr;
    if (IsSaving())
    {
        if (IsReadWrite())
            next = current->NextSibling(mangled.Display(), IncludeComments());
        if (!next)
        {
            if (mTemplate)
            {
                const cXMLNode* sibling =
                    mTemplateCursor ? mTemplateCursor->NextSibling(mangled.Display(), false) : nullptr;
                if (!sibling)
                    return false;
                mTemplateCursor = sibling;
            }
            next = AppendElement(*mStack[mDepth - 1], mangled.Display());
        }
    }
    else
        next = mangled.Text() ? current->NextSibling(mangled.Text(), IncludeComments())
                              : current->NextSibling(IncludeComments());
    if (!next)
        return false;
    mStack[mDepth] = next;
    return true;
}

const char* cSerialiseXML::NodeName()
{
    if (mDepth <= 0)
        return "";
    return mStack[mDepth]->Value();
}

tBookmark cSerialiseXML::GetBookmark()
{
    return reinterpret_cast<tBookmark>(mStack[mDepth]);
}

bool cSerialiseXML::VisitBookmark(tBookmark bookmark, ISerialisable& object)
{
    if (mDepth >= kMaxDepth || !bookmark)
        return false;
    mStack[++mDepth] = reinterpret_cast<cXMLNode*>(bookmark);
    object.Serialise(*this);
    --mDepth;
    return true;
}

const char* cSerialiseXML::CurrentPath()
{
    mPath = mStack[0] ? mStack[0]->Value() : "";
    for (int32_t d = 1; d <= mDepth; ++d)
    {
        mPath += d == 1 ? ":" : ".";
        mPath += mStack[d]->Value();
    }
    if (mPath.size() > 511)
        mPath.resize(511);
    return mPath.c_str();
}

const char* cSerialiseXML::ReadValue(const char* name)
{
    const cXMLElement* element = CurrentElement();
    const char* text = element ? element->GetAttribute(name) : nullptr;
    if (!text)
        Message(SerialiseMessage::kMissing, "No attribute `%s' in `%s'", name, CurrentPath());
    return text;
}

bool cSerialiseXML::WriteValue(const char* name, const char* text)
{
    cXMLElement* element = CurrentElement();
    if (!element)
        return false;
    if (mTemplate)
    {
        const cXMLElement* cursor = mTemplateCursor && mTemplateCursor->Type() == eXMLNodeType::Element
                                        ? static_cast<const cXMLElement*>(mTemplateCursor)
                                        : nullptr;
        if (!cursor || !cursor->FindAttribute(name))
            return false;
    }
    element->SetAttribute(name, text ? text : "");
    return true;
}

bool cSerialiseXML::ReadNumberText(const char* name, Core::cFixedString<512>& text)
{
    return SerialiseFixedStringN(name, text, 0);
}

template <typename T>
bool cSerialiseXML::WriteNumber(const char* name, T value, const char* format)
{
    Core::cFixedString<512> text;
    text.Format(format, value);
    return SerialiseFixedStringN(name, text, 0);
}

template <typename T>
void cSerialiseXML::RangeCheck(const char* name, T& value, T min, T max, const char* format)
{
    if (!(value < min) && !(value > max))
        return;
    std::string message = CurrentPath();
    char number[64];
    message += ":";
    message += name;
    message += " value ";
    StrFormat(number, format, value);
    message += number;
    message += " out of range ";
    StrFormat(number, format, min);
    message += number;
    message += " to ";
    StrFormat(number, format, max);
    message += number;
    Message(SerialiseMessage::kWarning, "%s", message.c_str());
    value = value < min ? min : max;
}

template <typename T>
bool cSerialiseXML::ReadInteger(const char* name, T& value, T min, T max, const char* format)
{
    if (IsSaving())
        return WriteNumber(name, value, format);
    Core::cFixedString<512> text;
    if (!ReadNumberText(name, text))
        return false;
    T read = static_cast<T>(ReadDecimal(text.CStr()));
    RangeCheck(name, read, min, max, format);
    value = read;
    return true;
}

template <typename Narrow, typename Wide>
bool cSerialiseXML::ReadSmallInteger(const char* name, Narrow& value, Narrow min, Narrow max, const char* format)
{
    if (IsSaving())
        return WriteNumber(name, static_cast<Wide>(value), format);
    Core::cFixedString<512> text;
    if (!ReadNumberText(name, text))
        return false;
    // Cut to the value's width first, then checked against its range.
    Wide wide = static_cast<Narrow>(ReadDecimal(text.CStr()));
    RangeCheck(name, wide, static_cast<Wide>(min), static_cast<Wide>(max), format);
    value = static_cast<Narrow>(wide);
    return true;
}

bool cSerialiseXML::SerialiseChar(const char* name, int8_t& value, int8_t min, int8_t max)
{
    return ReadSmallInteger<int8_t, int32_t>(name, value, min, max, "%d");
}

bool cSerialiseXML::SerialiseUChar(const char* name, uint8_t& value, uint8_t min, uint8_t max)
{
    return ReadSmallInteger<uint8_t, uint32_t>(name, value, min, max, "%u");
}

bool cSerialiseXML::SerialiseShort(const char* name, int16_t& value, int16_t min, int16_t max)
{
    return ReadSmallInteger<int16_t, int32_t>(name, value, min, max, "%d");
}

bool cSerialiseXML::SerialiseUShort(const char* name, uint16_t& value, uint16_t min, uint16_t max)
{
    return ReadSmallInteger<uint16_t, uint32_t>(name, value, min, max, "%u");
}

bool cSerialiseXML::SerialiseInt(const char* name, int32_t& value, int32_t min, int32_t max)
{
    return ReadInteger(name, value, min, max, "%d");
}

bool cSerialiseXML::SerialiseUInt(const char* name, uint32_t& value, uint32_t min, uint32_t max)
{
    return ReadInteger(name, value, min, max, "%u");
}

bool cSerialiseXML::SerialiseInt64(const char* name, int64_t& value, int64_t min, int64_t max)
{
    return ReadInteger(name, value, min, max, "%lld");
}

bool cSerialiseXML::SerialiseUInt64(const char* name, uint64_t& value, uint64_t min, uint64_t max)
{
    return ReadInteger(name, value, min, max, "%llu");
}

bool cSerialiseXML::SerialiseFloat(const char* name, float& value, float min, float max)
{
    if (IsSaving())
        return WriteNumber(name, static_cast<double>(value), "%.6f");
    Core::cFixedString<512> text;
    if (!ReadNumberText(name, text))
        return false;
    double read = ReadReal(text.CStr());
    RangeCheck(name, read, static_cast<double>(min), static_cast<double>(max), "%.6f");
    value = static_cast<float>(read);
    return true;
}

bool cSerialiseXML::SerialiseDouble(const char* name, double& value, double min, double max)
{
    if (IsSaving())
        return WriteNumber(name, value, "%e");
    Core::cFixedString<512> text;
    if (!ReadNumberText(name, text))
        return false;
    double read = ReadReal(text.CStr());
    RangeCheck(name, read, min, max, "%.6f");
    value = read;
    return true;
}

bool cSerialiseXML::SerialiseBool(const char* name, bool& value)
{
    if (IsSaving())
    {
        Core::cFixedString<512> text(value ? "true" : "false");
        return SerialiseFixedStringN(name, text, 0);
    }
    Core::cFixedString<512> text;
    if (!ReadNumberText(name, text))
        return false;
    bool known = false;
    value = ReadsTrue(text.CStr(), known);
    if (!known)
    {
        std::string message = std::string(CurrentPath()) + ":" + name + " not boolean: " + text.CStr();
        Message(SerialiseMessage::kWarning, "%s", message.c_str());
    }
    return true;
}

bool cSerialiseXML::WriteStringPrefix(const char* name, const char* text, int32_t length, int32_t writeLength)
{
    if (writeLength <= 0 || writeLength >= length)
        return WriteValue(name, text);
    const std::string cut(text, static_cast<size_t>(Utf8PrefixBytes(text, writeLength)));
    return WriteValue(name, cut.c_str());
}

bool cSerialiseXML::SerialiseStringN(const char* name, Core::cAllocString& value, int32_t writeLength)
{
    if (IsSaving())
        return WriteStringPrefix(name, value.CStr(), value.Length(), writeLength);
    const char* text = ReadValue(name);
    if (!text)
        return false;
    return value.Set(text);
}

bool cSerialiseXML::SerialiseFixedStringN(const char* name, Core::cStringBase& value, int32_t writeLength)
{
    if (IsSaving())
        return WriteStringPrefix(name, value.CStr(), value.Length(), writeLength);
    const char* text = ReadValue(name);
    if (!text)
        return false;
    return value.AssignText(text);
}

bool cSerialiseXML::SerialiseConstText(const char* name, const char* text)
{
    if (IsSaving())
        return WriteValue(name, text);
    return ReadValue(name) != nullptr;
}

bool cSerialiseXML::SerialiseAttribute(const char* name, char* buffer, uint32_t bufferSize)
{
    if (IsSaving())
        return WriteValue(name, buffer ? buffer : "");
    const char* text = ReadValue(name);
    if (!buffer || bufferSize == 0)
        return false;
    if (!text)
    {
        buffer[0] = 0;
        return false;
    }
    Utf8CopyBounded(buffer, bufferSize, text);
    return true;
}

bool cSerialiseXML::SerialiseNewText(const char* name, char*& text)
{
    if (IsSaving())
        return WriteValue(name, text ? text : "");
    const char* stored = ReadValue(name);
    if (!stored)
        return false;
    delete[] text;
    text = nullptr;
    const int32_t length = StrLength(stored);
    if (length > 0)
    {
        text = new (std::nothrow) char[static_cast<size_t>(length) + 1];
        if (!text)
            return false;
        MemCopy(text, stored, static_cast<size_t>(length) + 1);
    }
    return true;
}

template <typename T, typename Format, typename Read>
bool cSerialiseXML::SerialiseList(const char* name, T*& values, uint32_t& count, Format&& format, Read&& read)
{
    Core::cAllocString text;
    if (IsSaving())
    {
        std::string joined;
        for (uint32_t i = 0; i < count; ++i)
        {
            joined += i ? ", " : "";
            format(values[i], joined);
        }
        text.Set(joined.c_str());
        return SerialiseStringN(name, text, 0);
    }
    if (!SerialiseStringN(name, text, 0))
        return false;
    if (text.IsEmpty())
    {
        count = 0;
        return false;
    }
    const std::vector<std::string> pieces = SplitAtCommas(text.CStr());
    count = static_cast<uint32_t>(pieces.size());
    // Elements that cannot be read stay 0.
    values = new (std::nothrow) T[count]();
    if (!values)
        return false;
    for (uint32_t i = 0; i < count; ++i)
        read(pieces[i].c_str(), values[i]);
    return true;
}

bool cSerialiseXML::SerialiseFloatArray(const char* name, float*& values, uint32_t& count)
{
    return SerialiseList(
        name, values, count,
        [](float value, std::string& out) {
            char number[64];
            StrFormat(number, "%.6f", static_cast<double>(value));
            out += number;
        },
        [](const char* piece, float& value) {
            if (IsSignedNumericText(piece))
                value = static_cast<float>(ReadReal(piece));
        });
}

bool cSerialiseXML::SerialiseIntArray(const char* name, int32_t*& values, uint32_t& count)
{
    return SerialiseList(
        name, values, count,
        [](int32_t value, std::string& out) {
            char number[32];
            StrFormat(number, "%d", value);
            out += number;
        },
        [](const char* piece, int32_t& value) {
            if (IsSignedNumericText(piece))
                value = static_cast<int32_t>(ReadDecimal(piece));
        });
}

bool cSerialiseXML::SerialiseEnumArray(const char* name, int32_t*& values, uint32_t& count, const cIdNameTable* table)
{
    return SerialiseList(
        name, values, count,
        [table](int32_t value, std::string& out) {
            const int32_t index = table ? table->FindById(value) : -1;
            char number[32];
            StrFormat(number, "%d", value);
            out += index >= 0 ? (*table)[index].mName : number;
        },
        [this, table, name](const char* whole, int32_t& value) {
            const char* piece = SkipSpaces(whole);
            const int32_t index = table ? table->FindByName(piece, false) : -1;
            if (index >= 0)
                value = (*table)[index].mId;
            else if (*piece && IsNumericText(piece))
                value = static_cast<int32_t>(ReadDecimal(piece));
            else
                Message(SerialiseMessage::kBadEnum, "Unrecognised enum `%s' in node `%s.%s'", piece, CurrentPath(),
                        name);
        });
}

bool cSerialiseXML::SerialiseEnumFlags(const char* name, int32_t& bits, const cIdNameTable* table)
{
    Core::cFixedString<1024> text;
    if (IsSaving())
    {
        char number[16];
        for (int32_t bit = 0; bit < 32; ++bit)
        {
            const uint32_t mask = 1u << bit;
            if (!(static_cast<uint32_t>(bits) & mask))
                continue;
            if (!text.IsEmpty())
                text.AppendText(", ");
            const int32_t index = table ? table->FindById(static_cast<int32_t>(mask)) : -1;
            if (index >= 0)
                text.AppendText((*table)[index].mName);
            else
            {
                StrFormat(number, "%d", bit);
                text.AppendText(number);
            }
        }
        return SerialiseFixedStringN(name, text, 0);
    }
    if (!SerialiseFixedStringN(name, text, 0))
        return false;
    uint32_t value = 0;
    for (const std::string& whole : SplitAtCommas(text.CStr()))
    {
        const char* piece = SkipSpaces(whole.c_str());
        const int32_t index = table ? table->FindByName(piece, false) : -1;
        if (index >= 0)
            value |= static_cast<uint32_t>((*table)[index].mId);
        else if (*piece && IsNumericText(piece))
        {
            const uint64_t bit = ReadDecimal(piece);
            if (bit < 32)
                value |= 1u << bit;
        }
        else
            Message(SerialiseMessage::kBadEnum, "Unrecognised enum bit `%s' in node `%s.%s'", piece, CurrentPath(),
                    name);
    }
    bits = static_cast<int32_t>(value);
    return true;
}

bool cSerialiseXML::SerialiseBitField(const char* name, sBitField& bits)
{
    const uint32_t usable =
        bits.mWordCount > 0 ? static_cast<uint32_t>(bits.mWordCount) * 32u : 0u; // bits the words can hold
    const uint32_t count = bits.mBitCount < usable ? bits.mBitCount : usable;
    Core::cAllocString text;
    if (IsSaving())
    {
        std::string digits;
        for (uint32_t i = 0; i < count; ++i)
            digits.push_back(bits.Test(i) ? '1' : '0');
        text.Set(digits.c_str());
        return SerialiseStringN(name, text, 0);
    }
    if (!SerialiseStringN(name, text, 0))
        return false;
    const int32_t length = text.Length();
    if (length != static_cast<int32_t>(bits.mBitCount) || count != bits.mBitCount)
    {
        Message(SerialiseMessage::kError, "Loading a %d wide bitfield, but the destination is %d\n", length,
                static_cast<int32_t>(bits.mBitCount));
        return false;
    }
    const char* p = text.CStr();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (p[i] == '1')
            bits.Set(i);
        else
            bits.Clear(i);
    }
    return true;
}

bool cSerialiseXML::SerialiseHexBytes(const char* name, void* bytes, uint32_t count, bool swapWords)
{
    uint8_t* data = static_cast<uint8_t*>(bytes);
    Core::cAllocString text;
    if (IsSaving())
    {
        static const char kDigits[] = "0123456789ABCDEF";
        std::string digits;
        for (uint32_t i = 0; i < count; ++i)
        {
            digits.push_back(kDigits[data[i] >> 4]);
            digits.push_back(kDigits[data[i] & 0xF]);
        }
        text.Set(digits.c_str());
        return SerialiseStringN(name, text, 0);
    }
    if (!SerialiseStringN(name, text, 0))
        return false;
    if (static_cast<uint64_t>(text.Length()) != static_cast<uint64_t>(count) * 2u || (swapWords && count % 4 != 0))
        return false;
    const char* p = text.CStr();
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t target = swapWords ? (i & ~3u) + (3u - (i & 3u)) : i;
        data[target] = static_cast<uint8_t>((HexDigit(p[2 * i]) << 4) | HexDigit(p[2 * i + 1]));
    }
    return true;
}
} // namespace Pemm
