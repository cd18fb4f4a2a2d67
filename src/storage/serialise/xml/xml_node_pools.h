#pragma once
// The block pools of a read-only document, one per kind of object.

#include "storage/serialise/xml/xml_node.h"

#include "storage/tables/xml_node_pool.h"

namespace Pemm
{
struct cXMLNodePools
{
    explicit cXMLNodePools(bool readOnly)
        : mElements(readOnly, this), mComments(readOnly, this), mUnknowns(readOnly, this), mAttributes(readOnly, this),
          mTexts(readOnly, this), mDeclarations(readOnly, this)
    {
    }

    cXMLNodePool<cXMLElement, cXMLNodePools> mElements;
    cXMLNodePool<cXMLComment, cXMLNodePools> mComments;
    cXMLNodePool<cXMLUnknown, cXMLNodePools> mUnknowns;
    cXMLNodePool<cXMLAttribute, cXMLNodePools> mAttributes;
    cXMLNodePool<cXMLText, cXMLNodePools> mTexts;
    cXMLNodePool<cXMLDeclaration, cXMLNodePools> mDeclarations;
};
} // namespace Pemm
