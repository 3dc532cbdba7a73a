// What the server says to requests the game's client would never send, and that none of them
// changes what is stored.

#include <rapidjson/document.h>

#include "ServerFixture.h"
#include "TokenCheck.h"
#include "state/Encoding.h"

namespace {

// Returns the refusal's message. A body that is not a JSON object with a text "msg" comes back
// whole in angle brackets, so a failed comparison shows what the server sent. The checks stop at
// the first that fails, so "msg" is never read from a document without it.
std::string msgOf(const engine::net::HttpResponse& r) {
    rapidjson::Document d;
    d.Parse(r.body.c_str());
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("msg") || !d["msg"].IsString()) return "<" + r.body + ">";
    // Holds for refusals with an HTTP error code too, such as 404 or 413.
    EXPECT_EQ(d["status"].GetInt(), 0);
    return d["msg"].GetString();
}

// Builds a commit query with a token over the user id, word, app, uuid and stamp. The token takes
// app and uuid as they are, and only the query has them URL-encoded. The value rv goes in
// unencoded, so that a case can pass a broken escape.
std::string signedQuery(const std::string& userId, const std::string& app, const std::string& uuid,
                        std::int64_t stamp, const std::string& word, const std::string& rv) {
    // One string serves both the query and the token; the two must agree to the character.
    const std::string s = std::to_string(stamp);
    return "app_id=" + encoding::urlEncode(app) + "&uuid=" + encoding::urlEncode(uuid) + "&user_id=" + userId +
           "&stamp=" + s + "&token=" + pbserver::TokenCheck::sign(userId, word, app, uuid, s) +
           "&rk=user_info&rv=" + rv;
}

}  // namespace

class BadRequests : public ServerTest {
protected:
    // Registers a device and returns its user id, or an empty string when the reply is no object
    // or has no "data". The arguments are not encoded, so they must be plain text.
    std::string signIn(const std::string& app, const std::string& uuid) {
        auto r = post("/User/myid?app_id=" + app + "&uuid=" + uuid + "&plat=facebook&plat_id=p");
        rapidjson::Document d;
        d.Parse(r.body.c_str());
        EXPECT_TRUE(d.IsObject() && d["status"].GetInt() == 1) << r.body;
        return d.IsObject() && d.HasMember("data") ? d["data"].GetString() : "";
    }
};

TEST_P(BadRequests, AreRefusedWithAClearMessageAndChangeNothing) {
    const std::string id = signIn("app", "dev");
    // A real id that belongs to another device: using it with "dev" must be refused just like an
    // id never handed out.
    const std::string other = signIn("app", "dev2");
    const std::int64_t now = std::time(nullptr);
    // A stored value to compare with at the end, and proof that a correct request passes, so the
    // refusals below come from what each case changes.
    ASSERT_EQ(post("/Appdata/commit?" + signedQuery(id, "app", "dev", now, "QwErTy", "before")).status, 200);

    // Most cases break one thing in a request that is otherwise right. In "broken text", %C3%28
    // decodes to two bytes that are not valid UTF-8, because C3 must be followed by a continuation
    // byte. "No token" also has a hopeless stamp of 1, yet the missing parameter is what gets
    // reported.
    struct Case {
        const char* what;
        std::string target;
        std::string body;
        long status;  // refusals of the protocol itself come as 200 with "status" 0
        std::string msg;
    } cases[] = {
        {"wrong word", "/Appdata/commit?" + signedQuery(id, "app", "dev", now, "QwErTz", "x"), "", 200, "bad token"},
        {"old stamp", "/Appdata/commit?" + signedQuery(id, "app", "dev", now - 3600, "QwErTy", "x"), "", 200,
         "stamp out of range"},
        {"future stamp", "/Appdata/commit?" + signedQuery(id, "app", "dev", now + 3600, "QwErTy", "x"), "", 200,
         "stamp out of range"},
        {"value changed after signing",
         "/Appdata/commit?" + signedQuery(id, "app", "dev", now, "QwErTy", "x") + "&user_id=" + other, "", 200,
         "parameter user_id given twice"},
        {"someone else's id", "/Appdata/commit?" + signedQuery(other, "app", "dev", now, "QwErTy", "x"), "", 200,
         "unknown user"},
        {"an id never handed out", "/Appdata/commit?" + signedQuery("999999", "app", "dev", now, "QwErTy", "x"), "",
         200, "unknown user"},
        {"no token", "/Appdata/commit?app_id=app&uuid=dev&user_id=" + id + "&stamp=1&rk=user_info&rv=x", "", 200,
         "missing parameter token"},
        {"value too long", "/Appdata/commit?" + signedQuery(id, "app", "dev", now, "QwErTy", std::string(6145, 'v')),
         "", 200, "parameter rv too long"},
        {"address too long", "/Appdata/commit?" + signedQuery(id, "app", "dev", now, "QwErTy", std::string(9000, 'v')),
         "", 414, "request too large"},
        {"body too large", "/User/myid?app_id=a&uuid=b&plat=c&plat_id=d", std::string(20000, 'b'), 413,
         "request too large"},
        {"broken text", "/Appdata/commit?" + signedQuery(id, "app", "dev", now, "QwErTy", "%C3%28"), "", 200,
         "bad parameter rv"},
        {"unknown path", "/Appdata/delete?user_id=" + id, "", 404, "unknown request"},
        {"sign-in without uuid", "/User/myid?app_id=a&plat=c&plat_id=d", "", 200, "missing parameter uuid"},
    };
    for (const auto& c : cases) {
        const auto r = post(c.target, c.body);
        // Expectations, not assertions, so one wrong case does not hide the rest; c.what names it.
        EXPECT_TRUE(r.completed()) << c.what << ": " << r.error;
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(msgOf(r), c.msg) << c.what;
    }
    EXPECT_EQ(server->storage().value(id, "user_info"), std::optional<std::string>("before"));
    EXPECT_FALSE(server->storage().value(other, "user_info"));
    EXPECT_FALSE(server->storage().value("999999", "user_info"));
}

