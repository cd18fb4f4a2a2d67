#pragma once
// The serialisation visitor. A data object describes its persistent fields once, in a Serialise
// operation that calls one operation of this class per field; the back end it is given decides
// whether that loads or saves, and in which form (XML text, tagged binary, an HTML report, live tweak
// variables).

#include "storage/store/store_file.h"

#include "core/format_arg.h"
#include "core/string_base.h"
#include "core/vector.h"

#include <cstdint>
#include <memory>
#include <span>

class cIdNameTable;
struct Box3;
struct OrientedBox;
struct Matrix33;
struct Matrix43;
struct Matrix44;

namespace Tallix
{
class cBinCurve1D;
class cDataCurve;
struct sCurveDescriptor;
} // namespace Tallix

namespace Pemm
{
class cSerialise;
struct sDynamicState;

/// Anything that describes its fields to a serialiser.
class ISerialisable
{
public:
    virtual ~ISerialisable() = default;
    virtual bool Serialise(cSerialise& serialiser) = 0;
};

/// Option bits of a serialiser.
namespace SerialiseFlag
{
constexpr uint32_t kHighEndAllocations = 0x1; ///< Long-lived allocations of the serialiser from the heap's high end
constexpr uint32_t kReadOnly = 0x2;           ///< The file is open for reading only
constexpr uint32_t kPacked = 0x4;             ///< Binary: no alignment and no node sizes
constexpr uint32_t kClassTable = 0x8;         ///< Write and read the class table of dynamic creation
constexpr uint32_t kKeepLog = 0x10;
constexpr uint32_t kEchoMessages = 0x20;
constexpr uint32_t kNameless = 0x80; ///< Binary: no field names, fields read strictly in order
constexpr uint32_t kWarningsAreErrors = 0x100;
constexpr uint32_t kCreateOnDemand = 0x200;   ///< Create referenced objects while loading
constexpr uint32_t kClassHierarchy = 0x400;   ///< Keep the class hierarchy and fall back to base classes
constexpr uint32_t kRemapPointers = 0x800;    ///< Objects keep the identifiers they were loaded with
constexpr uint32_t kIncludeComments = 0x1000; ///< XML: comments count as nodes
constexpr uint32_t kSaveReadWrite = 0x2000;   ///< A file open for reading and writing is saved
constexpr uint32_t kLeaveFileOpen = 0x4000;   ///< End leaves the file open and attached
constexpr uint32_t kNoHeader = 0x8000;        ///< Binary: no header word, no Root, no FileVersion
constexpr uint32_t kNoRewind = 0x10000;       ///< XML: read the file from where it stands
} // namespace SerialiseFlag

/// Message types; each is one bit so that a set of them can be masked.
namespace SerialiseMessage
{
constexpr uint32_t kProgress = 1;
constexpr uint32_t kWarning = 2;
constexpr uint32_t kError = 4;
constexpr uint32_t kMissing = 8;
constexpr uint32_t kBadEnum = 16;
constexpr uint32_t kBinaryFile = 32;
} // namespace SerialiseMessage

enum class eSerialiseKind : int32_t
{
    Base = 0,
    XML = 2,
    Binary = 4,
    TweakVar = 5,
};

enum class eNodeKind : int32_t
{
    Ordinary = 1,
    NamedObject = 2, ///< A node that stands for a named object; the binary form also stores the name
};

/// Mode of a Store file open for reading and writing.
constexpr int32_t kModeReadWrite = Store::kModeRead | Store::kModeWrite;

/// A position in the file that VisitBookmark can return to.
using tBookmark = uintptr_t;

/// {bit count; word count; words}: bit i lives in word i / 32 at bit i % 32.
struct sBitField
{
    uint32_t mBitCount = 0;
    int32_t mWordCount = 0;
    uint32_t* mWords = nullptr;

    bool Test(uint32_t i) const { return (mWords[i / 32] >> (i % 32)) & 1u; }
    void Set(uint32_t i) { mWords[i / 32] |= 1u << (i % 32); }
    void Clear(uint32_t i) { mWords[i / 32] &= ~(1u << (i % 32)); }
};

constexpr float kFloatMax = 3.4028235e38f;
constexpr int32_t kIntMin = -2147483647 - 1;
constexpr int32_t kIntMax = 2147483647;
constexpr uint32_t kUIntMax = 4294967295u;

/// A node name in the form the back ends store: characters that cannot stand in a name become '_',
/// and a name of 128 bytes or more becomes empty. None stays none.
class cNodeName
{
public:
    explicit cNodeName(const char* name);
    const char* Text() const { return mMissing ? nullptr : mName.CStr(); }
    /// The name for messages: "NoName" for a missing one.
    const char* Display() const { return mMissing ? "NoName" : mName.CStr(); }

private:
    Core::cFixedString<128> mName;
    bool mMissing;
};

class cSerialise
{
public:
    cSerialise(Store::cFile* file, uint32_t flags, float expectedVersion);
    virtual ~cSerialise();
    cSerialise(const cSerialise&) = delete;
    cSerialise& operator=(const cSerialise&) = delete;

