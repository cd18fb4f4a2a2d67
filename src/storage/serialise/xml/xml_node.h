#pragma once
// The in-memory tree of an XML file. A document holds elements, comments, texts, declarations and
// unknown markup; an element holds its attributes in set order. Name look-ups ignore case.
//
// A node owns its children and its text. A read-only document takes its nodes and attributes from
// block pools that it owns and destroys together, parses by the read-only rules (texts keep their raw
// white space, names may hold apostrophes), and still keeps copies of its texts, so that nothing points
// into the file's buffer once the load is over.

#include "storage/store/store_file.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Pemm
{
class cXMLDocument;
class cXMLElement;
struct cXMLNodePools;

enum class eXMLNodeType : int32_t
{
    Document = 0,
    Element = 1,
    Comment = 2,
    Unknown = 3,
    Text = 4,
    Declaration = 5,
};

enum class eXMLError : int32_t
{
    None = 0,
    FileIO = 1,
    OutOfMemory = 2,
    ParsingElement = 3,
    ReadingElementName = 4,
    ReadingElementValue = 5,
    ReadingAttributes = 6,
    EmptyTag = 7,
    ReadingEndTag = 8,
    ParsingUnknown = 9,
    ParsingComment = 10,
    ParsingDeclaration = 11,
    DuplicateAttribute = 12,
};

/// The text of an error id.
const char* XMLErrorText(eXMLError id);

class cXMLBase
{
public:
    explicit cXMLBase(bool readOnly) : mReadOnly(readOnly) {}
    virtual ~cXMLBase() = default;
    cXMLBase(const cXMLBase&) = delete;
    cXMLBase& operator=(const cXMLBase&) = delete;

    virtual void Print(Store::cFile& file, int32_t depth) const = 0;
    bool IsReadOnly() const { return mReadOnly; }
    /// Called by a node pool when it hands the object out.
    void AttachToPool(bool readOnly, cXMLNodePools* pools)
    {
        mReadOnly = readOnly;
        mPools = pools;
    }
    /// A pooled object is destroyed by its pool, never on its own.
    bool IsPooled() const { return mPools != nullptr; }

protected:
    bool mReadOnly;
    cXMLNodePools* mPools = nullptr;
};

class cXMLAttribute : public cXMLBase
{
public:
    cXMLAttribute(const char* name = "", const char* value = "", bool readOnly = false);

    void Print(Store::cFile& file, int32_t depth) const override;

    const char* Name() const { return mName.c_str(); }
    const char* Value() const { return mValue.c_str(); }
    void SetName(const char* name) { mName = name ? name : ""; }
    void SetValue(const char* value) { mValue = value ? value : ""; }
    cXMLElement* Element() const { return mElement; }
    void SetElement(cXMLElement* element) { mElement = element; }

    /// The neighbours in the set; none at the ends.
    cXMLAttribute* Next() const;
    cXMLAttribute* Previous() const;

    /// Parses name="value" from text; the position after the closing quote, or none with the error
    /// recorded in the element's document (when the attribute has an element).
    char* Parse(char* text);
    /// After a failed Parse: whether the value was unquoted or unterminated.
    bool FailedInValue() const { return mValueFailed; }

private:
    friend class cXMLAttributeSet;
    bool IsSentinel() const { return mName.empty() && mValue.empty(); }

    cXMLElement* mElement = nullptr;
    std::string mName;
    std::string mValue;
    cXMLAttribute* mPrevious = this;
    cXMLAttribute* mNext = this;
    bool mValueFailed = false;
};

/// Attributes of one element: a circular list around a sentinel with an empty name and value.
class cXMLAttributeSet
{
public:
    cXMLAttributeSet() : mSentinel("", "") {}
    ~cXMLAttributeSet();
    cXMLAttributeSet(const cXMLAttributeSet&) = delete;
    cXMLAttributeSet& operator=(const cXMLAttributeSet&) = delete;

    cXMLAttribute* First() const { return mSentinel.mNext == &mSentinel ? nullptr : mSentinel.mNext; }
    cXMLAttribute* Last() const { return mSentinel.mPrevious == &mSentinel ? nullptr : mSentinel.mPrevious; }
    cXMLAttribute* Find(const char* name) const;
    /// Appends unless an attribute of that name exists; 1 when added (the set then owns it), else 0.
    int32_t AddUnique(cXMLAttribute* attribute);
    void Append(cXMLAttribute* attribute);
    void Unlink(cXMLAttribute* attribute);
    /// Unlinks every attribute, destroying those that are not pooled.
    void Clear();

private:
    cXMLAttribute mSentinel;
};

class cXMLNode : public cXMLBase
{
public:
    cXMLNode(eXMLNodeType type, bool readOnly) : cXMLBase(readOnly), mType(type) {}
    ~cXMLNode() override;

    virtual eXMLNodeType Type() const { return mType; }
    /// A new copying-mode node of the same kind, or none.
    virtual cXMLNode* Clone() const = 0;
    /// Parses one construct from text; the position after it, or none on failure.
    virtual char* Parse(char* text, int32_t nesting) = 0;

    const char* Value() const { return mValue.c_str(); }
    void SetValue(const char* value) { mValue = value ? value : ""; }
    void CopyValueTo(cXMLNode& target) const { target.mValue = mValue; }

    cXMLNode* Parent() const { return mParent; }
    cXMLDocument* Document();

    cXMLNode* FirstChild(bool includeComments) const;
    cXMLNode* LastChild(bool includeComments) const;
    cXMLNode* NextSibling(bool includeComments) const;
    cXMLNode* PreviousSibling(bool includeComments) const;
    cXMLNode* FirstChild(const char* name, bool includeComments) const;
    cXMLNode* LastChild(const char* name, bool includeComments) const;
    cXMLNode* NextSibling(const char* name, bool includeComments) const;
    cXMLNode* PreviousSibling(const char* name, bool includeComments) const;
    cXMLElement* FirstChildElement(bool includeComments) const;
    cXMLElement* NextSiblingElement(bool includeComments) const;
    cXMLElement* FirstChildElement(const char* name, bool includeComments) const;
    cXMLElement* NextSiblingElement(const char* name, bool includeComments) const;
    cXMLNode* NextChild(const cXMLNode* previous, bool includeComments) const;
    cXMLNode* NextChild(const char* name, const cXMLNode* previous, bool includeComments) const;
    /// Walks or makes the elements of a path separated by '/' or '\'; the last one, or none.
    cXMLElement* FindOrCreatePath(const char* path);

    /// Appends the node and takes ownership of it.
    void AdoptChild(cXMLNode* node);
    cXMLNode* AppendCopy(const cXMLNode& node);
    cXMLNode* InsertCopyBefore(cXMLNode* before, const cXMLNode& node);
    cXMLNode* InsertCopyAfter(cXMLNode* after, const cXMLNode& node);
    cXMLNode* ReplaceChild(cXMLNode* old, const cXMLNode& node);
    bool RemoveChild(cXMLNode* node);
    bool IsChild(const cXMLNode* node) const { return node && node->mParent == this; }

    /// Records an error in the document this node belongs to (nothing when there is none).
    void RecordError(eXMLError id);

protected:
    /// Destroys every child that is not pooled and unlinks the pooled ones, emptied in turn.
    void DeleteChildren();
    /// Empties a pooled node, so that its pool can destroy it without touching other objects.
    void ReleasePooled();
    static void Discard(cXMLNode* node);
    /// Clones the first child whatever its kind and every later child that is not a comment into target.
    bool CloneChildrenInto(cXMLNode& target) const;
    void LinkBefore(cXMLNode* before, cXMLNode* node);

    cXMLNode* mParent = nullptr;
    eXMLNodeType mType;
    cXMLNode* mFirstChild = nullptr;
    cXMLNode* mLastChild = nullptr;
    std::string mValue;
    cXMLNode* mPrevious = nullptr;
    cXMLNode* mNext = nullptr;
};

class cXMLElement : public cXMLNode
{
public:
    explicit cXMLElement(const char* name = "", bool readOnly = false);

    void Print(Store::cFile& file, int32_t depth) const override;
    cXMLNode* Clone() const override;
    char* Parse(char* text, int32_t nesting) override;

    cXMLAttribute* FindAttribute(const char* name) const;
    const char* GetAttribute(const char* name) const;
    /// The text, or none; out receives it read as a signed decimal (0 when absent).
    const char* GetIntAttribute(const char* name, int32_t& out) const;
    void SetAttribute(const char* name, const char* value);
    void SetIntAttribute(const char* name, int32_t number);
    void RemoveAttribute(const char* name);
    cXMLAttributeSet& Attributes() { return mAttributes; }
    const cXMLAttributeSet& Attributes() const { return mAttributes; }
    cXMLAttribute* FirstAttribute() const { return mAttributes.First(); }

private:
    char* ParseContent(char* text, int32_t nesting);

    cXMLAttributeSet mAttributes;
};

class cXMLComment : public cXMLNode
{
public:
    explicit cXMLComment(bool readOnly = false) : cXMLNode(eXMLNodeType::Comment, readOnly) {}
    void Print(Store::cFile& file, int32_t depth) const override;
    cXMLNode* Clone() const override;
    char* Parse(char* text, int32_t nesting) override;
};

class cXMLUnknown : public cXMLNode
{
public:
    explicit cXMLUnknown(bool readOnly = false) : cXMLNode(eXMLNodeType::Unknown, readOnly) {}
    void Print(Store::cFile& file, int32_t depth) const override;
    cXMLNode* Clone() const override;
    char* Parse(char* text, int32_t nesting) override;
};

class cXMLText : public cXMLNode
{
public:
    explicit cXMLText(const char* text = "", bool readOnly = false) : cXMLNode(eXMLNodeType::Text, readOnly)
    {
        SetValue(text);
    }
    void Print(Store::cFile& file, int32_t depth) const override;
    cXMLNode* Clone() const override;
    char* Parse(char* text, int32_t nesting) override;
    /// True when every character is white space.
    bool IsBlank() const;
};

class cXMLDeclaration : public cXMLNode
{
public:
    explicit cXMLDeclaration(bool readOnly = false) : cXMLNode(eXMLNodeType::Declaration, readOnly) {}
    void Print(Store::cFile& file, int32_t depth) const override;
    cXMLNode* Clone() const override;
    char* Parse(char* text, int32_t nesting) override;

    std::string mVersion;
    std::string mEncoding;
    std::string mStandalone;
};

class cXMLDocument : public cXMLNode
{
public:
    explicit cXMLDocument(bool readOnly = false);
    ~cXMLDocument() override;

    void Print(Store::cFile& file, int32_t depth) const override;
    cXMLNode* Clone() const override;
    /// Parses a whole zero-terminated buffer (which it writes into).
    char* Parse(char* text, int32_t nesting) override;
    bool ParseText(const char* text);

    /// Reads the whole file and parses it; true when no error was recorded.
    bool LoadFile(Store::cFile& file);
    /// Prints the document into the file from its start; false with error 1 when the file failed.
    bool SaveFile(Store::cFile& file);

    /// Forgets every child; the error state stays.
    void Clear();
    void SetError(eXMLError id);
    /// Sets the flag and the text; the id stays.
    void SetError(const char* text);
    bool GetError() const { return mError; }
    eXMLError GetErrorId() const { return mErrorId; }
    const char* GetErrorText() const { return mErrorText.c_str(); }
    /// The pools of a read-only document while it holds a loaded tree, else none.
    cXMLNodePools* NodePools() const { return mNodePools.get(); }

private:
    std::unique_ptr<cXMLNodePools> mNodePools;
    bool mError = false;
    eXMLError mErrorId = eXMLError::None;
    std::string mErrorText;
};

/// Nodes of one parse: made in the document's mode, or none when out of memory.
cXMLNode* XMLIdentify(cXMLNode& parent, char* text, char** start);
} // namespace Pemm
