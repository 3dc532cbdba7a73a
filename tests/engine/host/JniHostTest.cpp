// The JNI backend against a real JVM running the Java side in host/java/.

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>

#include "app/HostBridge.h"
#include "app/ZelkSDK.h"
#include "engine/Log.h"
#include "engine/host/JniHost.h"
#include "support/leaderboard_server/MainLoop.h"

using engine::HostCall;
using engine::HostValue;

namespace {

// Tests calls both ways between C++ and a real JVM: C++ reaches Java through callHost and the
// HostBridge wrappers, and Java reaches C++ listeners through registered native callbacks. One JVM
// serves the whole process and the natives are registered once, while each JniHostTest gets a
// fresh backend and a reset Java side. Callbacks from Java wait in the fixture's queue until the
// test runs it. JVM output gathers in a string under this mutex, and the final test searches it
// for complaints about the calls made before.
std::mutex jvmOutputMutex;
std::string jvmOutput;  // what the JVM printed (warnings of -Xcheck:jni included)

// The JVM prints through this, possibly from several threads, hence the lock. vsnprintf returns
// the full length even when it cuts the text, so the append is capped at the 2047 characters the
// buffer can hold. A negative result appends nothing.
jint JNICALL captureJvmOutput(FILE*, const char* format, va_list args) {
    char buf[2048];
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    std::lock_guard<std::mutex> lock(jvmOutputMutex);
    jvmOutput.append(buf, n < 0 ? 0 : std::min<size_t>(size_t(n), sizeof buf - 1));
    return n;
}

// One JVM for the whole program (a process cannot create a second one), created on the
// test's main thread.
JavaVM* theVm() {
    // The initialiser runs once. If creation fails, the null is kept and later calls return it
    // without trying again.
    static JavaVM* vm = [] {
        static std::string classPath = std::string("-Djava.class.path=") + POLYBLOCK_HOST_JAR;
        static char checkJni[] = "-Xcheck:jni";
        // This option has no value in its text. The function pointer stored beside it is what
        // makes the JVM print through captureJvmOutput.
        static char vfprintfName[] = "vfprintf";
        JavaVMOption options[] = {{classPath.data(), nullptr},
                                  {checkJni, nullptr},
                                  {vfprintfName, reinterpret_cast<void*>(&captureJvmOutput)}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return (JavaVM*)nullptr;
        return created;
    }();
    return vm;
}

// A JNIEnv is valid only on its own thread, so it is asked for at each use, not stored.
JNIEnv* mainEnv() {
    return engine::jni::envForThisThread(theVm());
}

// Returns the Java side's record of the calls it received, such as "track:ü😀". A "?" stands for a
// call that gave no string, which keeps it apart from an empty record.
std::string javaCalls() {
    return engine::hostResultString(engine::callHost({"HostBridge", "calls", "()Ljava/lang/String;", {}}),
                                    "?");
}

// Values are passed as text whatever type is read back later. A failed ASSERT leaves only this
// helper, so the test itself carries on.
void javaSet(const std::string& key, const std::string& value) {
    ASSERT_TRUE(
        engine::callHost({"HostBridge", "set", "(Ljava/lang/String;Ljava/lang/String;)V", {key, value}}));
}

void awaitJavaWorkers() {
    ASSERT_TRUE(engine::callHost({"HostBridge", "awaitWorkers", "()V", {}}));
}

}  // namespace

class JniHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_NE(theVm(), nullptr);
        ASSERT_TRUE(engine::jni::registerHostNatives(mainEnv(), "polyblock/host/HostBridge"));
    }

    void SetUp() override {
        ASSERT_NE(theVm(), nullptr);
        // The backend has to be in place before the Java reset below, which goes through it.
        engine::setHostBackend(std::make_shared<engine::jni::JniHostBackend>(
            theVm(), mainEnv(), engine::jni::defaultHostClasses()));
        ZelkSDK::reset();
        engine::callHost({"HostBridge", "reset", "()V", {}});
    }

    // Looks for a pending exception before the cleanup can disturb it. The SDK is reset before the
    // queue is drained, so that leftover callbacks do not run into listeners whose captured locals
    // went with the test body. The backend is removed last.
    void TearDown() override {
        EXPECT_FALSE(mainEnv()->ExceptionCheck()) << "a Java exception was left pending";
        ZelkSDK::reset();
        queue.runQueued();
        engine::setHostBackend(nullptr);
    }

    // As a member it exists before SetUp and until after TearDown, so callbacks have a queue for
    // the whole test.
    testsupport::MainLoop queue;
};

