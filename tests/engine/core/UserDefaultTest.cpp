// The settings store: typed values, defaults, reopening, and a writer killed mid-way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

// Checks the settings store by writing through its singleton and reading back, dropping the
// instance where a test needs the store opened anew. Each test makes a Harness first, because the
// store's path is built from the writable directory. The last test forks a child that writes until
// it is killed, then opens the store in the parent and compares it with what the child had
// reported.
TEST(Settings, MissingKeysGiveTheDefault) {
    Harness h;
    UserDefault* s = UserDefault::getInstance();
    ASSERT_TRUE(s->isOpen());
    EXPECT_EQ(s->getIntegerForKey("launch_times"), 0);
    EXPECT_EQ(s->getIntegerForKey("launch_times", 7), 7);
    EXPECT_TRUE(s->getBoolForKey("flag", true));
    EXPECT_FLOAT_EQ(s->getFloatForKey("f", 1.5f), 1.5f);
    EXPECT_EQ(s->getStringForKey("s", "def"), "def");
    // Reading "s" with a default above must not have stored it.
    EXPECT_FALSE(s->hasKey("s"));
}

TEST(Settings, TypedValuesSurviveAReopen) {
    Harness h;
    UserDefault* s = UserDefault::getInstance();
    s->setIntegerForKey("prefixlaunch_times", 2);
    s->setBoolForKey("sound", false);
    s->setFloatForKey("volume", 0.25f);
    s->setDoubleForKey("precise", 1.0 / 3.0);
    // The length is given because a plain literal would end at the zero byte. The byte after it
    // must survive too.
    s->setStringForKey("name", std::string("a\0b", 3));
    s->setIntegerForKey("negative", -123456);
    s->setIntegerForKey("prefixlaunch_times", 3);  // overwrites
    UserDefault::destroyInstance();
    s = UserDefault::getInstance();
    EXPECT_EQ(s->getIntegerForKey("prefixlaunch_times"), 3);
    // The default is the opposite of the stored value, so a lost value would show. After the
    // delete below, the same call gives the default.
    EXPECT_FALSE(s->getBoolForKey("sound", true));
    EXPECT_FLOAT_EQ(s->getFloatForKey("volume"), 0.25f);
    EXPECT_DOUBLE_EQ(s->getDoubleForKey("precise"), 1.0 / 3.0);
    EXPECT_EQ(s->getStringForKey("name"), std::string("a\0b", 3));
    EXPECT_EQ(s->getIntegerForKey("negative"), -123456);
    s->deleteValueForKey("sound");
    EXPECT_TRUE(s->getBoolForKey("sound", true));
}

TEST(Settings, KeysAndValuesAreDataNotSql) {
    Harness h;
    UserDefault* s = UserDefault::getInstance();
    // If the key were pasted into a statement, its quote would close the text and the DROP would
    // run.
    const std::string key = "x'); DROP TABLE settings; --";
    s->setStringForKey(key, "'; DELETE FROM settings; --");
    s->setIntegerForKey("other", 5);
    EXPECT_EQ(s->getStringForKey(key), "'; DELETE FROM settings; --");
    EXPECT_EQ(s->getIntegerForKey("other"), 5);
    EXPECT_EQ(s->getIntegerForKey("x"), 0);
}

TEST(Settings, StoreLivesInTheWritableDirectory) {
    Harness h;
    UserDefault::getInstance()->setIntegerForKey("k", 1);
    EXPECT_EQ(UserDefault::getInstance()->getPath(), h.writableDir() + UserDefault::databaseFileName());
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(UserDefault::getInstance()->getPath()));
}

TEST(Settings, UnopenableStoreLogsAndGivesDefaults) {
    Harness h;
    FileUtils::getInstance()->setWritablePath("/proc/polyblock-not-writable/");
    // The next getInstance must open a new store for the changed path to take effect.
    UserDefault::destroyInstance();
    UserDefault* s = UserDefault::getInstance();
    EXPECT_FALSE(s->isOpen());
    // With no open store this write is lost without a crash, so the read below gives its default
    // 9, not 4.
    s->setIntegerForKey("k", 4);
    EXPECT_EQ(s->getIntegerForKey("k", 9), 9);
    EXPECT_TRUE(h.logs().contains("UserDefault"));
}

TEST(Settings, WriterKilledMidWayLeavesEveryCompletedSet) {
    Harness h;
    UserDefault::destroyInstance();  // the child must open its own connection
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        UserDefault* s = UserDefault::getInstance();
        // The child never returns into the test framework: it ends by SIGKILL, or by _exit if the
        // pipe fails.
        for (int i = 0;; ++i) {
            s->setIntegerForKey("k" + std::to_string(i), i * 7);
            s->setStringForKey("last", std::to_string(i));
            // report only after both sets returned
            if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
        }
    }
    // The parent's copy of the write end must be closed, or the draining loop below would never
    // see the end of the pipe.
    close(pipeFds[1]);
    int confirmed = -1, value = 0;
    while (confirmed < 40 && read(pipeFds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
        confirmed = value;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // the child may have confirmed more before dying; read what is left in the pipe
    while (read(pipeFds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) confirmed = value;
    close(pipeFds[0]);
    // Tells a child stopped by the kill from one that left through _exit(1).
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(confirmed, 40);

    UserDefault* s = UserDefault::getInstance();
    ASSERT_TRUE(s->isOpen());
    for (int i = 0; i <= confirmed; ++i)
        ASSERT_EQ(s->getIntegerForKey("k" + std::to_string(i), -1), i * 7) << i;
    // The child stores "last" before it reports. With 40 confirmed, it is 40, or 41 if the kill
    // fell between that set and its report.
    int last = std::stoi(s->getStringForKey("last", "-1"));
    EXPECT_GE(last, confirmed);
    EXPECT_LE(last, confirmed + 1);   // at most the set in flight when the kill came
    s->setIntegerForKey("after", 1);  // and the store still takes writes
    EXPECT_EQ(s->getIntegerForKey("after"), 1);
}

}  // namespace
