#include "core/utf8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/str.h"

TEST(Utf8, EncodesAndDecodesEverySequenceLength)
{
    const int32_t codePoints[] = {0x41, 0x7FF, 0xFFFF, 0x1FFFFF, 0x3FFFFFF, 0x7FFFFFFF};
    for (int32_t size = 1; size <= 6; ++size)
    {
        const int32_t c = codePoints[size - 1];
        char buffer[8] = {};
        EXPECT_EQ(Utf8EncodeChar(buffer, c), size);
        EXPECT_EQ(Utf8EncodedSize(c), size);
        const char* p = buffer;
        EXPECT_EQ(Utf8NextChar(p), c);
        EXPECT_EQ(p, buffer + size);
    }
}

TEST(Utf8, CheckedDecoderStopsAtABrokenSequence)
{
    const char text[] = "\xC3"
                        "A";
    const char* p = text;
    EXPECT_EQ(Utf8NextCharChecked(p), '?');
    EXPECT_EQ(Utf8NextCharChecked(p), 'A');
    p = text;
    EXPECT_EQ(Utf8NextChar(p), (0x03 << 6) | 0x01);
    // A stray continuation byte stands for its low 7 bits in both decoders.
    EXPECT_EQ(Utf8DecodeChar("\xA9"), 0x29);
    EXPECT_EQ(Utf8DecodeCharChecked("\xA9"), 0x29);
}

TEST(Utf8, TextEndingInsideASequenceIsNotReadPastItsTerminator)
{
    // The buffer ends right after the terminator, so a read beyond it would be caught by the sanitizer.
    char* text = new char[2]{'\xE2', 0};
    const char* p = text;
    EXPECT_EQ(Utf8NextChar(p), '?');
    EXPECT_EQ(p, text + 1);
    EXPECT_EQ(Utf8Length(text), 1);
    delete[] text;
}

TEST(Utf8, CaseMapping)
{
    EXPECT_EQ(Utf8ToLower(376), 255);
    EXPECT_EQ(Utf8ToUpper(255), 376);
    EXPECT_EQ(Utf8ToLower(215), 215);
    EXPECT_EQ(Utf8ToLower(0xC9), 0xE9);
    EXPECT_EQ(Utf8ToLower(0x100), 0x101);
    EXPECT_EQ(Utf8ToUpper(0x101), 0x100);
    EXPECT_EQ(Utf8ToLower(0x139), 0x13A);
    EXPECT_EQ(Utf8ToUpper(0x13A), 0x139);
    EXPECT_EQ(Utf8ToLower(329), 329);
    char text[] = "Z\xC3\xA9ro \xC5\x81\xC3\xB3"
                  "d\xC5\xBA";
    Utf8ToUpperInPlace(text);
    EXPECT_STREQ(text, "Z\xC3\x89RO \xC5\x81\xC3\x93"
                       "D\xC5\xB9");
    Utf8ToLowerInPlace(text);
    EXPECT_STREQ(text, "z\xC3\xA9ro \xC5\x82\xC3\xB3"
                       "d\xC5\xBA");
    EXPECT_EQ(Utf8CompareNoCase("\xC3\x89TAPE", "\xC3\xA9tape"), 0);
    EXPECT_LT(Utf8CompareNoCase("abc", "abd"), 0);
    EXPECT_EQ(Utf8CompareNoCaseN("Lap one", "LAP two", 4), 0);
}

TEST(Utf8, IndexingAndEditingMoveTheTail)
{
    char text[16] = "a\xC3\xA9"
                    "c";
    EXPECT_EQ(Utf8Length(text), 3);
    EXPECT_EQ(Utf8ByteOffset(text, 2), 3);
    EXPECT_EQ(Utf8ByteOffset(text, -1), 3);
    EXPECT_EQ(Utf8CharAt(text, 1), 0xE9);
    EXPECT_EQ(Utf8SetCharAt(text, sizeof(text), 1, 'b'), -1);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(Utf8InsertChar(text, sizeof(text), 0, 0x20AC), 3);
    EXPECT_STREQ(text, "\xE2\x82\xAC"
                       "abc");
    EXPECT_EQ(Utf8DeleteChar(text, 0), -3);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(Utf8SetCharAt(text, sizeof(text), 3, 'd'), 1);
    EXPECT_STREQ(text, "abcd");
    // An edit that does not fit the buffer changes nothing.
    char tight[4] = "abc";
    EXPECT_EQ(Utf8InsertChar(tight, sizeof(tight), 1, 'x'), 0);
    EXPECT_STREQ(tight, "abc");
}