TEST_F(JniHostTest, StringResultsKeepEveryCharacterAndNullIsEmpty) {
    // The emoji and the embedded zero matter most: JNI's modified UTF-8 encodes both differently
    // from standard UTF-8. The explicit length 10 keeps the text after the zero.
    const std::string texts[] = {"en", "", "é", "全球排行", "emoji 😀 and ñ", std::string("nul\0inside", 10)};
    for (const auto& text : texts) {
        javaSet("config.6", text);
        EXPECT_EQ(HostBridge::getConfig(6), text);
    }
    // Strings also go in whole: the Java side records the argument it received.
    engine::callHost({"HostBridge", "reset", "()V", {}});
    HostBridge::track("ü😀");
    EXPECT_EQ(javaCalls(), "track:ü😀");

    javaSet("config.6", std::string());  // removes it: the host returns null
    EXPECT_EQ(HostBridge::getConfig(6), "");
}

TEST_F(JniHostTest, OtherResultTypesAndLongArguments) {
    javaSet("remote.mode_8x8", "true");
    javaSet("remote.level", "-42");
    EXPECT_TRUE(HostBridge::getRemoteConfigBoolean("mode_8x8"));
    EXPECT_FALSE(HostBridge::getRemoteConfigBoolean("other"));
    EXPECT_EQ(HostBridge::getRemoteConfigInt("level"), -42);
    engine::callHost({"HostBridge", "reset", "()V", {}});
    // 123456789012 does not fit in 32 bits, so a score cut to an int on the way would show in the
    // record.
    EXPECT_TRUE(HostBridge::updateGoogleLeaderBoard(3, "全球排行", std::int64_t{123456789012}));
    EXPECT_EQ(javaCalls(), "updateGoogleLeaderBoard:3:全球排行:123456789012");
}

TEST_F(JniHostTest, MissingMethodsAndClassesAreSkippedWithoutPendingExceptions) {
    JNIEnv* env = mainEnv();
    // A failed JNI lookup leaves an exception pending, and most JNI calls are not allowed until it
    // is cleared. That is why the checks are repeated between the calls.
    EXPECT_EQ(HostBridge::getRemoteConfigString("k"), "");  // absent from the Java class
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_FALSE(HostBridge::isLogin());
    EXPECT_FALSE(HostBridge::silentLoginGoogle(1));
    EXPECT_FALSE(env->ExceptionCheck());
    // Present by name, absent by signature.
    EXPECT_FALSE(engine::callHost({"HostBridge", "getConfig", "(J)Ljava/lang/String;", {std::int64_t{6}}}));
    // Asked twice: the miss is remembered, and still leaves nothing pending.
    EXPECT_FALSE(engine::callHost({"HostBridge", "getConfig", "(J)Ljava/lang/String;", {std::int64_t{6}}}));
    EXPECT_FALSE(engine::callHost({"NoSuchClass", "getConfig", "(I)Ljava/lang/String;", {6}}));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(HostBridge::getConfig(6), "") << "getConfig exists; item 6 is unset, so null";
    HostActivity::feedback("s", "b");
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniHostTest, ThrowingMethodsAndBadCallsLeaveTheDefault) {
    JNIEnv* env = mainEnv();
    EXPECT_FALSE(engine::callHost({"HostBridge", "rate", "()V", {}})) << "rate throws on this host";
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_NE(javaCalls().find("rate"), std::string::npos) << "the method did run";
    javaSet("remote.level", "not a number");
    EXPECT_EQ(HostBridge::getRemoteConfigInt("level"), 0);  // NumberFormatException inside
    EXPECT_FALSE(env->ExceptionCheck());
    // Arguments that do not match the signature are never passed to Java.
    EXPECT_FALSE(engine::callHost({"HostBridge", "getConfig", "(I)Ljava/lang/String;", {"six"}}));
    // JNI does not compare arguments with the signature, so a mismatch must be caught before the
    // call. The three cases are text for an int, no argument for one parameter, and an int where
    // an object is expected.
    EXPECT_FALSE(engine::callHost({"HostBridge", "getConfig", "(I)Ljava/lang/String;", {}}));
    EXPECT_FALSE(engine::callHost({"HostBridge", "getConfig", "(Ljava/util/List;)Ljava/lang/String;", {6}}));
    EXPECT_FALSE(env->ExceptionCheck());
}

