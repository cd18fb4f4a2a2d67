#pragma once
// Writer of the text tuning format; each construct is one call. The text collects in memory.
#include <cstdint>
#include <string>

namespace NFile
{

class Saver
{
public:
    Saver() = default;
    /// Collects the text for path (a path of the file library), written by Close.
    explicit Saver(const char* path, int flags = 0);
    /// Writes the text beside the old file and renames it over; false when anything failed.
    bool Close();

    void WriteDirective(const char* name, const char* value);
    void WriteSection(const char* path);
    void WriteInt(const char* name, int32_t value, bool hasRange = false, int32_t min = 0, int32_t max = 0);
    void WriteIntList(const char* name, int count, const int32_t* values, bool hasRange = false, int32_t min = 0,
                      int32_t max = 0);
    void WriteFloat(const char* name, float value, bool hasRange = false, float min = 0.0f, float max = 0.0f);
    void WriteFloatList(const char* name, int count, const float* values, bool hasRange = false, float min = 0.0f,
                        float max = 0.0f);
    void WriteString(const char* name, const char* text);
    void WriteBool(const char* name, bool value);

    const std::string& Text() const { return mText; }

private:
    std::string mText;
    std::string mPath;
};

/// The decimal form of the format: up to eight digits, trailing zeros dropped, one digit kept after the
/// point (1.0, 0.25).
void AppendDecimal(std::string& out, float value);

} // namespace NFile