TEST(Utf8, Searching)
{
    const char* text = "one/two\xC3\xA9/three";
    EXPECT_EQ(Utf8FindChar(text, '/'), text + 3);
    EXPECT_EQ(Utf8FindChar(text, 0), text + std::strlen(text));
    EXPECT_EQ(Utf8FindLastChar(text, '/'), text + 9);
    EXPECT_EQ(Utf8FindChar(text, 0xE9), text + 7);
    EXPECT_EQ(Utf8FindAnyOf(text, "xw\xC3\xA9"), text + 5);
    EXPECT_EQ(Utf8FindString(text, "three"), text + 10);
    EXPECT_EQ(Utf8FindStringNoCase(text, "TWO\xC3\x89"), text + 4);
    EXPECT_EQ(Utf8FindString(text, "four"), nullptr);
}

TEST(Utf8, TokenizeOverwritesDelimitersInPlace)
{
    char text[] = "  red\xE2\x80\xA2green  blue ";
    std::string tokens;
    for (char* t = Utf8Tokenize(text, " \xE2\x80\xA2"); t; t = Utf8Tokenize(nullptr, " \xE2\x80\xA2"))
        tokens += std::string(t) + "|";
    EXPECT_EQ(tokens, "red|green|blue|");
}

TEST(Utf8, Conversions)
{
    char out[32];
    // 153 and 160 to 255 pass, 150 is dropped.
    EXPECT_EQ(Latin1ToUtf8(out, sizeof(out), "a\x99\x96\xE9"), 5);
    EXPECT_STREQ(out, "a\xC2\x99\xC3\xA9");
    EXPECT_EQ(Utf8ToLatin1(out, sizeof(out), "a\xC2\x85\xC3\xA9\xE2\x82\xAC"), 3);
    EXPECT_STREQ(out, "a\xE9\x7F");
    EXPECT_EQ(Utf8ToAscii(out, sizeof(out), "\xC3\xA9t\xC3\xA9"), 3);
    EXPECT_STREQ(out, "\x7Ft\x7F");
    char16_t wide[8];
    EXPECT_EQ(Utf8ToUtf16(wide, 8, "a\xE2\x82\xAC"), 2);
    EXPECT_EQ(wide[1], 0x20AC);
    EXPECT_EQ(Utf16ToUtf8(out, sizeof(out), wide), 4);
    EXPECT_STREQ(out, "a\xE2\x82\xAC");
    // Outputs are bounded and cut at a whole character.
    EXPECT_EQ(Utf16ToUtf8(out, 3, wide), 1);
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(Utf8ToUtf16(wide, 2, "abc"), 1);
    EXPECT_EQ(wide[1], 0);
}

TEST(Str, BoundedCopiesCutAtAWholeCharacter)
{
    char out[5];
    EXPECT_EQ(StrCopy(out, "ab\xC3\xA9\xC3\xA9"), 4);
    EXPECT_STREQ(out, "ab\xC3\xA9");
    EXPECT_EQ(StrCopyN(out, "abc\xC3\xA9", sizeof(out)), 3);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(StrAppend(out, "d\xC3\xA9"), 1);
    EXPECT_STREQ(out, "abcd");
    char field[4] = {'x', 'x', 'x', 'x'};
    StrCopyMax(field, "abcdef", 4);
    EXPECT_EQ(std::string(field, 4), "abcd");
    StrCopyMax(field, "ab", 4);
    EXPECT_STREQ(field, "ab");
    EXPECT_GT(StrCompare("\xC3\xA9", "z"), 0);
    EXPECT_EQ(StrCompare(nullptr, ""), 0);
}

TEST(Str, StrToInt)
{
    struct sCase
    {
        const char* mText;
        int32_t mBase;
        int32_t mValue;
        int32_t mEnd;
    };
    const sCase cases[] = {
        {"  -0x1A", 0, -26, 7},
        {"99999999999", 10, 2147483647, 9},
        {"-99999999999", 10, 2147483647, 10},
        {"017", 0, 15, 3},
        {"\t+42z", 10, 42, 4},
        {"zz", 36, 1295, 2},
        {"  x", 0, 0, 2},
        {"12", 2, 1, 1},
    };
    for (const sCase& c : cases)
    {
        const char* end = nullptr;
        EXPECT_EQ(StrToInt(c.mText, &end, c.mBase), c.mValue) << c.mText;
        EXPECT_EQ(end - c.mText, c.mEnd) << c.mText;
    }
}

TEST(Str, ClassesAndHash)
{
    EXPECT_TRUE(IsNumericText(""));
    EXPECT_TRUE(IsNumericText(" 12.50 "));
    EXPECT_FALSE(IsNumericText("-1"));
    EXPECT_FALSE(IsNumericText("1e5"));
    EXPECT_EQ(StrHash("Ab", true), StrHash("ab", false));
    EXPECT_EQ(StrHash("ab", false), 'a' * 31 + 'b');
    EXPECT_EQ(StrHash("\xFF", false), 0x7FFFFFFF);
    uint8_t bytes[7] = {};
    MemFill32(bytes + 1, 0x04030201u, 6);
    // Each byte takes the pattern byte of its address's phase.
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(bytes[i], 1 + ((reinterpret_cast<uintptr_t>(bytes) + i) & 3));
}