// A native thread has no JNIEnv until it is attached to the JVM.
TEST_F(JniHostTest, CallsFromANativeThreadAttachIt) {
    javaSet("config.9", "pb_");
    std::string fromThread;
    std::thread t([&] {
        for (int i = 0; i < 50; ++i)
            fromThread = HostBridge::getConfig(9);  // local references freed per call
    });
    // The join comes before the read, so the string needs no lock.
    t.join();
    EXPECT_EQ(fromThread, "pb_");
}

TEST_F(JniHostTest, CallbacksFromAJavaThreadReachListenersOnTheMainThread) {
    javaSet("reward.watched", "true");
    std::vector<bool> video;
    bool videoOnMain = false;
    ZelkSDK::showRewardAd("freevideo", [&](bool ok) {
        video.push_back(ok);
        videoOnMain = queue.onMainThread();
    });
    javaSet("google.allow", "true");
    std::vector<bool> login;
    ZelkSDK::loginGoogle([&](bool ok) { login.push_back(ok); });
    awaitJavaWorkers();
    // The Java workers have finished, yet the listeners must not have run: the results wait in the
    // queue until runUntil runs them here.
    EXPECT_TRUE(video.empty()) << "ran on the Java thread";
    EXPECT_TRUE(queue.runUntil([&] { return !video.empty() && !login.empty(); }));
    EXPECT_EQ(video, std::vector<bool>{true});
    EXPECT_TRUE(videoOnMain);
    EXPECT_EQ(login, std::vector<bool>{true});
    EXPECT_NE(javaCalls().find("showRewardAd:freevideo:1"), std::string::npos);

    // The player closes the video: awd type 2 ends it unwatched, the late rr finds nothing.
    javaSet("reward.closed", "2");
    std::vector<bool> closed;
    std::vector<std::pair<int, std::string>> closedReports;
    ZelkSDK::adclosedCallback_ = [&](int type, const std::string& tag) {
        closedReports.emplace_back(type, tag);
    };
    ZelkSDK::showRewardAd("freevideo", [&](bool ok) { closed.push_back(ok); });
    awaitJavaWorkers();
    queue.runUntil([&] { return closedReports.size() == 1; });
    // Runs whatever is still queued after the close report. If the late result reached the
    // listener, closed would hold a second value.
    queue.runQueued();
    EXPECT_EQ(closed, std::vector<bool>{false});
    EXPECT_EQ(closedReports, (std::vector<std::pair<int, std::string>>{{2, "freevideo"}}));
}

TEST_F(JniHostTest, CallbacksNobodyListensToDoNothing) {
    int seen = 0;
    // Counts calls to "gr" only. None of the four callbacks below is that one, so the count must
    // stay 0.
    engine::setHostCallback("gr", [&](const std::vector<HostValue>&) { ++seen; });
    JNIEnv* env = mainEnv();
    jclass bridge = env->FindClass("polyblock/host/HostBridge");
    ASSERT_NE(bridge, nullptr);
    jstring text = env->NewStringUTF("x");
    // The arguments go through C varargs unchecked, so callers must pass exact JNI types such as
    // jint(1). A failed ASSERT leaves only the lambda.
    auto callVoid = [&](const char* name, const char* sig, auto... args) {
        jmethodID m = env->GetStaticMethodID(bridge, name, sig);
        ASSERT_NE(m, nullptr) << name;
        env->CallStaticVoidMethod(bridge, m, args...);
        EXPECT_FALSE(env->ExceptionCheck()) << name << " is not registered";
        env->ExceptionClear();
    };
    callVoid("sns", "(ILjava/lang/String;)V", jint(1), text);
    callVoid("url", "(Ljava/lang/String;)V", text);
    callVoid("hal", "(Z)V", jboolean(JNI_TRUE));
    callVoid("lar", "(IZ)V", jint(1), jboolean(JNI_TRUE));
    // This thread does not return to Java, which would free local references, so they are deleted
    // by hand.
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(bridge);
    // Each callback queues one task even though nobody listens for it.
    EXPECT_EQ(queue.runQueued(), 4);
    EXPECT_EQ(seen, 0);
    // The callback refers to a local of this test, so it is removed before the body ends.
    engine::clearHostCallback("gr");
}