    virtual bool Begin();
    virtual bool End();
    virtual bool BeginNode(const char* name, eNodeKind kind = eNodeKind::Ordinary);
    virtual bool EndNode(const char* name = nullptr);
    virtual int32_t CountNodes(const char* name);
    virtual bool FirstNode(const char* name);
    virtual bool NextNode(const char* name);
    virtual const char* NodeName();
    virtual bool SerialiseString(const char* name, Core::cAllocString& value);
    /// A write length of 0 writes the whole text.
    virtual bool SerialiseStringN(const char* name, Core::cAllocString& value, int32_t writeLength);
    virtual bool SerialiseFixedString(const char* name, Core::cStringBase& value);
    virtual bool SerialiseFixedStringN(const char* name, Core::cStringBase& value, int32_t writeLength);
    virtual bool SerialiseFloatList(const char* name, Core::cVector<float>& list, float min, float max);
    /// bytes[0] is the lowest byte of a 32-bit colour (blue), bytes[2] red.
    virtual bool SerialiseColourBytes(const char* name, uint8_t* bytes, uint8_t min, uint8_t max);
    virtual bool SerialiseUV(const char* name, float* values, float min, float max);
    virtual bool SerialiseColour(const char* name, float* values, float min, float max);
    virtual bool SerialiseDataCurve(const char* name, Tallix::cDataCurve& curve,
                                    const Tallix::sCurveDescriptor* descriptor);
    virtual bool SerialiseBinCurve(const char* name, Tallix::cBinCurve1D& curve, float min, float max);
    virtual bool SerialiseRange(const char* name, float* values, float min, float max);
    virtual bool SerialiseQuaternion(const char* name, float* values, float min, float max);
    virtual bool SerialiseBox(const char* name, Box3& box, float min, float max);
    virtual bool SerialiseOrientedBox(const char* name, OrientedBox& box, float min, float max);
    /// Centre x, y, z and radius.
    virtual bool SerialiseSphere(const char* name, float* sphere, float min, float max);
    /// Normal x, y, z and distance.
    virtual bool SerialisePlane(const char* name, float* plane, float min, float max);
    virtual bool SerialiseMatrix43(const char* name, Matrix43& matrix, float min, float max);
    virtual bool SerialiseMatrix44(const char* name, Matrix44& matrix, float min, float max);
    virtual bool SerialiseMatrix33(const char* name, Matrix33& matrix, float min, float max);
    virtual bool SerialiseVector4(const char* name, float* values, float min, float max);
    virtual bool SerialiseVector3(const char* name, float* values, float min, float max);
    virtual bool SerialiseVector2(const char* name, float* values, float min, float max);
    virtual bool SerialiseRect(const char* name, float* values, float min, float max);
    /// Loading allocates a new array with operator new[], which the caller owns.
    virtual bool SerialiseFloatArray(const char* name, float*& values, uint32_t& count);
    virtual bool SerialiseIntArray(const char* name, int32_t*& values, uint32_t& count);
    virtual bool SerialiseBitField(const char* name, sBitField& bits);
    virtual bool SerialiseBytes(const char* name, void* bytes, uint32_t count);
    virtual bool SerialiseConstText(const char* name, const char* text);
    /// Loading copies the stored text into buffer, cut at a whole character to bufferSize bytes.
    virtual bool SerialiseAttribute(const char* name, char* buffer, uint32_t bufferSize);
    /// Loading deletes the old text (operator delete[]) and leaves a new one, or none for an empty text.
    virtual bool SerialiseNewText(const char* name, char*& text);
    virtual bool SerialiseBool(const char* name, bool& value);
    virtual bool SerialiseDouble(const char* name, double& value, double min, double max);
    virtual bool SerialiseFloat(const char* name, float& value, float min, float max);
    virtual bool SerialiseInt64(const char* name, int64_t& value, int64_t min, int64_t max);
    virtual bool SerialiseUInt64(const char* name, uint64_t& value, uint64_t min, uint64_t max);
    virtual bool SerialiseInt(const char* name, int32_t& value, int32_t min, int32_t max);
    virtual bool SerialiseUInt(const char* name, uint32_t& value, uint32_t min, uint32_t max);
    virtual bool SerialiseShort(const char* name, int16_t& value, int16_t min, int16_t max);
    virtual bool SerialiseUShort(const char* name, uint16_t& value, uint16_t min, uint16_t max);
    virtual bool SerialiseChar(const char* name, int8_t& value, int8_t min, int8_t max);
    virtual bool SerialiseUChar(const char* name, uint8_t& value, uint8_t min, uint8_t max);
    virtual bool SerialiseObject(const char* name, ISerialisable& object);
    /// The reference travels as the object's serial number; 0 stands for none.
    virtual bool SerialiseObjectRef(const char* name, ISerialisable*& object);
    virtual bool SerialiseEnumArray(const char* name, int32_t*& values, uint32_t& count, const cIdNameTable* table);
    virtual bool SerialiseEnum(const char* name, int32_t& value, const cIdNameTable* table);
    /// The table names bit values.
    virtual bool SerialiseEnumFlags(const char* name, int32_t& bits, const cIdNameTable* table);
    /// The file name and node path of the current position, for messages.
    virtual const char* CurrentPath();
    /// Makes the bookmarked position current, serialises the object there and comes back.
    virtual bool VisitBookmark(tBookmark bookmark, ISerialisable& object);
    virtual tBookmark GetBookmark();

