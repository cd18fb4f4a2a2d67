#include "race/custom_livery/parts_catalogue.h"

#include "core/debug_output.h"
#include "storage/files/handles.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>

namespace
{
constexpr const char* kCatalogueFile = "root_archive|frontend/bike_parts.params";
constexpr const char* kRoots[] = {"/superbike", "/street"}; ///< By game type

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

/// The line without its comment: a '#' outside quotes ends it.
std::string_view Uncommented(std::string_view line)
{
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '\'' || c == '"')
            quote = c;
        else if (c == '#')
            return line.substr(0, i);
    }
    return line;
}

bool ReadNumbers(std::string_view text, std::vector<float>& out)
{
    out.clear();
    size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == ' ' || text[i] == ',' || text[i] == '\t')
        {
            ++i;
            continue;
        }
        float value = 0.0f;
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
        if (error != std::errc())
            return false;
        out.push_back(value);
        i = size_t(end - text.data());
    }
    return true;
}

bool ReadInteger(std::string_view text, int32_t& out)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool ReadText(std::string_view text, std::string& out)
{
    if (text.size() < 2 || (text.front() != '\'' && text.front() != '"') || text.back() != text.front())
        return false;
    out = std::string(text.substr(1, text.size() - 2));
    return true;
}

/// One "key = value" entry of a node; false with the reason.
bool ReadEntry(sPartNode& node, std::string_view key, std::string_view value, std::string& reason)
{
    std::vector<float> numbers;
    if (key == "name")
        return ReadText(value, node.mName) || (reason = "the name is not a quoted text", false);
    if (key == "mesh")
        return ReadText(value, node.mMesh) || (reason = "the mesh is not a quoted text", false);
    if (key == "id")
    {
        node.mIsPart = true;
        return (ReadInteger(value, node.mId) && node.mId > 0) ||
               (reason = "an id must be a whole number above 0", false);
    }
    if (key == "cost")
        return (ReadInteger(value, node.mCost) && node.mCost >= 0) ||
               (reason = "a cost must be a whole number of 0 or more", false);
    if (key == "modification")
        return (ReadInteger(value, node.mModification) && node.mModification >= 0 && node.mModification <= 2) ||
               (reason = "a modification level is 0, 1 or 2", false);
    if (key == "stock")
    {
        if (value != "true" && value != "false")
            return reason = "stock is true or false", false;
        node.mStock = value == "true";
        return true;
    }
    const bool list = value.size() >= 2 && value.front() == '[' && value.back() == ']';
    if (list && !ReadNumbers(value.substr(1, value.size() - 2), numbers))
        return reason = "a list holds numbers only", false;
    if (key == "camera")
    {
        if (!list || numbers.size() != 6)
            return reason = "a camera is [focus x y z, pitch, yaw, radius]", false;
        sPartCamera& camera = node.mCamera;
        std::copy_n(numbers.begin(), 3, camera.mFocus);
        camera.mPitch = numbers[3];
        camera.mYaw = numbers[4];
        camera.mRadius = numbers[5];
        camera.mEnabled = true;
        return true;
    }
    if (key == "modifiers")
    {
        if (!list || numbers.size() != kPartModifiers)
            return reason = "modifiers are a list of eight whole numbers", false;
        for (size_t i = 0; i < kPartModifiers; ++i)
        {
            const float n = numbers[i];
            if (n != float(int32_t(n)) || n < float(kLowestModifier) || n > float(kHighestModifier))
                return reason = "a modifier must be a whole number from " + std::to_string(kLowestModifier) + " to " +
                                std::to_string(kHighestModifier),
                       false;
            node.mModifiers[i] = int32_t(n);
        }
        return true;
    }
    reason = "an unknown entry '" + std::string(key) + "'";
    return false;
}

bool IsRoot(std::string_view path)
{
    return std::find(std::begin(kRoots), std::end(kRoots), path) != std::end(kRoots);
}
} // namespace

