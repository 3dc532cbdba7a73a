/*
 * Checks the text encoders against fixed answers: URL escaping, MD5 digests in hex, and base64.
 * URL and base64 cases run in both directions from one table, so each pair tests the encoder and
 * the decoder. Malformed input is treated differently by the two decoders: the URL one passes it
 * through, the base64 one returns false.
 */
#include <gtest/gtest.h>

#include "state/Encoding.h"

TEST(Encoding, UrlEncodeKeepsUnreservedAndEscapesTheRest) {
    // A space becomes "+", so a real plus has to be escaped as %2B. Escaping works on bytes: "é"
    // is two bytes in UTF-8 and gives two escapes. The case with a zero byte passes its length,
    // since the literal would otherwise end at that byte.
    const std::pair<std::string, std::string> cases[] = {
        {"a b&c", "a+b%26c"},
        {"é", "%C3%A9"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"k=v&x=1?#/+%", "k%3Dv%26x%3D1%3F%23%2F%2B%25"},
        {std::string("\0\xff", 2), "%00%FF"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(encoding::urlEncode(in), out) << in;
        EXPECT_EQ(encoding::urlDecode(out), in) << out;
    }
    // In "%4g" the second digit is not hexadecimal, and "%2" is cut off by the end of the text.
    EXPECT_EQ(encoding::urlDecode("%4g%2"), "%4g%2");  // malformed escapes stay as they are
}

TEST(Encoding, Md5MatchesTheReferenceDigests) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // 55 and 56 bytes: from 56 on the length no longer fits in the last block
        {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
        {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(encoding::md5Hex(in), out) << in;
    // A message that fills one 64-byte block exactly, so the padding and the length need a second
    // block.
    EXPECT_EQ(encoding::md5Hex(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
}

TEST(Encoding, Base64RoundTripsAndMatchesTheStandardVectors) {
    // The cases step through the lengths modulo 3, giving two, one or no padding signs. The bytes
    // FB FF split into 62, 63 and 60, which covers both special characters, "+" and "/".
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xfb\xff", 2), "+/8="},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(encoding::base64Encode(in), out) << in;
        std::string back;
        EXPECT_TRUE(encoding::base64Decode(out, back)) << out;
        EXPECT_EQ(back, in);
    }
    std::string junk;
    // Rejected in turn: a length that is not a multiple of 4, padding before the end, and a
    // character outside the alphabet.
    EXPECT_FALSE(encoding::base64Decode("Zm9", junk));
    EXPECT_FALSE(encoding::base64Decode("Zm=v", junk));
    EXPECT_FALSE(encoding::base64Decode("Zm9v!A==", junk));
}