    /// Saving writes "%#X"; loading reads up to eight hexadecimal digits after an 'x' or 'X', or a
    /// decimal number when there is none.
    bool SerialiseHexInt(const char* name, int32_t& value);

    bool IsLoading() const { return mFile && !mSaving; }
    bool IsSaving() const { return mFile && mSaving; }
    bool IsBegun() const { return mBegun; }

    template <typename... A>
    void Message(uint32_t type, const char* format, const A&... args)
    {
        const sFormatArg list[] = {sFormatArg(), sFormatArg(args)...};
        MessageV(type, format, std::span<const sFormatArg>(list + 1, sizeof...(A)));
    }
    void MessageV(uint32_t type, const char* format, std::span<const sFormatArg> args);

    const char* GetLog() const { return mLog ? mLog->CStr() : ""; }
    int32_t ErrorCount() const { return mErrorCount; }
    /// 0 when the found version is within 1e-6 of version, 1 when greater, -1 when smaller.
    int32_t CompareFileVersion(float version) const;
    bool IsFileVersionCurrent() const;
    float FoundFileVersion() const { return mFoundVersion; }
    float ExpectedFileVersion() const { return mExpectedVersion; }
    /// True for a text of ASCII letters, digits, '_' and '-' only (an empty one included).
    static bool IsValidNodeName(const char* name);
    /// Seeks to the start and switches to saving, to write back a file that was loaded.
    void RewindForSaving();

    uint32_t Flags() const { return mFlags; }
    bool HasFlag(uint32_t flag) const { return (mFlags & flag) != 0; }
    eSerialiseKind GetKind() const { return mKind; }
    void SetSuppressedMessages(uint32_t mask) { mSuppressed = mask; }
    uint32_t SuppressedMessages() const { return mSuppressed; }
    Store::cFile* File() const { return mFile; }
    /// The Store code that closing the file gave (0 while it is open or closed without an error).
    int32_t CloseCode() const { return mCloseCode; }
    const char* FileName() const { return mFileName.c_str(); }

    // Dynamic creation of objects by class name.
    /// The object of a pointer that the class table names; its class is stored with it.
    bool SerialiseDynamicObject(ISerialisable*& object);
    ISerialisable* CreateObject(const char* className, uint32_t identifier);
    void PushPointerMap();
    void PopPointerMap();

protected:
    /// Called at the end of each back end's Begin and at the start of its End.
    void StartDynamicCreation();
    void FinishDynamicCreation();
    /// Records where the dynamic objects of the current node and everything below it lie.
    void PreScanFromCurrent();
    /// Passes counted messages of the log on, line by line.
    void EchoLog();
    /// The largest number of elements that the file can hold: every element takes at least 4 bytes.
    uint32_t ElementLimit() const;
    /// The serial number of an object for saving (0 for none).
    uint32_t SerialOf(const ISerialisable* object);

    uint32_t mFlags;
    float mExpectedVersion;
    float mFoundVersion = 0.0f;
    eSerialiseKind mKind = eSerialiseKind::Base;
    std::string mFileName;
    std::unique_ptr<Core::cAllocString> mLog;
    bool mLogTruncated = false;
    int32_t mEchoed = 0; ///< Bytes of the log already passed to the debug output
    int32_t mErrorCount = 0;
    std::unique_ptr<sDynamicState> mDynamic;
    bool mBegun = false;
    uint32_t mSuppressed = 0;
    Store::cFile* mFile;
    int32_t mCloseCode = 0;
    bool mSaving = false;
    uint32_t mFileSize = 0; ///< Bytes of the file being loaded, for bounding counts read from it
};
} // namespace Pemm