bool cPartsCatalogue::Parse(std::string_view text, int& faultLine, std::string& reason)
{
    mNodes.clear();
    std::vector<int> lines;
    std::unordered_map<std::string, int32_t> byPath;
    const auto fault = [&](int line, std::string why) {
        faultLine = line;
        reason = std::move(why);
        mNodes.clear();
        return false;
    };
    int line = 0;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t end = std::min(text.find('\n', start), text.size());
        ++line;
        std::string_view rest = Trim(Uncommented(text.substr(start, end - start)));
        start = end + 1;
        if (rest.empty())
            continue;
        if (rest.front() == '/')
        {
            if (rest.back() != ':')
                return fault(line, "a section path ends with ':'");
            std::string path(Trim(rest.substr(0, rest.size() - 1)));
            if (byPath.count(path))
                return fault(line, "the section " + path + " is repeated");
            sPartNode node;
            node.mPath = path;
            if (!IsRoot(path))
            {
                const size_t slash = path.rfind('/');
                const auto parent = byPath.find(path.substr(0, slash));
                if (slash == 0 || parent == byPath.end())
                    return fault(line, "the section " + path + " comes before its parent or has none");
                if (mNodes[size_t(parent->second)].mIsPart)
                    return fault(line, "a part holds no parts");
                node.mParent = parent->second;
                mNodes[size_t(parent->second)].mChildren.push_back(int32_t(mNodes.size()));
            }
            byPath.emplace(path, int32_t(mNodes.size()));
            mNodes.push_back(std::move(node));
            lines.push_back(line);
            continue;
        }
        if (mNodes.empty())
            return fault(line, "an entry before the first section");
        // Entries, each ended by ';' outside quotes.
        char quote = 0;
        size_t from = 0;
        for (size_t i = 0; i < rest.size(); ++i)
        {
            const char c = rest[i];
            if (quote)
            {
                quote = c == quote ? 0 : quote;
                continue;
            }
            if (c == '\'' || c == '"')
                quote = c;
            if (c != ';')
                continue;
            const std::string_view entry = rest.substr(from, i - from);
            from = i + 1;
            const size_t equals = entry.find('=');
            if (equals == std::string_view::npos)
                return fault(line, "an entry is 'name = value;'");
            std::string why;
            if (!ReadEntry(mNodes.back(), Trim(entry.substr(0, equals)), Trim(entry.substr(equals + 1)), why))
                return fault(line, why);
        }
        if (!Trim(rest.substr(from)).empty())
            return fault(line, "an entry without its ';'");
    }

    std::unordered_map<int32_t, int32_t> ids;
    for (size_t i = 0; i < mNodes.size(); ++i)
    {
        const sPartNode& node = mNodes[i];
        if (node.mName.empty() && !IsRoot(node.mPath))
            return fault(lines[i], node.mPath + " has no name");
        if (!node.mIsPart)
            continue;
        if (node.mParent < 0 || mNodes[size_t(node.mParent)].mParent < 0)
            return fault(lines[i], "the part " + node.mPath + " stands outside a category");
        if (!ids.emplace(node.mId, int32_t(i)).second)
            return fault(lines[i], "the part id " + std::to_string(node.mId) + " is repeated");
    }
    // Every category's best parts together, and its worst, stay within the headroom.
    for (size_t r = 0; r < mNodes.size(); ++r)
    {
        if (mNodes[r].mParent >= 0)
            continue;
        PartModifiers best{}, worst{};
        for (int32_t category : mNodes[r].mChildren)
        {
            PartModifiers high{}, low{};
            int stock = 0;
            for (int32_t child : mNodes[size_t(category)].mChildren)
            {
                const sPartNode& part = mNodes[size_t(child)];
                if (!part.mIsPart)
                    continue;
                stock += part.mStock ? 1 : 0;
                for (size_t m = 0; m < kPartModifiers; ++m)
                {
                    high[m] = std::max(high[m], part.mModifiers[m]);
                    low[m] = std::min(low[m], part.mModifiers[m]);
                }
            }
            if (stock > 1)
                return fault(lines[size_t(category)], mNodes[size_t(category)].mPath + " has more than one stock part");
            for (size_t m = 0; m < kPartModifiers; ++m)
            {
                best[m] += high[m];
                worst[m] += low[m];
            }
        }
        for (size_t m = 0; m < kPartModifiers; ++m)
            if (best[m] > kHighestBestSum || worst[m] < kLowestWorstSum)
                return fault(lines[r], "the best parts of " + mNodes[r].mPath + " sum to " + std::to_string(best[m]) +
                                           " and the worst to " + std::to_string(worst[m]) + " in modifier " +
                                           std::to_string(m + 1) + " (at most " + std::to_string(kHighestBestSum) +
                                           ", at least " + std::to_string(kLowestWorstSum) + ")");
    }
    return true;
}