TEST_F(JniHostTest, RegisteringOnAClassWithoutTheCallbacksFailsCleanly) {
    JNIEnv* env = mainEnv();
    // This class exists but lacks the native methods, while the next does not exist at all. Both
    // must give false and leave no exception pending.
    EXPECT_FALSE(engine::jni::registerHostNatives(env, "polyblock/host/HostActivity"));
    EXPECT_FALSE(engine::jni::registerHostNatives(env, "no/such/Bridge"));
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST(JniHostUtf, ConversionsAreExactBothWays) {
    const std::string texts[] = {"", "ascii", "é", "全球排行", "😀", "a\0b"};
    for (const auto& t : texts) EXPECT_EQ(engine::jni::utf16ToUtf8(engine::jni::utf8ToUtf16(t)), t);
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits are 0x3D, giving D83D, and its lower ten
    // are 0x200, giving DE00.
    EXPECT_EQ(engine::jni::utf8ToUtf16("😀"), std::u16string(u"\xD83D\xDE00"));
    // Bad input never reads past the end and becomes U+FFFD.
    EXPECT_EQ(engine::jni::utf8ToUtf16("\xE4\xBD"), std::u16string(u"\xFFFD"));
    // C0 AF is an overlong form, so the pair becomes one U+FFFD and the "a" after it survives. The
    // literal is split because "\xAFa" would be read as a single escape.
    EXPECT_EQ(engine::jni::utf8ToUtf16("\xC0\xAF"
                                       "a"),
              std::u16string(u"\xFFFD"
                             "a"));
    EXPECT_EQ(engine::jni::utf8ToUtf16("\xFF"), std::u16string(u"\xFFFD"));
    // Half of a surrogate pair has no UTF-8 form, so it becomes U+FFFD, which is EF BF BD.
    EXPECT_EQ(engine::jni::utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

// Uses a separate program because this process already has its one JVM.
TEST(JniEntry, TheHostReachesTheLibraryThroughLoadLibraryAndNativeInit) {
    FILE* p = ::popen(JNI_ENTRY_PROBE " 2>&1", "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    // The pipe has been read to its end by now. A zero status means the probe exited normally with
    // code 0.
    const int status = ::pclose(p);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("host bridge: JNI loaded (callbacks registered, init registered)"), std::string::npos)
        << out;
    EXPECT_NE(out.find("host bridge: native init"), std::string::npos) << out;
    // The newline in the search text requires "main: " to begin a line.
    EXPECT_NE(out.find("\nmain: "), std::string::npos) << "the entry hook's line under the tag main\n" << out;
    EXPECT_NE(out.find("probe: started"), std::string::npos) << out;
}

// Tests of a suite run in the order they are defined unless shuffled, so a new test of this
// fixture belongs above this one to be covered.
TEST_F(JniHostTest, CheckedJniReportsNoMisuse) {
    // Runs last in this suite's order: -Xcheck:jni has seen every call above by now.
    std::lock_guard<std::mutex> lock(jvmOutputMutex);
    EXPECT_EQ(jvmOutput.find("WARNING"), std::string::npos) << jvmOutput;
    EXPECT_EQ(jvmOutput.find("FATAL"), std::string::npos) << jvmOutput;
}
