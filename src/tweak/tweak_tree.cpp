#include "tweak/tweak_tree.h"

#include "tweak/tweak_text.h"
#include "tweak/tweak_variable.h"

#include "core/debug_output.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TweakVar
{
namespace
{

struct sNoCaseLess
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return ComparePaths(a, b) < 0; }
};

struct sPathNode
{
    std::string mName;
    sPathNode* mParent = nullptr;
    std::map<std::string, std::unique_ptr<sPathNode>, sNoCaseLess> mChildren;
    std::unique_ptr<TweakNode> mLeaf;
};

// Receives remote requests for the tree.
class GorskTweakSystem : public NServer::TweakSystem
{
public:
    void List(NServer::TweakInterface& reply, const char* path) override { ListDirectory(reply, path); }
    void SetListLength(NServer::TweakInterface& reply, const char* path, int count) override
    {
        if (TweakNode* node = FindNode(path))
            node->Resize(reply, path, count);
    }
    void SetInt(NServer::TweakInterface& reply, const char* path, int type, int32_t value, int index) override
    {
        if (TweakNode* node = FindNode(path))
            node->SetInt(reply, path, type, value, index);
    }
    void SetIntRange(NServer::TweakInterface& reply, const char* path, int type, int32_t min, int32_t max) override
    {
        if (TweakNode* node = FindNode(path))
            node->SetIntRange(reply, path, type, min, max);
    }
    void SetFloat(NServer::TweakInterface& reply, const char* path, int type, float value, int index) override
    {
        if (TweakNode* node = FindNode(path))
            node->SetFloat(reply, path, type, value, index);
    }
    void SetFloatRange(NServer::TweakInterface& reply, const char* path, int type, float min, float max) override
    {
        if (TweakNode* node = FindNode(path))
            node->SetFloatRange(reply, path, type, min, max);
    }
    void SetBool(NServer::TweakInterface& reply, const char* path, int type, bool value, int index) override
    {
        if (TweakNode* node = FindNode(path))
            node->SetBool(reply, path, type, value, index);
    }
    void SetEnum(NServer::TweakInterface& reply, const char* path, int type, const char* name, int index) override
    {
        if (TweakNode* node = FindNode(path))
            node->SetEnum(reply, path, type, name, index);
    }
    void SetString(NServer::TweakInterface& reply, const char* path, int type, const char* text, int index) override
    {
        if (TweakNode* node = FindNode(path))
            node->SetString(reply, path, type, text, index);
    }
};

struct sTree
{
    sPathNode mRoot;
    GorskTweakSystem mSystem;
    // The directory of the last path walked: declarations of one family share it, so most walks
    // only look up their last component. Cleared whenever a node goes.
    std::string mLastDirectory;
    sPathNode* mLastDirectoryNode = nullptr;
    int mLastDirectoryDepth = 0;
    // Leaves registered and not yet placed: placing them waits for the first walk of the tree, so
    // the thousands of registrations of static initialisation cost little when nothing browses.
    std::vector<std::pair<std::string, std::unique_ptr<TweakNode>>> mPending;
};

sTree*& TreeSlot()
{
    static sTree* tree = nullptr;
    return tree;
}

sTree& Tree()
{
    sTree*& tree = TreeSlot();
    if (!tree)
    {
        tree = new sTree;
        NServer::AddTweakSystem(&tree->mSystem);
    }
    return *tree;
}

struct sParts
{
    std::string_view mItems[kMaxPathComponents];
    int mCount = 0;
    bool empty() const { return mCount == 0; }
    void pop_back() { --mCount; }
    size_t size() const { return static_cast<size_t>(mCount); }
    const std::string_view* begin() const { return mItems; }
    const std::string_view* end() const { return mItems + mCount; }
};

// Splits path into components; false when it has more than kMaxPathComponents.
bool SplitPath(std::string_view path, sParts& parts)
{
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i)
    {
        if (i < path.size() && path[i] != '/' && path[i] != '\\')
            continue;
        std::string_view part = path.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        if (parts.mCount >= kMaxPathComponents)
            return false;
        parts.mItems[parts.mCount++] = part;
    }
    return true;
}

sPathNode* Child(sPathNode* node, std::string_view part, bool create)
{
    auto it = node->mChildren.find(part);
    if (it != node->mChildren.end())
        return it->second.get();
    if (!create)
        return nullptr;
    auto child = std::make_unique<sPathNode>();
    child->mName = part;
    child->mParent = node;
    return node->mChildren.emplace(child->mName, std::move(child)).first->second.get();
}

