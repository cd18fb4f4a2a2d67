#include "game/challenge/challenge_files.h"

#include <cstring>

namespace
{

const char* const kKindNames[] = {"enter", "direction", "rumblestrip",    "powerslide", "start_timer", "wheelie",
                                  "speed", "follow",    "any_bike_enter", "endo",       "burnout",     "brake"};
constexpr int kKindCount = int(sizeof kKindNames / sizeof kKindNames[0]);

/// Reads forward through the bytes; every read checks what is left first.
class cCourseReader
{
public:
    explicit cCourseReader(std::span<const uint8_t> bytes) : mBytes(bytes) {}

    bool U32(uint32_t& out)
    {
        if (Left() < 4)
            return false;
        out = uint32_t(mBytes[mAt]) | uint32_t(mBytes[mAt + 1]) << 8 | uint32_t(mBytes[mAt + 2]) << 16 |
              uint32_t(mBytes[mAt + 3]) << 24;
        mAt += 4;
        return true;
    }
    bool F32(float& out)
    {
        uint32_t bits = 0;
        if (!U32(bits))
            return false;
        std::memcpy(&out, &bits, sizeof out);
        return true;
    }
    /// Three floats, then a fourth that the files carry and nobody reads.
    bool Vector4(Vector3& out)
    {
        float w = 0.0f;
        return F32(out.x) && F32(out.y) && F32(out.z) && F32(w);
    }
    /// A NUL-terminated text of at most limit characters.
    bool Text(std::string& out, size_t limit)
    {
        out.clear();
        while (mAt < mBytes.size())
        {
            const char c = char(mBytes[mAt++]);
            if (c == '\0')
                return true;
            if (out.size() == limit)
                return false;
            out.push_back(c);
        }
        return false;
    }
    size_t Left() const { return mBytes.size() - mAt; }

private:
    std::span<const uint8_t> mBytes;
    size_t mAt = 0;
};

constexpr size_t kLongestName = 63;
/// The fewest bytes a box can take: an empty name, no properties, three vectors and the last word.
constexpr size_t kSmallestBox = 1 + 4 + 48 + 4;
constexpr size_t kSmallestArrow = 16 + 1 + 4;

bool Refuse(std::string& reason, const std::string& why)
{
    reason = why;
    return false;
}

} // namespace

const std::string& sBoxRecord::Property(const char* key) const
{
    static const std::string kNone;
    for (const auto& [k, v] : mProperties)
        if (k == key)
            return v;
    return kNone;
}

bool BoxKindFromName(const std::string& name, eBoxKind& kind)
{
    for (int i = 0; i < kKindCount; ++i)
        if (name == kKindNames[i])
        {
            kind = eBoxKind(i);
            return true;
        }
    return false;
}

const char* BoxKindName(eBoxKind kind)
{
    const int i = int(kind);
    return i >= 0 && i < kKindCount ? kKindNames[i] : "?";
}

bool ParseArrowFile(std::span<const uint8_t> bytes, std::vector<sArrowRecord>& arrows, std::string& reason)
{
    arrows.clear();
    cCourseReader r(bytes);
    uint32_t count = 0;
    if (!r.U32(count))
        return Refuse(reason, "no arrow count");
    if (count > kMaxCourseArrows || count > r.Left() / kSmallestArrow)
        return Refuse(reason, "an arrow count of " + std::to_string(count) + " that the file cannot hold");
    for (uint32_t i = 0; i < count; ++i)
    {
        sArrowRecord arrow;
        std::string picture;
        if (!r.Vector4(arrow.mPosition) || !r.Text(picture, kLongestName) || !r.U32(arrow.mId))
            return Refuse(reason, "arrow " + std::to_string(i) + " stops short or has an overlong picture name");
        arrow.mPicture = picture == "uturn"  ? eArrowPicture::UTurn
                         : picture == "down" ? eArrowPicture::Down
                         : picture == "360"  ? eArrowPicture::Turn360
                                             : eArrowPicture::None;
        arrows.push_back(arrow);
    }
    return true;
}

bool ParseBoxFile(std::span<const uint8_t> bytes, std::vector<sBoxRecord>& boxes, std::string& reason)
{
    boxes.clear();
    cCourseReader r(bytes);
    uint32_t header[2] = {};
    uint32_t count = 0;
    if (!r.U32(header[0]) || !r.U32(header[1]) || !r.U32(count))
        return Refuse(reason, "no header and box count");
    if (count > kMaxCourseBoxes || count > r.Left() / kSmallestBox)
        return Refuse(reason, "a box count of " + std::to_string(count) + " that the file cannot hold");
    for (uint32_t i = 0; i < count; ++i)
    {
        const std::string which = "box " + std::to_string(i);
        sBoxRecord box;
        std::string name;
        if (!r.Text(name, kLongestName))
            return Refuse(reason, which + ": the kind name stops short or is too long");
        if (!BoxKindFromName(name, box.mKind))
            return Refuse(reason, which + ": unknown kind \"" + name + "\"");
        uint32_t properties = 0;
        if (!r.U32(properties))
            return Refuse(reason, which + ": stops short");
        if (properties > uint32_t(kMaxBoxProperties))
            return Refuse(reason, which + ": " + std::to_string(properties) + " properties, more than 16");
        for (uint32_t p = 0; p < properties; ++p)
        {
            std::string key, value;
            if (!r.Text(key, kMaxBoxPropertyLength) || !r.Text(value, kMaxBoxPropertyLength))
                return Refuse(reason, which + ": a property stops short or is over 15 characters");
            box.mProperties.emplace_back(std::move(key), std::move(value));
        }
        uint32_t unused = 0;
        if (!r.Vector4(box.mCentre) || !r.Vector4(box.mHalfSize) || !r.Vector4(box.mDirection) || !r.U32(unused))
            return Refuse(reason, which + ": stops short");
        boxes.push_back(std::move(box));
    }
    return true;
}