int32_t cPartsCatalogue::Root(int32_t gameType) const
{
    if (gameType != 0 && gameType != 1)
        return -1;
    for (size_t i = 0; i < mNodes.size(); ++i)
        if (mNodes[i].mPath == kRoots[gameType])
            return mNodes[i].mChildren.empty() ? -1 : int32_t(i);
    return -1;
}

int32_t cPartsCatalogue::FindPart(int32_t id) const
{
    if (id == 0)
        return -1;
    for (size_t i = 0; i < mNodes.size(); ++i)
        if (mNodes[i].mIsPart && mNodes[i].mId == id)
            return int32_t(i);
    return -1;
}

int32_t cPartsCatalogue::CameraNode(int32_t index) const
{
    while (index >= 0 && index < NodeCount() && !mNodes[size_t(index)].mCamera.mEnabled)
        index = mNodes[size_t(index)].mParent;
    return index >= 0 && index < NodeCount() ? index : -1;
}

const cPartsCatalogue* PartsCatalogue()
{
    static bool read = false;
    static cPartsCatalogue catalogue;
    static bool ok = false;
    if (!read)
    {
        read = true;
        std::vector<uint8_t> bytes;
        int line = 0;
        std::string reason;
        if (!ReadFileBytesQuiet(kCatalogueFile, bytes))
            DebugPrintf("%s: missing; the garage offers no parts\n", kCatalogueFile);
        else if (!(ok = catalogue.Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                        line, reason)))
            DebugPrintf("%s(%d): %s; the garage offers no parts\n", kCatalogueFile, line, reason.c_str());
    }
    return ok ? &catalogue : nullptr;
}

namespace
{
const sPartNode* PartOf(const cPartsCatalogue& catalogue, int32_t id)
{
    const int32_t index = catalogue.FindPart(id);
    return index < 0 ? nullptr : &catalogue.Node(index);
}

bool InList(const int32_t (&list)[kBikePartSlots], int32_t id)
{
    return id != 0 && std::find(std::begin(list), std::end(list), id) != std::end(list);
}
} // namespace

int32_t OwnedPartsValue(const BikeCustomisation& bike, const cPartsCatalogue& catalogue)
{
    int32_t value = 0;
    for (int32_t id : bike.mOwnedParts)
        if (const sPartNode* part = PartOf(catalogue, id))
            value += part->mCost;
    return value;
}

bool OwnsPart(const BikeCustomisation& bike, const cPartsCatalogue& catalogue, int32_t id)
{
    const sPartNode* part = PartOf(catalogue, id);
    return part && (part->mStock || InList(bike.mOwnedParts, id));
}

bool AddOwnedPart(BikeCustomisation& bike, const cPartsCatalogue& catalogue, int32_t id)
{
    if (!PartOf(catalogue, id))
        return false;
    if (OwnsPart(bike, catalogue, id))
        return true;
    for (int32_t& slot : bike.mOwnedParts)
        if (slot == 0)
        {
            slot = id;
            return true;
        }
    return false;
}

bool IsPartFitted(const BikeCustomisation& bike, const cPartsCatalogue& catalogue, int32_t id)
{
    const sPartNode* part = PartOf(catalogue, id);
    if (!part)
        return false;
    if (!part->mStock)
        return InList(bike.mFittedParts, id);
    for (int32_t fitted : bike.mFittedParts)
        if (const sPartNode* other = PartOf(catalogue, fitted); other && other->mParent == part->mParent)
            return false;
    return true;
}

