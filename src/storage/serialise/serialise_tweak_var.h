#pragma once
// A back end that reads and writes no file: walking an object's Serialise operation once binds a live
// tweak node over every value it meets, so that the value can be watched and changed while the game
// runs; the same walk without the register option removes those nodes again.

#include "storage/serialise/serialise.h"
#include "storage/serialise/xml/xml_node.h"
#include "storage/store/file_adapters.h"

#include "core/id_name_table.h"
#include "tweak/tweak_node.h"

#include <string>

namespace TweakVar
{
/// An int32 field shown as the names of an id-name table.
template <typename T>
class StringEnumTweakNode : public TweakNode
{
public:
    StringEnumTweakNode(T* value, const cIdNameTable* table) : mValue(value), mTable(table) {}
    void Describe(NServer::TweakInterface& reply, const char* path, const char* name) const override;
    /// An unknown name sets 0.
    void SetEnum(NServer::TweakInterface&, const char*, int, const char* valueName, int) override;
    void SetString(NServer::TweakInterface& reply, const char* path, int type, const char* text, int index) override
    {
        SetEnum(reply, path, type, text, index);
    }

private:
    T* mValue;
    const cIdNameTable* mTable;
};
} // namespace TweakVar

namespace Pemm
{
/// Options of a tweak-variable walk.
namespace TweakVarOption
{
constexpr uint32_t kRegister = 0x1;       ///< Bind; without it the walk removes what it would bind
constexpr uint32_t kNumberValues = 0x4;   ///< Each value name is preceded by its index in the node, "%02d;"
constexpr uint32_t kVectorAsFloats = 0x8; ///< Vector3 binds name.x, name.y, name.z
constexpr uint32_t kCurveInPlace = 0x10;  ///< A data curve does not add its name to the path
} // namespace TweakVarOption

/// Holds the file of the tweak-variable walk, so that it exists before the serialiser is built on it.
struct sTweakVarFile
{
    Store::cNullFile mNullFile{"TweakVar", Store::kModeWrite};
};

class cSerialiseTweakVar : private sTweakVarFile, public cSerialise
{
public:
    static constexpr size_t kPathSize = 256;

    cSerialiseTweakVar(const char* prefix, uint32_t options, uint32_t flags, float expectedVersion,
                       const cXMLNode* templateElement = nullptr);

    bool Begin() override;
    bool End() override;
    bool BeginNode(const char* name, eNodeKind kind = eNodeKind::Ordinary) override;
    bool EndNode(const char* name = nullptr) override;
    bool FirstNode(const char* name) override;
    bool NextNode(const char* name) override;
    bool SerialiseInt(const char* name, int32_t& value, int32_t min, int32_t max) override;
    bool SerialiseUInt(const char* name, uint32_t& value, uint32_t min, uint32_t max) override;
    bool SerialiseFloat(const char* name, float& value, float min, float max) override;
    bool SerialiseBool(const char* name, bool& value) override;
    bool SerialiseEnum(const char* name, int32_t& value, const cIdNameTable* table) override;
    bool SerialiseFloatList(const char* name, Core::cVector<float>& list, float min, float max) override;
    bool SerialiseColour(const char* name, float* values, float min, float max) override;
    bool SerialiseBinCurve(const char* name, Tallix::cBinCurve1D& curve, float min, float max) override;
    /// Binds nothing: the tweak tree has no node for a data curve yet, and binding the curve's count
    /// as a plain number would let a tool set it beyond the curve's storage.
    bool SerialiseDataCurve(const char* name, Tallix::cDataCurve& curve,
                            const Tallix::sCurveDescriptor* descriptor) override;
    bool SerialiseVector3(const char* name, float* values, float min, float max) override;

    /// A text in a buffer of capacity bytes.
    virtual bool SerialiseTextBuffer(const char* name, char* buffer, size_t capacity);
    /// An action with a flag that the tool sets.
    virtual bool SerialiseAction(const char* name, bool& flag);

    const char* Path() const { return mPath.c_str(); }

private:
    bool Registering() const { return (mOptions & TweakVarOption::kRegister) != 0; }
    /// Registers a plain value through bind(path), or removes its path in the opposite mode.
    template <typename Bind>
    bool BindValue(const char* name, Bind&& bind);
    /// The path of the next value; raises the value counter when values are numbered.
    std::string LeafPath(const char* name);
    /// With a template: whether the cursor has an attribute (plain values) or a child (lists, curves).
    bool TemplateHasValue(const char* name) const;
    bool TemplateHasChild(const char* name) const;
    void AppendComponent(const char* name);
    void RemoveComponent();

    const cXMLNode* mTemplate;
    const cXMLNode* mCursor = nullptr;
    std::string mPath;
    uint32_t mOptions;
    int32_t mCounter = 0;
};
} // namespace Pemm
