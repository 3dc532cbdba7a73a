/*
 * Checks the helpers for random numbers, splitting, URL encoding and MD5 against fixed inputs and
 * expected results. The split tests also watch the caller's string, because splitting changes it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "state/Tools.h"

TEST(Tools, RandomIntStaysInRangeAndCoversIt) {
    // A fixed seed makes the run repeatable. The upper bound is exclusive, so 6 gives 0..5, and
    // bounds of 1 and 0 both give 0.
    std::srand(12345);
    std::set<int> seen;
    for (int i = 0; i < 600; ++i) {
        const int v = Tools::getRandomInt(6);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 5);
        seen.insert(v);
        EXPECT_EQ(Tools::getRandomInt(1), 0);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(Tools::getRandomInt(0), 0);
}

TEST(Tools, SplitAppendsTheDelimiterAndKeepsEmptyPieces) {
    struct Case {
        std::string text, delim;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"3_5_7", "_", {"3", "5", "7"}},
        {"1__2", "_", {"1", "", "2"}},
        {"", "_", {""}},
        {"a_", "_", {"a", ""}},
        {"4,5_6,7", "_", {"4,5", "6,7"}},
        {"ab--cd", "--", {"ab", "cd"}},
    };
    for (const auto& c : cases) {
        // The text needs its own copy because split appends the delimiter to it: "a_" becomes
        // "a__", which yields "a" and an empty piece.
        std::string text = c.text;
        EXPECT_EQ(Tools::split(text, c.delim), c.pieces) << "text '" << c.text << "'";
        EXPECT_EQ(text, c.text + c.delim) << "the caller's text gains the delimiter";
    }
}

TEST(Tools, SplitToIntArrayReadsEachPieceWithAtoi) {
    std::string a = "3_5_7";
    EXPECT_EQ(Tools::splitToIntArray(a, "_"), (std::vector<int>{3, 5, 7}));
    // An empty or non-numeric piece reads as 0 and cannot be told from a real zero, while "12abc"
    // keeps its leading 12.
    std::string b = "1__2";
    EXPECT_EQ(Tools::splitToIntArray(b, "_"), (std::vector<int>{1, 0, 2}));
    std::string empty;
    EXPECT_EQ(Tools::splitToIntArray(empty, "_"), (std::vector<int>{0}));
    std::string mixed = "x,-3,12abc";
    EXPECT_EQ(Tools::splitToIntArray(mixed, ","), (std::vector<int>{0, -3, 12}));
}

TEST(Tools, UrlEncodeKeepsUnreservedBytesOnly) {
    EXPECT_EQ(Tools::urlEncode("a b&c"), "a+b%26c");
    // Encoding works on bytes, not characters: one two-byte UTF-8 letter gives two escapes with
    // upper-case hex digits. A space becomes a plus sign instead of %20.
    EXPECT_EQ(Tools::urlEncode("\xC3\xA9"), "%C3%A9");
    EXPECT_EQ(Tools::urlEncode("Az09-._~"), "Az09-._~");
    EXPECT_EQ(Tools::urlEncode("/?=%"), "%2F%3F%3D%25");
    EXPECT_EQ(Tools::urlEncode(""), "");
}

TEST(Tools, Md5MatchesTheReferenceDigests) {
    EXPECT_EQ(md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    // 80 bytes: crosses a block boundary with the padding
    EXPECT_EQ(md5("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
              "57edf4a22be3c955ac49da2e2107b67a");
    // 56 bytes: the length no longer fits the first block
    EXPECT_EQ(md5(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
}