void PlacePending();

sPathNode* Walk(std::string_view path, bool create)
{
    if (!create && !TreeSlot())
        return nullptr;
    sTree& tree = Tree();
    if (!tree.mPending.empty())
        PlacePending();
    size_t slash = path.find_last_of("/\\");
    std::string_view directory = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    bool plainLast = !last.empty() && last != "." && last != "..";
    if (plainLast && tree.mLastDirectoryNode && directory == tree.mLastDirectory &&
        tree.mLastDirectoryDepth < kMaxPathComponents)
        return Child(tree.mLastDirectoryNode, last, create);

    sParts parts;
    if (!SplitPath(path, parts))
    {
        if (create)
            DebugPrintf("tweak: path of more than %d components refused: %s\n", kMaxPathComponents,
                        std::string(path).c_str());
        return nullptr;
    }
    sPathNode* node = &tree.mRoot;
    int depth = 0;
    for (std::string_view part : parts)
    {
        if (plainLast && depth == parts.mCount - 1)
        {
            tree.mLastDirectory = directory;
            tree.mLastDirectoryNode = node;
            tree.mLastDirectoryDepth = depth;
        }
        node = Child(node, part, create);
        if (!node)
            return nullptr;
        ++depth;
    }
    return node;
}

template <typename T>
T* Attach(std::string_view path, std::unique_ptr<T> leaf)
{
    sParts parts;
    if (!SplitPath(path, parts) || parts.empty())
    {
        DebugPrintf("tweak: path refused for the tree: %s\n", std::string(path).c_str());
        return nullptr;
    }
    T* result = leaf.get();
    Tree().mPending.emplace_back(std::string(path), std::move(leaf));
    return result;
}

void PlacePending()
{
    sTree& tree = Tree();
    std::vector<std::pair<std::string, std::unique_ptr<TweakNode>>> pending;
    pending.swap(tree.mPending);
    // In registration order, so that a later registration of a path replaces an earlier one.
    for (auto& [path, leaf] : pending)
        if (sPathNode* node = Walk(path, true))
            node->mLeaf = std::move(leaf);
}

// Removes node and every ancestor left without leaf or children, up to the root.
void Prune(sPathNode* node)
{
    Tree().mLastDirectoryNode = nullptr;
    while (node && node->mParent && !node->mLeaf && node->mChildren.empty())
    {
        sPathNode* parent = node->mParent;
        parent->mChildren.erase(node->mName);
        node = parent;
    }
}

std::string QuoteItem(std::string_view item)
{
    std::string out = "'";
    for (char c : item)
    {
        if (c == '\'' || c == ':' || c == '\\')
            out += '\\';
        out += c;
    }
    out += "' ";
    return out;
}

