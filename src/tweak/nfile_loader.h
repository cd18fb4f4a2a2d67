#pragma once
// Reader of the text tuning format (".params"): sections named by tweak paths and typed entries.
//
//     !directory: tracks
//     /bike/physics:
//         mass = 182.5 (100.0, 300.0);
//         gears = [1 2 3 4];
//         name = 'road bike';
//         abs = true;
//
// Parse() reads the whole text and calls the On* callbacks in file order; a subclass overrides those it
// needs. Malformed constructs are skipped token by token; nothing is reported.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace NFile
{

enum class eToken : uint8_t
{
    End = 0,
    Bang = 1,
    Comma = 2,
    Colon = 3,
    Semicolon = 4,
    ListOpen = 5,
    ListClose = 6,
    RangeOpen = 7,
    RangeClose = 8,
    Equals = 9,
    Path = 10,
    Word = 11, ///< A word or quoted text
    Integer = 13,
    Decimal = 14,
    TooLong = 15,
};

inline constexpr int kMaxListValues = 100;
inline constexpr size_t kTokenBytes = 1024;
inline constexpr size_t kNameBytes = 512;

bool IsNameChar(char c);
bool IsPathChar(char c);

class Loader
{
public:
    Loader() = default;
    /// Reads the tuning file at path, a path of the file library (nothing to read when it cannot be
    /// opened).
    explicit Loader(const char* path, int flags = 0);
    virtual ~Loader() = default;

    /// Replaces the input with text.
    void SetText(std::string text);
    bool HasInput() const { return !mText.empty(); }

    /// 0 when at least one construct was recognised, 3 when none was; after Stop, 1 or 0 as its result.
    int Parse();
    void Stop(uint8_t result);
    /// Finds the first directive "!directory: value" and gives its value; calls no callback.
    bool FindDirectoryDirective(std::string& out);
    /// The next token, its text left in buffer (capacity bytes, terminator included).
    eToken NextToken(char* buffer, size_t capacity);

    virtual void OnDirective(const char* /*name*/, const char* /*value*/) {}
    virtual void OnSection(const char* /*path*/) {}
    virtual void OnInt(const char* /*name*/, int32_t /*value*/, bool /*hasRange*/, int32_t /*min*/, int32_t /*max*/) {}
    virtual void OnIntList(const char* /*name*/, int /*count*/, const int32_t* /*values*/, bool /*hasRange*/,
                           int32_t /*min*/, int32_t /*max*/)
    {
    }
    virtual void OnFloat(const char* /*name*/, float /*value*/, bool /*hasRange*/, float /*min*/, float /*max*/) {}
    virtual void OnFloatList(const char* /*name*/, int /*count*/, const float* /*values*/, bool /*hasRange*/,
                             float /*min*/, float /*max*/)
    {
    }
    virtual void OnString(const char* /*name*/, const char* /*text*/) {}
    virtual void OnBool(const char* /*name*/, bool /*value*/) {}

private:
    int Peek();
    int Read();
    eToken Token(char* buffer, size_t capacity);
    void ReadDirective();
    void ReadEntry(const char* name);
    void ReadNumberEntry(const char* name, eToken kind, const char* value);
    void ReadList(const char* name, eToken first, const char* value);

    std::string mText;
    size_t mPosition = 0;
    bool mStopped = false;
    uint8_t mStopResult = 0;
    eToken mLast = eToken::End;
};

/// name or text as written in a tuning file: unchanged when it reads back as one word, else quoted.
std::string QuoteIfNeeded(std::string_view text);

} // namespace NFile