bool FitPart(BikeCustomisation& bike, const cPartsCatalogue& catalogue, int32_t id)
{
    const sPartNode* part = PartOf(catalogue, id);
    if (!part || !OwnsPart(bike, catalogue, id) || IsPartFitted(bike, catalogue, id))
        return false;
    for (int32_t& fitted : bike.mFittedParts)
        if (const sPartNode* other = PartOf(catalogue, fitted); other && other->mParent == part->mParent)
            fitted = 0;
    bool stored = part->mStock;
    for (int32_t& slot : bike.mFittedParts)
        if (!stored && slot == 0)
        {
            slot = id;
            stored = true;
        }
    // Sorted, free slots last.
    std::sort(std::begin(bike.mFittedParts), std::end(bike.mFittedParts),
              [](int32_t a, int32_t b) { return a != 0 && (b == 0 || a < b); });
    return stored;
}

int32_t FittedPartCount(const BikeCustomisation& bike)
{
    return int32_t(std::count_if(std::begin(bike.mFittedParts), std::end(bike.mFittedParts),
                                 [](int32_t part) { return part != 0; }));
}

ePartPurchase BuyPart(BikeCustomisation& bike, const cPartsCatalogue& catalogue, int32_t id, int32_t& credits,
                      bool freeParts)
{
    const sPartNode* part = PartOf(catalogue, id);
    if (!part || OwnsPart(bike, catalogue, id))
        return ePartPurchase::NotForSale;
    if (!freeParts && credits < part->mCost)
        return ePartPurchase::TooFewCredits;
    if (!AddOwnedPart(bike, catalogue, id))
        return ePartPurchase::NoRoom;
    if (!freeParts)
        credits -= part->mCost;
    FitPart(bike, catalogue, id);
    return ePartPurchase::Bought;
}

PartModifiers SumPartModifiers(const BikeCustomisation& bike, const cPartsCatalogue& catalogue, int32_t skipCategory)
{
    PartModifiers sums{};
    for (size_t i = 0; i < kBikePartSlots; ++i)
    {
        const int32_t id = bike.mFittedParts[i];
        // A repeated id counts once.
        if (std::find(bike.mFittedParts, bike.mFittedParts + i, id) != bike.mFittedParts + i)
            continue;
        const sPartNode* part = PartOf(catalogue, id);
        if (!part || part->mParent == skipCategory || !OwnsPart(bike, catalogue, id))
            continue;
        for (size_t m = 0; m < kPartModifiers; ++m)
            sums[m] += part->mModifiers[m];
    }
    for (int32_t& sum : sums)
        sum = std::clamp(sum, -100, 100);
    return sums;
}

int32_t BikeModificationLevel(const BikeCustomisation& bike, const cPartsCatalogue& catalogue)
{
    int32_t level = 0;
    for (const int32_t id : bike.mFittedParts)
        if (const sPartNode* part = PartOf(catalogue, id); part && OwnsPart(bike, catalogue, id))
            level = std::max(level, part->mModification);
    return level;
}

std::vector<std::string> FittedBodyModels(const BikeCustomisation* bike, const cPartsCatalogue& catalogue,
                                          int32_t gameType, bool withScreen)
{
    const int32_t root = catalogue.Root(gameType);
    if (root < 0)
        return {};
    std::vector<std::string> models;
    bool changed = !withScreen;
    for (int32_t category : catalogue.Node(root).mChildren)
    {
        const sPartNode* stock = nullptr;
        const sPartNode* fitted = nullptr;
        for (int32_t child : catalogue.Node(category).mChildren)
        {
            const sPartNode& part = catalogue.Node(child);
            if (!part.mIsPart)
                continue;
            if (part.mStock && !stock)
                stock = &part;
            else if (bike && !part.mStock && !part.mMesh.empty() && IsPartFitted(*bike, catalogue, part.mId) &&
                     OwnsPart(*bike, catalogue, part.mId))
                fitted = &part;
        }
        if (!stock || stock->mMesh.empty() || (!withScreen && stock->mMesh.rfind("screen", 0) == 0))
            continue;
        changed = changed || fitted;
        const std::string& mesh = fitted ? fitted->mMesh : stock->mMesh;
        models.insert(mesh.rfind("body", 0) == 0 ? models.begin() : models.end(), mesh);
    }
    if (!changed)
        models.clear();
    return models;
}
