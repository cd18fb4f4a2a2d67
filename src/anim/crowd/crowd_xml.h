#pragma once
// The crowd's XML files, read through the serialiser: one open document and the walk over a section's
// children. Values are attributes of the current element.
#include "storage/serialise/serialise_xml.h"

#include <cstdint>
#include <memory>
#include <string>

namespace SkinnedModel
{

class cCrowdXml
{
public:
    /// Null, with a debug line naming the file, when it does not open or is not the serialiser's XML.
    static std::unique_ptr<cCrowdXml> Open(const char* path);
    ~cCrowdXml();

    Pemm::cSerialiseXML& Reader() { return *mReader; }
    /// Enters the first child of the current element (of any name); false when it has none.
    bool FirstChild();
    /// Moves to the current element's next sibling; false at the last.
    bool NextSibling();
    bool Enter(const char* name);
    void Leave();
    const char* Name();
    /// The attribute's text, or the fallback when it is missing.
    std::string Text(const char* name, const char* fallback = "");
    int32_t Int(const char* name, int32_t fallback);
    float Float(const char* name, float fallback);
    bool Bool(const char* name, bool fallback);
    /// Whether the attribute is there, without a missing-value message.
    bool Has(const char* name);

private:
    explicit cCrowdXml(std::unique_ptr<Pemm::cSerialiseXML> reader) : mReader(std::move(reader)) {}
    std::unique_ptr<Pemm::cSerialiseXML> mReader;
};

} // namespace SkinnedModel
