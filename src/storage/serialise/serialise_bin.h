#pragma once
// The binary back end of the serialisation visitor. Nodes are framed by begin and end markers and
// every value follows the CRC-32 of its name, so a reader finds values by scanning for names and does
// not depend on the order in which they were written. The writer produces version 3; the reader also
// takes the packed version 2 and version 0 with its own markers.

#include "storage/serialise/serialise.h"

#include <vector>

namespace Pemm
{
class cSerialiseBIN : public cSerialise
{
public:
    /// Open nodes, "Root" included, for reading and for writing.
    static constexpr int32_t kMaxDepth = 63;
    /// Room of the aligned form's output, which is written at End.
    static constexpr uint32_t kWriteCapacity = 33554432;
    /// Files are read whole; larger ones are refused as unreadable.
    static constexpr int64_t kMaxFileSize = 0x7FFFFFF0;

    cSerialiseBIN(Store::cFile* file, uint32_t flags, float expectedVersion);
    ~cSerialiseBIN() override;

    bool Begin() override;
    /// False when the file could not be written or items were dropped for lack of room.
    bool End() override;
    bool BeginNode(const char* name, eNodeKind kind = eNodeKind::Ordinary) override;
    bool EndNode(const char* name = nullptr) override;
    int32_t CountNodes(const char* name) override;
    bool FirstNode(const char* name) override;
    bool NextNode(const char* name) override;
    const char* NodeName() override;
    bool SerialiseStringN(const char* name, Core::cAllocString& value, int32_t writeLength) override;
    bool SerialiseFixedStringN(const char* name, Core::cStringBase& value, int32_t writeLength) override;
    bool SerialiseFloatArray(const char* name, float*& values, uint32_t& count) override;
    bool SerialiseIntArray(const char* name, int32_t*& values, uint32_t& count) override;
    bool SerialiseBitField(const char* name, sBitField& bits) override;
    bool SerialiseBytes(const char* name, void* bytes, uint32_t count) override;
    bool SerialiseConstText(const char* name, const char* text) override;
    bool SerialiseAttribute(const char* name, char* buffer, uint32_t bufferSize) override;
    bool SerialiseNewText(const char* name, char*& text) override;
    bool SerialiseBool(const char* name, bool& value) override;
    bool SerialiseDouble(const char* name, double& value, double min, double max) override;
    bool SerialiseFloat(const char* name, float& value, float min, float max) override;
    bool SerialiseInt64(const char* name, int64_t& value, int64_t min, int64_t max) override;
    bool SerialiseUInt64(const char* name, uint64_t& value, uint64_t min, uint64_t max) override;
    bool SerialiseInt(const char* name, int32_t& value, int32_t min, int32_t max) override;
    bool SerialiseUInt(const char* name, uint32_t& value, uint32_t min, uint32_t max) override;
    bool SerialiseShort(const char* name, int16_t& value, int16_t min, int16_t max) override;
    bool SerialiseUShort(const char* name, uint16_t& value, uint16_t min, uint16_t max) override;
    bool SerialiseChar(const char* name, int8_t& value, int8_t min, int8_t max) override;
    bool SerialiseUChar(const char* name, uint8_t& value, uint8_t min, uint8_t max) override;
    bool SerialiseEnumFlags(const char* name, int32_t& bits, const cIdNameTable* table) override;
    bool VisitBookmark(tBookmark bookmark, ISerialisable& object) override;
    tBookmark GetBookmark() override;

    /// Saving writes the name and the bytes; loading is refused.
    virtual bool WriteConstBytes(const char* name, const void* bytes, uint32_t count);
    virtual bool SerialiseRawBytes(const char* name, void* bytes, uint32_t count);

    /// The CRC-32 by which names are stored; 0 for none.
    static uint32_t NameHash(const char* name);

private:
    enum class eSearch : uint8_t
    {
        Value, ///< A value of that name
        Node,  ///< A node of that name
        AnyNode,
    };

    bool IsPacked() const { return HasFlag(SerialiseFlag::kPacked); }
    bool IsNameless() const { return HasFlag(SerialiseFlag::kNameless); }

    // Writing.
    bool WriteItem(const void* data, uint32_t count);
    bool WriteName(const char* name);
    bool WriteValue(const char* name, const void* data, uint32_t count);
    bool WriteText(const char* name, const char* text, int32_t writeLength);

    // Reading.
    bool Word(uint32_t position, uint32_t& word) const;
    uint32_t ContentStart() const { return mReadStack[mReadDepth]; }
    /// Moves the cursor past the item found; leaves it where it was otherwise.
    bool Find(eSearch search, uint32_t hash);
    bool FindAligned(eSearch search, uint32_t hash);
    bool FindPacked(eSearch search, uint32_t hash);
    bool FindNameless(eSearch search);
    /// The position after the end marker of the node whose content holds position; false at the end.
    bool SkipToEnd(uint32_t position, uint32_t& after) const;
    /// Past a node whose begin marker is at position.
    bool SkipNode(uint32_t position, uint32_t& after) const;
    uint32_t HeaderBytes() const { return mHeaderLength + (IsNameless() ? 0u : 4u); }
    /// Finds the value and copies its bytes; false after the message when it is missing or cut short.
    bool ReadValue(const char* name, void* data, uint32_t count, const char* missingFormat);
    /// Reads a text at the cursor (after its name was found).
    bool ReadTextHere(std::string& text);
    bool ReadText(const char* name, std::string& text, const char* missingFormat);
    void AlignCursor();
    bool PushRead(uint32_t position);
    template <typename T>
    bool Number(const char* name, T& value);
    template <typename T>
    bool SerialiseArray(const char* name, T*& values, uint32_t& count);

    int32_t mBalance = 0;
    std::vector<uint8_t> mReadBuffer;
    uint32_t mCursor = 0;
    uint32_t mReadStack[kMaxDepth + 2] = {};
    int32_t mReadDepth = 1;
    uint32_t mWriteStack[kMaxDepth + 1] = {};
    int32_t mWriteTop = 0;
    uint32_t mHeader = 0;
    Core::cFixedString<512> mName;
    uint32_t mBeginMarker;
    uint32_t mEndMarker;
    std::vector<uint8_t> mWriteBuffer;
    uint32_t mHeaderLength = 8;
    bool mDropped = false;
};
} // namespace Pemm
