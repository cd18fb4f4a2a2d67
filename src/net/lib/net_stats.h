#pragma once

// Traffic statistics: totals with a per-datagram overhead and the last 256 datagrams each way, for rates
// over a window. The game's modes do not create one.

#include <cstdint>

namespace Net
{
class cStats
{
public:
    static constexpr int32_t kHistory = 256;

    /// mode 1 counts 40 bytes of overhead a datagram, any other 28.
    explicit cStats(int32_t mode);
    ~cStats();
    static cStats* Get() { return gInstance; }

    void RecordReceived(int32_t bytes) { Record(mReceived, bytes); }
    void RecordSent(int32_t bytes) { Record(mSent, bytes); }
    float ReceivedRate(float seconds) const { return Rate(mReceived, seconds); }
    float SentRate(float seconds) const { return Rate(mSent, seconds); }
    int32_t ReceivedCount(float seconds) const { return Count(mReceived, seconds); }
    int32_t SentCount(float seconds) const { return Count(mSent, seconds); }

    int32_t BytesReceived() const { return mReceived.mBytes; }
    int32_t BytesSent() const { return mSent.mBytes; }
    int32_t DatagramsReceived() const { return mReceived.mCount; }
    int32_t DatagramsSent() const { return mSent.mCount; }
    /// The tick stamped on new entries; its owner advances it.
    void SetTime(int32_t time) { mTime = time; }

private:
    struct sEntry
    {
        int32_t mTime = 0;
        int32_t mBytes = 0;
    };
    struct sWay
    {
        int32_t mBytes = 0;
        int32_t mCount = 0;
        sEntry mHistory[kHistory]; ///< A ring; mNewest is the most recent
        int32_t mNewest = -1;
        int32_t mHeld = 0;
    };
    void Record(sWay& way, int32_t bytes);
    /// Bytes of the entries less than seconds old, and how many they are.
    int64_t Window(const sWay& way, float seconds, int32_t& entries) const;
    float Rate(const sWay& way, float seconds) const;
    int32_t Count(const sWay& way, float seconds) const;

    static inline cStats* gInstance = nullptr;
    int32_t mMode;
    int32_t mTime = 0;
    sWay mReceived;
    sWay mSent;
};
} // namespace Net
