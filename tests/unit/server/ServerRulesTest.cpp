// The server's rules as plain classes: the signature and its time window, the request form,
// the rate limits.

#include <gtest/gtest.h>

#include "RateLimiter.h"
#include "RequestForm.h"
#include "TokenCheck.h"
#include "state/Encoding.h"

using pbserver::Params;
using pbserver::RateLimiter;
using pbserver::TokenCheck;

TEST(TokenCheck, AcceptsTheClientsSignatureWithinTheWindowOnly) {
    // The window is 300 seconds either way with both ends included: for a clock of 1800000000, the
    // stamp 1799999700 is valid and 1799999699 is stale.
    const TokenCheck check("QwErTy", 300);
    const std::int64_t now = 1800000000;
    // The client's own digest, not the server's, so both sides agree on the order of the parts.
    auto clientToken = [](const std::string& stamp) { return encoding::md5Hex("17QwErTyappdev" + stamp); };
    // The stale cases sign their own stamp, so only the age can refuse them. The bad-token cases
    // keep the stamp at the current time, so only the token can. The token cut by one character
    // shows that a partial match is not enough.
    struct Case {
        std::string stamp, token;
        TokenCheck::Verdict verdict;
    } cases[] = {
        {"1800000000", clientToken("1800000000"), TokenCheck::Verdict::Valid},
        {"1799999700", clientToken("1799999700"), TokenCheck::Verdict::Valid},
        {"1800000300", clientToken("1800000300"), TokenCheck::Verdict::Valid},
        {"1799999699", clientToken("1799999699"), TokenCheck::Verdict::StaleStamp},
        {"1800000301", clientToken("1800000301"), TokenCheck::Verdict::StaleStamp},
        {"1800000000", clientToken("1800000001"), TokenCheck::Verdict::BadToken},  // stamp changed after signing
        {"1800000000", "", TokenCheck::Verdict::BadToken},
        {"1800000000", clientToken("1800000000").substr(1), TokenCheck::Verdict::BadToken},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check.check("17", "app", "dev", c.stamp, c.token, now), c.verdict) << c.stamp << " " << c.token;
    // Another word, another signature.
    EXPECT_EQ(TokenCheck("QwErTz", 300).check("17", "app", "dev", "1800000000", clientToken("1800000000"), now),
              TokenCheck::Verdict::BadToken);
    // The word is the second argument, between the user id and the app id, just as in the digest.
    // Signing does not look at the stamp's age.
    EXPECT_EQ(TokenCheck::sign("17", "QwErTy", "app", "dev", "5"), encoding::md5Hex("17QwErTyappdev5"));
}

TEST(TokenCheck, SigningWordIsSixAsciiLetters) {
    EXPECT_TRUE(TokenCheck::validWord("QwErTy"));
    // In UTF-8 the last word is six bytes long because its accented letter takes two, so a length
    // test alone would accept it. "abc de" and "abcde1" also have six bytes and fail only on the
    // kind of character.
    for (const char* bad : {"", "abcde", "abcdefg", "abc de", "abcde1", "abcdé"}) EXPECT_FALSE(TokenCheck::validWord(bad)) << bad;
}

TEST(RequestForm, RefusesWhatDoesNotFitAndSaysWhy) {
    // The accepted baseline. Each refused case differs from it in one parameter, so the expected
    // error can only come from that one.
    const Params good = {{"app_id", "a"}, {"uuid", "u"},     {"user_id", "12"},      {"stamp", "1800000000"},
                         {"token", std::string(32, 'a')},    {"rk", "user_info"},    {"rv", "eyJpZCI6IjEifQ=="}};
    auto with = [&](const std::string& key, const std::string& value) {
        Params p;
        for (const auto& kv : good)
            if (kv.first != key) p.push_back(kv);
        // Appending after the old entry was dropped avoids a duplicate, and it puts the changed
        // parameter last, where the failure message below looks for it.
        p.emplace_back(key, value);
        return p;
    };
    auto without = [&](const std::string& key) {
        Params p;
        for (const auto& kv : good)
            if (kv.first != key) p.push_back(kv);
        return p;
    };
    Params twice = good;
    twice.emplace_back("user_id", "13");
    // An empty error means accepted. Unknown parameters are ignored and app_id may be empty, but
    // rk and user_id may not. Excess length has its own message: 19 digits are "too long" although
    // each is valid, while 31 letters g are simply "bad". The string with a zero byte needs its
    // explicit length, or it would end after the "a" and be accepted.
    struct Case {
        Params params;
        std::string error;
    } cases[] = {
        {good, ""},
        {with("extra", "ignored"), ""},
        {with("app_id", ""), ""},
        {without("token"), "missing parameter token"},
        {twice, "parameter user_id given twice"},
        {with("user_id", "12a"), "bad parameter user_id"},
        {with("user_id", ""), "bad parameter user_id"},
        {with("user_id", std::string(19, '1')), "parameter user_id too long"},
        {with("stamp", "-5"), "bad parameter stamp"},
        {with("token", std::string(31, 'g')), "bad parameter token"},
        {with("token", std::string(33, 'a')), "parameter token too long"},
        {with("rk", ""), "bad parameter rk"},
        {with("rv", std::string(6145, 'A')), "parameter rv too long"},
        {with("rk", "a\nb"), "bad parameter rk"},
        {with("rk", std::string("a\0b", 3)), "bad parameter rk"},
        {with("rk", "\xc3\x28"), "bad parameter rk"},      // broken UTF-8
        {with("rk", "\xed\xa0\x80"), "bad parameter rk"},  // a surrogate
        {with("rk", "Zo\xc3\xab \xe5\x85\xa8"), ""},        // proper UTF-8
    };
    for (const auto& c : cases) {
        const auto got = pbserver::readForm(c.params, pbserver::commitForm());
        EXPECT_EQ(got.error, c.error) << c.params.back().first << "=" << c.params.back().second;
    }
    const auto ok = pbserver::readForm(good, pbserver::commitForm());
    // The value comes through as it was sent; reading the form does not decode it.
    EXPECT_EQ(ok.values.at("rv"), "eyJpZCI6IjEifQ==");
    // A sign-in without a profile id is a sign-in still.
    EXPECT_EQ(pbserver::readForm({{"app_id", ""}, {"uuid", ""}, {"plat", "facebook"}, {"plat_id", ""}},
                                 pbserver::playerIdForm())
                  .error,
              "");
}

TEST(RateLimiter, AllowsTheBurstThenTheRate) {
    // Two tokens a second with a burst of five.
    RateLimiter limit(2, 5);
    double t = 100;
    int allowed = 0;
    // The clock stands still during the loop, so nothing refills and 20 calls can use only the
    // starting five tokens.
    for (int i = 0; i < 20; ++i) allowed += limit.allow("a", t);
    EXPECT_EQ(allowed, 5);
    EXPECT_TRUE(limit.allow("b", t)) << "keys are apart";
    t += 0.5;  // one more token
    EXPECT_TRUE(limit.allow("a", t));
    EXPECT_FALSE(limit.allow("a", t));
    // At two tokens a second this pause would bring 200, so exactly five passes show the cap.
    t += 100;  // refilled, but never beyond the burst
    allowed = 0;
    for (int i = 0; i < 20; ++i) allowed += limit.allow("a", t);
    EXPECT_EQ(allowed, 5);
    // A rate of zero turns the limit off: 100 calls at one instant pass despite a burst of one.
    RateLimiter off(0, 1);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(off.allow("a", t));
}