TEST_P(BadRequests, AServerThatIsNotTheOneAskedForIsNotSpokenTo) {
    // Plain HTTP to the TLS port gets no answer the client would take.
    engine::net::HttpRequest req;
    // The scheme is http although the port expects a TLS handshake.
    req.url = "http://127.0.0.1:" + std::to_string(server->port()) + "/User/myid?app_id=a&uuid=b&plat=c&plat_id=d";
    // Shorter than the 10 seconds waited below, so the client's own timeout ends the wait first.
    req.timeoutMs = 3000;
    engine::net::HttpResponse got;
    bool done = false;
    http.post(req, [&](const engine::net::HttpResponse& r) {
        got = r;
        done = true;
    });
    ASSERT_TRUE(queue.runUntil([&] { return done; }, std::chrono::seconds(10)));
    EXPECT_NE(got.status, 200);
}

INSTANTIATE_TEST_SUITE_P(Storages, BadRequests, ::testing::Values(Store::Sqlite, Store::Postgres), storeName);

// The limits, on their own: the server's defaults would take a long test to reach.
class RateLimits : public ServerTest {
    void adjust(pbserver::ServerOptions& o) override {
        // At 0.01 per second a new request is earned only every 100 seconds, so the bursts of 3
        // and 8 act as fixed totals during the test.
        o.service.playerRequestsPerSecond = 0.01;
        o.service.playerBurst = 3;
        o.service.addressRequestsPerSecond = 0.01;
        o.service.addressBurst = 8;
    }
};

TEST_P(RateLimits, APlayerAndThenAnAddressAreHeldBack) {
    std::vector<long> statuses;
    for (int i = 0; i < 5; ++i) statuses.push_back(post("/User/myid?app_id=a&uuid=one&plat=c&plat_id=d").status);
    EXPECT_EQ(statuses, (std::vector<long>{200, 200, 200, 429, 429}));
    // Another device from the same address goes on until the address has had its share.
    statuses.clear();
    // The address has 5 requests behind it, so three more bring it to its 8; the fourth is also
    // beyond this device's own 3.
    for (int i = 0; i < 4; ++i) statuses.push_back(post("/User/myid?app_id=a&uuid=two&plat=c&plat_id=d").status);
    EXPECT_EQ(statuses, (std::vector<long>{200, 200, 200, 429}));
    // A new device with its burst untouched, so only the address can hold it back. Just 6 requests
    // were accepted so far, which means refused ones count towards the 8 as well.
    const auto r = post("/User/myid?app_id=a&uuid=three&plat=c&plat_id=d");
    EXPECT_EQ(r.status, 429);
    EXPECT_EQ(msgOf(r), "too many requests");
}

INSTANTIATE_TEST_SUITE_P(Storages, RateLimits, ::testing::Values(Store::Sqlite), storeName);
