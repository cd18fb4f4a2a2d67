#pragma once
// The XML back end of the serialisation visitor: every node is an element, every value an attribute
// of the current element written as text. The top element is "Root" with the file version in
// "FileVersion".

#include "storage/serialise/serialise.h"
#include "storage/serialise/xml/xml_node.h"

#include <memory>
#include <string>

namespace Pemm
{
class cSerialiseXML : public cSerialise
{
public:
    /// Elements below the document, "Root" included.
    static constexpr int32_t kMaxDepth = 63;

    /// With a template, saving writes only the nodes and values that the template also has.
    cSerialiseXML(Store::cFile* file, uint32_t flags, float expectedVersion,
                  const cXMLElement* templateElement = nullptr);
    ~cSerialiseXML() override;

    bool Begin() override;
    /// False when the file could not be written.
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
    bool SerialiseEnumArray(const char* name, int32_t*& values, uint32_t& count, const cIdNameTable* table) override;
    bool SerialiseEnumFlags(const char* name, int32_t& bits, const cIdNameTable* table) override;
    const char* CurrentPath() override;
    bool VisitBookmark(tBookmark bookmark, ISerialisable& object) override;
    tBookmark GetBookmark() override;

    /// Prints the document into another file from its start.
    virtual bool SaveTo(Store::cFile& file);
    /// Raw bytes as hexadecimal text; with swapWords each group of four bytes is stored reversed.
    virtual bool SerialiseHexBytes(const char* name, void* bytes, uint32_t count, bool swapWords);

    cXMLDocument* Document() const { return mDocument.get(); }
    cXMLNode* CurrentNode() const { return mStack[mDepth]; }
    int32_t Depth() const { return mDepth; }

protected:
    /// The attribute's text, or none after the missing-value message.
    const char* ReadValue(const char* name);
    /// Sets the attribute of the current element; false when a template lacks it.
    bool WriteValue(const char* name, const char* text);
    /// Writes at most writeLength characters of the text (all of it when writeLength is 0 or less).
    bool WriteStringPrefix(const char* name, const char* text, int32_t length, int32_t writeLength);
    template <typename T>
    bool ReadInteger(const char* name, T& value, T min, T max, const char* format);
    template <typename Narrow, typename Wide>
    bool ReadSmallInteger(const char* name, Narrow& value, Narrow min, Narrow max, const char* format);
    template <typename T>
    bool WriteNumber(const char* name, T value, const char* format);
    template <typename T>
    void RangeCheck(const char* name, T& value, T min, T max, const char* format);
    bool ReadNumberText(const char* name, Core::cFixedString<512>& text);
    /// The element to append to while saving, or none.
    cXMLElement* CurrentElement() const;
    bool IsReadWrite() const { return mFile && mFile->Mode() == kModeReadWrite; }
    bool IncludeComments() const { return HasFlag(SerialiseFlag::kIncludeComments); }
    cXMLNode* AppendElement(cXMLNode& parent, const char* name);
    /// A list of values in one attribute, joined by ", ": format appends an element's text, read takes
    /// one piece.
    template <typename T, typename Format, typename Read>
    bool SerialiseList(const char* name, T*& values, uint32_t& count, Format&& format, Read&& read);

    const cXMLElement* mTemplate;
    const cXMLNode* mTemplateCursor = nullptr;
    std::unique_ptr<cXMLDocument> mDocument;
    cXMLNode* mRoot = nullptr;
    std::string mPath;
    cXMLNode* mStack[kMaxDepth + 1] = {};
    int32_t mDepth = 0;
};
} // namespace Pemm
