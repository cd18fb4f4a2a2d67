#include "storage/serialise/xml/xml_node.h"

#include "storage/serialise/xml/xml_node_pools.h"

#include "core/format.h"
#include "core/str.h"
#include "core/utf8.h"

#include <new>

namespace Pemm
{
namespace
{
bool NameEquals(const cXMLNode& node, const char* name)
{
    return Utf8CompareNoCase(node.Value(), name ? name : "") == 0;
}

bool Visible(const cXMLNode* node, bool includeComments)
{
    return includeComments || node->Type() != eXMLNodeType::Comment;
}
} // namespace

const char* XMLErrorText(eXMLError id)
{
    static const char* const kTexts[] = {
        "No error",
        "File I/O error",
        "Memory allocation failed.",
        "Error parsing Element.",
        "Failed to read Element name",
        "Error reading Element value.",
        "Error reading Attributes.",
        "Error: empty tag.",
        "Error reading end tag.",
        "Error parsing Unknown.",
        "Error parsing Comment.",
        "Error parsing Declaration.",
        "Error attribute duplicated.",
    };
    const int32_t index = static_cast<int32_t>(id);
    return index >= 0 && index < static_cast<int32_t>(sizeof(kTexts) / sizeof(kTexts[0])) ? kTexts[index] : "";
}

cXMLAttribute::cXMLAttribute(const char* name, const char* value, bool readOnly)
    : cXMLBase(readOnly), mName(name ? name : ""), mValue(value ? value : "")
{
}

cXMLAttribute* cXMLAttribute::Next() const
{
    return mNext->IsSentinel() ? nullptr : mNext;
}

cXMLAttribute* cXMLAttribute::Previous() const
{
    return mPrevious->IsSentinel() ? nullptr : mPrevious;
}

cXMLAttributeSet::~cXMLAttributeSet()
{
    Clear();
}

void cXMLAttributeSet::Clear()
{
    while (cXMLAttribute* attribute = First())
    {
        Unlink(attribute);
        if (!attribute->IsPooled())
            delete attribute;
    }
}

cXMLAttribute* cXMLAttributeSet::Find(const char* name) const
{
    if (!name || !name[0])
        return nullptr;
    for (cXMLAttribute* attribute = mSentinel.mNext; !attribute->IsSentinel(); attribute = attribute->mNext)
        if (Utf8CompareNoCase(attribute->Name(), name) == 0)
            return attribute;
    return nullptr;
}

int32_t cXMLAttributeSet::AddUnique(cXMLAttribute* attribute)
{
    if (Find(attribute->Name()))
        return 0;
    Append(attribute);
    return 1;
}

void cXMLAttributeSet::Append(cXMLAttribute* attribute)
{
    cXMLAttribute* sentinel = const_cast<cXMLAttribute*>(&mSentinel);
    attribute->mNext = sentinel;
    attribute->mPrevious = sentinel->mPrevious;
    sentinel->mPrevious->mNext = attribute;
    sentinel->mPrevious = attribute;
}

void cXMLAttributeSet::Unlink(cXMLAttribute* attribute)
{
    attribute->mPrevious->mNext = attribute->mNext;
    attribute->mNext->mPrevious = attribute->mPrevious;
    attribute->mNext = attribute;
    attribute->mPrevious = attribute;
}

cXMLNode::~cXMLNode()
{
    DeleteChildren();
}

void cXMLNode::DeleteChildren()
{
    cXMLNode* child = mFirstChild;
    mFirstChild = nullptr;
    mLastChild = nullptr;
    while (child)
    {
        cXMLNode* next = child->mNext;
        child->mParent = nullptr;
        child->mPrevious = nullptr;
        child->mNext = nullptr;
        Discard(child);
        child = next;
    }
}

void cXMLNode::ReleasePooled()
{
    DeleteChildren();
    if (Type() == eXMLNodeType::Element)
        static_cast<cXMLElement*>(this)->Attributes().Clear();
}

void cXMLNode::Discard(cXMLNode* node)
{
    if (node->IsPooled())
        node->ReleasePooled();
    else
        delete node;
}

cXMLDocument* cXMLNode::Document()
{
    for (cXMLNode* node = this; node; node = node->mParent)
        if (node->Type() == eXMLNodeType::Document)
            return static_cast<cXMLDocument*>(node);
    return nullptr;
}

void cXMLNode::RecordError(eXMLError id)
{
    if (cXMLDocument* document = Document())
        document->SetError(id);
}

cXMLNode* cXMLNode::FirstChild(bool includeComments) const
{
    cXMLNode* node = mFirstChild;
    while (node && !Visible(node, includeComments))
        node = node->mNext;
    return node;
}

cXMLNode* cXMLNode::LastChild(bool includeComments) const
{
    cXMLNode* node = mLastChild;
    while (node && !Visible(node, includeComments))
        node = node->mPrevious;
    return node;
}

cXMLNode* cXMLNode::NextSibling(bool includeComments) const
{
    cXMLNode* node = mNext;
    while (node && !Visible(node, includeComments))
        node = node->mNext;
    return node;
}

cXMLNode* cXMLNode::PreviousSibling(bool includeComments) const
{
    cXMLNode* node = mPrevious;
    while (node && !Visible(node, includeComments))
        node = node->mPrevious;
    return node;
}

cXMLNode* cXMLNode::FirstChild(const char* name, bool includeComments) const
{
    for (cXMLNode* node = mFirstChild; node; node = node->mNext)
        if (Visible(node, includeComments) && NameEquals(*node, name))
            return node;
    return nullptr;
}

cXMLNode* cXMLNode::LastChild(const char* name, bool includeComments) const
{
    for (cXMLNode* node = mLastChild; node; node = node->mPrevious)
        if (Visible(node, includeComments) && NameEquals(*node, name))
            return node;
    return nullptr;
}

cXMLNode* cXMLNode::NextSibling(const char* name, bool includeComments) const
{
    for (cXMLNode* node = mNext; node; node = node->mNext)
        if (Visible(node, includeComments) && NameEquals(*node, name))
            return node;
    return nullptr;
}

cXMLNode* cXMLNode::PreviousSibling(const char* name, bool includeComments) const
{
    for (cXMLNode* node = mPrevious; node; node = node->mPrevious)
        if (Visible(node, includeComments) && NameEquals(*node, name))
            return node;
    return nullptr;
}

cXMLElement* cXMLNode::FirstChildElement(bool) const
{
    for (cXMLNode* node = mFirstChild; node; node = node->mNext)
        if (node->Type() == eXMLNodeType::Element)
            return static_cast<cXMLElement*>(node);
    return nullptr;
}

cXMLElement* cXMLNode::NextSiblingElement(bool) const
{
    for (cXMLNode* node = mNext; node; node = node->mNext)
        if (node->Type() == eXMLNodeType::Element)
            return static_cast<cXMLElement*>(node);
    return nullptr;
}

cXMLElement* cXMLNode::FirstChildElement(const char* name, bool includeComments) const
{
    for (cXMLNode* node = FirstChild(name, includeComments); node; node = node->NextSibling(name, includeComments))
        if (node->Type() == eXMLNodeType::Element)
            return static_cast<cXMLElement*>(node);
    return nullptr;
}

cXMLElement* cXMLNode::NextSiblingElement(const char* name, bool includeComments) const
{
    for (cXMLNode* node = NextSibling(name, includeComments); node; node = node->NextSibling(name, includeComments))
        if (node->Type() == eXMLNodeType::Element)
            return static_cast<cXMLElement*>(node);
    return nullptr;
}

cXMLNode* cXMLNode::NextChild(const cXMLNode* previous, bool includeComments) const
{
    return previous ? previous->NextSibling(includeComments) : FirstChild(includeComments);
}

cXMLNode* cXMLNode::NextChild(const char* name, const cXMLNode* previous, bool includeComments) const
{
    return previous ? previous->NextSibling(name, includeComments) : FirstChild(name, includeComments);
}

cXMLElement* cXMLNode::FindOrCreatePath(const char* path)
{
    cXMLNode* node = this;
    const char* p = SkipSlashes(path ? path : "");
    while (*p)
    {
        while (*p == '/' || *p == '\\' || IsSpace(static_cast<uint8_t>(*p)))
            ++p;
        if (!*p)
            break;
        const char* end = FindSlash(p);
        char segment[256];
        size_t length = static_cast<size_t>(end - p);
        if (length > sizeof(segment) - 1)
            length = sizeof(segment) - 1;
        MemCopy(segment, p, length);
        segment[length] = 0;
        cXMLNode* child = node->FirstChild(segment, false);
        if (!child)
        {
            child = new (std::nothrow) cXMLElement(segment);
            if (!child)
            {
                RecordError(eXMLError::OutOfMemory);
                return nullptr;
            }
            node->AdoptChild(child);
        }
        node = child;
        p = end;
    }
    return node->Type() == eXMLNodeType::Element ? static_cast<cXMLElement*>(node) : nullptr;
}

void cXMLNode::AdoptChild(cXMLNode* node)
{
    node->mParent = this;
    node->mNext = nullptr;
    node->mPrevious = mLastChild;
    if (mLastChild)
        mLastChild->mNext = node;
    else
        mFirstChild = node;
    mLastChild = node;
}

void cXMLNode::LinkBefore(cXMLNode* before, cXMLNode* node)
{
    node->mParent = this;
    node->mNext = before;
    node->mPrevious = before->mPrevious;
    if (before->mPrevious)
        before->mPrevious->mNext = node;
    else
        mFirstChild = node;
    before->mPrevious = node;
}

cXMLNode* cXMLNode::AppendCopy(const cXMLNode& node)
{
    cXMLNode* copy = node.Clone();
    if (copy)
        AdoptChild(copy);
    else
        RecordError(eXMLError::OutOfMemory);
    return copy;
}

cXMLNode* cXMLNode::InsertCopyBefore(cXMLNode* before, const cXMLNode& node)
{
    if (!IsChild(before))
        return nullptr;
    cXMLNode* copy = node.Clone();
    if (copy)
        LinkBefore(before, copy);
    return copy;
}

cXMLNode* cXMLNode::InsertCopyAfter(cXMLNode* after, const cXMLNode& node)
{
    if (!IsChild(after))
        return nullptr;
    cXMLNode* copy = node.Clone();
    if (!copy)
        return nullptr;
    if (after->mNext)
        LinkBefore(after->mNext, copy);
    else
        AdoptChild(copy);
    return copy;
}

cXMLNode* cXMLNode::ReplaceChild(cXMLNode* old, const cXMLNode& node)
{
    if (!IsChild(old))
        return nullptr;
    cXMLNode* copy = node.Clone();
    if (!copy)
        return nullptr;
    LinkBefore(old, copy);
    RemoveChild(old);
    return copy;
}

bool cXMLNode::RemoveChild(cXMLNode* node)
{
    if (!IsChild(node))
        return false;
    if (node->mPrevious)
        node->mPrevious->mNext = node->mNext;
    else
        mFirstChild = node->mNext;
    if (node->mNext)
        node->mNext->mPrevious = node->mPrevious;
    else
        mLastChild = node->mPrevious;
    node->mParent = nullptr;
    node->mPrevious = nullptr;
    node->mNext = nullptr;
    Discard(node);
    return true;
}

bool cXMLNode::CloneChildrenInto(cXMLNode& target) const
{
    for (const cXMLNode* child = mFirstChild; child; child = child->NextSibling(true))
    {
        if (child != mFirstChild && child->Type() == eXMLNodeType::Comment)
            continue;
        cXMLNode* copy = child->Clone();
        if (!copy)
            return false;
        target.AdoptChild(copy);
    }
    return true;
}

cXMLElement::cXMLElement(const char* name, bool readOnly) : cXMLNode(eXMLNodeType::Element, readOnly)
{
    SetValue(name);
}

cXMLNode* cXMLElement::Clone() const
{
    cXMLElement* copy = new (std::nothrow) cXMLElement(Value());
    if (!copy)
        return nullptr;
    for (cXMLAttribute* attribute = FirstAttribute(); attribute; attribute = attribute->Next())
        copy->SetAttribute(attribute->Name(), attribute->Value());
    if (!CloneChildrenInto(*copy))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

cXMLAttribute* cXMLElement::FindAttribute(const char* name) const
{
    return mAttributes.Find(name);
}

const char* cXMLElement::GetAttribute(const char* name) const
{
    const cXMLAttribute* attribute = FindAttribute(name);
    return attribute ? attribute->Value() : nullptr;
}

const char* cXMLElement::GetIntAttribute(const char* name, int32_t& out) const
{
    const char* value = GetAttribute(name);
    out = value ? StrToInt(value, nullptr, 10) : 0;
    return value;
}

void cXMLElement::SetAttribute(const char* name, const char* value)
{
    if (cXMLAttribute* attribute = FindAttribute(name))
    {
        attribute->SetValue(value);
        return;
    }
    cXMLAttribute* attribute = new (std::nothrow) cXMLAttribute(name, value);
    if (!attribute)
    {
        RecordError(eXMLError::OutOfMemory);
        return;
    }
    attribute->SetElement(this);
    mAttributes.Append(attribute);
}

void cXMLElement::SetIntAttribute(const char* name, int32_t number)
{
    char text[16];
    StrFormat(text, "%ld", number);
    SetAttribute(name, text);
}

void cXMLElement::RemoveAttribute(const char* name)
{
    if (cXMLAttribute* attribute = FindAttribute(name))
    {
        mAttributes.Unlink(attribute);
        if (!attribute->IsPooled())
            delete attribute;
    }
}

cXMLNode* cXMLComment::Clone() const
{
    cXMLComment* copy = new (std::nothrow) cXMLComment();
    if (copy)
        CopyValueTo(*copy);
    return copy;
}

cXMLNode* cXMLUnknown::Clone() const
{
    cXMLUnknown* copy = new (std::nothrow) cXMLUnknown();
    if (copy)
        CopyValueTo(*copy);
    return copy;
}

cXMLNode* cXMLText::Clone() const
{
    cXMLText* copy = new (std::nothrow) cXMLText(Value());
    return copy;
}

bool cXMLText::IsBlank() const
{
    for (const char* p = Value(); *p; ++p)
        if (!IsSpace(static_cast<uint8_t>(*p)))
            return false;
    return true;
}

cXMLNode* cXMLDeclaration::Clone() const
{
    cXMLDeclaration* copy = new (std::nothrow) cXMLDeclaration();
    if (!copy)
        return nullptr;
    CopyValueTo(*copy);
    copy->mVersion = mVersion;
    copy->mEncoding = mEncoding;
    copy->mStandalone = mStandalone;
    return copy;
}

cXMLNode* cXMLDocument::Clone() const
{
    cXMLDocument* copy = new (std::nothrow) cXMLDocument(false);
    if (!copy)
        return nullptr;
    CopyValueTo(*copy);
    copy->mError = mError;
    copy->mErrorText = mErrorText;
    if (!CloneChildrenInto(*copy))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

cXMLDocument::cXMLDocument(bool readOnly) : cXMLNode(eXMLNodeType::Document, readOnly) {}

cXMLDocument::~cXMLDocument()
{
    // Pooled nodes are emptied before their pools destroy them all at once.
    DeleteChildren();
}

void cXMLDocument::Clear()
{
    DeleteChildren();
    mNodePools.reset();
    SetValue("");
}

void cXMLDocument::SetError(eXMLError id)
{
    mError = true;
    mErrorId = id;
    mErrorText = XMLErrorText(id);
}

void cXMLDocument::SetError(const char* text)
{
    mError = true;
    mErrorText = text ? text : "";
}
} // namespace Pemm