std::string_view LastComponent(std::string_view path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

FloatTweakNode* RegisterFloat(std::string_view path, float* value, float min, float max)
{
    return Attach(path, std::make_unique<FloatTweakNode>(value, min, max));
}

IntTweakNode* RegisterInt(std::string_view path, int* value, int min, int max)
{
    return Attach(path, std::make_unique<IntTweakNode>(value, min, max));
}

UIntTweakNode* RegisterUInt(std::string_view path, unsigned int* value, int min, int max)
{
    return Attach(path, std::make_unique<UIntTweakNode>(value, min, max));
}

BoolTweakNode* RegisterBool(std::string_view path, bool* value)
{
    return Attach(path, std::make_unique<BoolTweakNode>(value));
}

EnumTweakNode* RegisterEnum(std::string_view path, int32_t* value, const char* const* names, uint32_t allowed)
{
    return Attach(path, std::make_unique<EnumTweakNode>(value, names, allowed));
}

FloatListTweakNode* RegisterFloatList(std::string_view path, float* values, int* count, int capacity, float min,
                                      float max)
{
    return Attach(path, std::make_unique<FloatListTweakNode>(values, count, capacity, min, max));
}

StringTweakNode* RegisterString(std::string_view path, char* buffer, size_t capacity)
{
    return Attach(path, std::make_unique<StringTweakNode>(buffer, capacity));
}

ConstStringTweakNode* RegisterConstString(std::string_view path, std::string text)
{
    return Attach(path, std::make_unique<ConstStringTweakNode>(std::move(text)));
}

FloatListTweakNode* RegisterBinCurve(std::string_view path, float* values, int* count, int capacity, float min,
                                     float max, float* xRange, float* fRange)
{
    FloatListTweakNode* node = RegisterFloatList(path, values, count, capacity, min, max);
    if (xRange)
        RegisterFloat(std::string(path) + "_xrange", xRange, min, max);
    if (fRange)
        RegisterFloat(std::string(path) + "_frange", fRange, min, max);
    return node;
}

void RegisterColour(std::string_view path, float* red, float* green, float* blue, float min, float max)
{
    std::string base(path);
    RegisterFloat(base + "_r", red, min, max);
    RegisterFloat(base + "_g", green, min, max);
    RegisterFloat(base + "_b", blue, min, max);
    std::string last(LastComponent(path));
    RegisterMeta(path, "", last, "color", {last + "_r", last + "_g", last + "_b"});
}

std::string MetaPath(std::string_view path)
{
    size_t slash = path.find_last_of("/\\");
    if (slash == std::string_view::npos)
    {
        std::string out(1, '@');
        return out.append(path);
    }
    std::string out(path.substr(0, slash + 1));
    out += '@';
    return out.append(path.substr(slash + 1));
}

ConstStringTweakNode* RegisterMeta(std::string_view path, std::string_view a, std::string_view b, std::string_view kind,
                                   std::initializer_list<std::string_view> items)
{
    std::string text;
    text.append(a).append(":").append(b).append(":").append(kind).append(":");
    for (std::string_view item : items)
        text += QuoteItem(item);
    return RegisterConstString(MetaPath(path), std::move(text));
}

void RegisterAction(std::string_view path)
{
    std::string_view last = LastComponent(path);
    RegisterMeta(path, "", last, "action", {last});
}

BoolTweakNode* RegisterBoolAction(std::string_view path, bool* value)
{
    BoolTweakNode* node = RegisterBool(path, value);
    RegisterAction(path);
    return node;
}

void MarkReadOnlyDirectory(std::string_view directory, std::string_view boolName)
{
    std::string path(directory);
    if (path.empty() || (path.back() != '/' && path.back() != '\\'))
        path += '/';
    std::string text = "::readonly:" + QuoteItem(boolName);
    RegisterConstString(path + "@", std::move(text));
}

TweakNode* RegisterNode(std::string_view path, TweakNode* node)
{
    return Attach(path, std::unique_ptr<TweakNode>(node));
}

void Unregister(std::string_view path)
{
    sPathNode* node = Walk(path, false);
    if (!node || !node->mParent)
        return;
    node->mLeaf.reset();
    Prune(node);
}

void UnregisterIfLeaf(std::string_view path, const TweakNode* leaf)
{
    sPathNode* node = Walk(path, false);
    if (!node || !node->mParent || node->mLeaf.get() != leaf)
        return;
    node->mLeaf.reset();
    Prune(node);
}

void UnregisterColour(std::string_view path)
{
    std::string base(path);
    Unregister(base + "_r");
    Unregister(base + "_g");
    Unregister(base + "_b");
    Unregister(MetaPath(path));
}

void UnregisterBinCurve(std::string_view path)
{
    std::string base(path);
    Unregister(path);
    Unregister(base + "_xrange");
    Unregister(base + "_frange");
}

void UnregisterAction(std::string_view path)
{
    Unregister(path);
    Unregister(MetaPath(path));
}

bool Exists(std::string_view path)
{
    return FindNode(path) != nullptr;
}

TweakNode* FindNode(std::string_view path)
{
    sPathNode* node = Walk(path, false);
    return node ? node->mLeaf.get() : nullptr;
}

void DestroyTweakTree()
{
    sTree*& tree = TreeSlot();
    if (!tree)
        return;
    NServer::RemoveTweakSystem(&tree->mSystem);
    tree->mPending.clear();
    delete tree;
    tree = nullptr;
}

bool ListDirectory(NServer::TweakInterface& reply, std::string_view path)
{
    sPathNode* node = Walk(path, false);
    if (!node)
        return false;
    std::string directory(path);
    for (const auto& [name, child] : node->mChildren)
        if (!child->mChildren.empty())
            reply.ReportDirectory(directory.c_str(), name.c_str());
    for (const auto& [name, child] : node->mChildren)
        if (child->mLeaf)
            child->mLeaf->Describe(reply, directory.c_str(), name.c_str());
    return true;
}

} // namespace TweakVar
