#pragma once
// The facts about the player that the helicopter loading screen slides in while a race loads: medals, how
// the championship stands, the coming track's achievements and best time, and the profile's race counters.
// Thirty-four numbered entries with a caption and a value, grouped into ten pages of up to five.

#include <cstdint>
#include <variant>

namespace Pigmo2
{

class cGameStat
{
public:
    /// How the value is shown.
    enum class eKind : int32_t
    {
        Int,
        IntRef,
        Float,
        FloatRef,
        Text,
        NotAvailable,
    };

    eKind Kind() const { return mKind; }
    int32_t CaptionId() const { return mCaptionId; }
    void SetCaptionId(int32_t id) { mCaptionId = id; }
    void SetInt(int32_t value);
    void SetIntRef(const int32_t* value);
    void SetFloat(float value);
    void SetFloatRef(const float* value);
    /// Kind Text with the text copied, cut at a character boundary to fit.
    void SetText(const char* text);
    void SetNotAvailable();
    /// The value written as text into the entry's buffer.
    const char* Format();
    const char* Text() const { return mText; }

    static constexpr int32_t kTextSize = 64;

private:
    eKind mKind = eKind::Int;
    std::variant<int32_t, const int32_t*, float, const float*> mValue = int32_t(0);
    int32_t mCaptionId = 0;
    char mText[kTextSize] = {};
};

class cGameStatsManager
{
public:
    static constexpr int32_t kStats = 34;
    static constexpr int32_t kGroups = 10;
    static constexpr int32_t kGroupSlots = 5;

    cGameStatsManager();
    static cGameStatsManager& Get();

    void InitStats();
    void InitGroups();
    /// Recomputes the values from the current profile, its championship and the coming track.
    void Refresh();

    cGameStat& GetStat(int32_t index);
    /// Null for a slot outside the table or an empty one.
    cGameStat* GetGroupStat(int32_t group, int32_t slot);
    /// The leading slots of a group that hold an entry (0 to 5); 0 for a group outside the table.
    int32_t CountGroupStats(int32_t group) const;

private:
    cGameStat mStats[kStats];
    int32_t mGroups[kGroups][kGroupSlots];
};

} // namespace Pigmo2
