// Both storages under the server's own use: sign-ins of one new player arriving together make
// one player, and a commit stores only for the app and device the id was handed out to.

#include <thread>
#include <vector>

#include "ServerFixture.h"

class Storages : public ServerTest {};

TEST_P(Storages, SignInsOfOneNewPlayerAtOnceMakeOnePlayer) {
    pbserver::Storage& store = server->storage();
    constexpr int kTogether = 12;
    std::vector<std::optional<std::string>> ids(kTogether);
    std::vector<std::thread> threads;
    for (int i = 0; i < kTogether; ++i)
        threads.emplace_back([&, i] { ids[i] = store.playerId({"app", "device", "facebook", "fb1"}); });
    for (auto& t : threads) t.join();
    ASSERT_TRUE(ids[0]);
    EXPECT_FALSE(ids[0]->empty());
    for (const auto& id : ids) EXPECT_EQ(id, ids[0]);
    EXPECT_NE(store.playerId({"app", "device", "facebook", "fb2"}), ids[0]);

    const std::string id = *ids[0];
    EXPECT_EQ(store.commit({id, "app", "device"}, "user_info", "v1"), pbserver::StoreResult::Stored);
    EXPECT_EQ(store.commit({id, "app", "device"}, "user_info", "v2"), pbserver::StoreResult::Stored);
    EXPECT_EQ(store.value(id, "user_info"), std::optional<std::string>("v2"));
    EXPECT_EQ(store.commit({id, "app", "other device"}, "user_info", "v3"), pbserver::StoreResult::UnknownPlayer);
    EXPECT_EQ(store.commit({id, "other app", "device"}, "user_info", "v3"), pbserver::StoreResult::UnknownPlayer);
    EXPECT_EQ(store.commit({"987654", "app", "device"}, "user_info", "v3"), pbserver::StoreResult::UnknownPlayer);
    EXPECT_EQ(store.value(id, "user_info"), std::optional<std::string>("v2"));
    EXPECT_FALSE(store.value(id, "other key"));
}

INSTANTIATE_TEST_SUITE_P(Both, Storages, ::testing::Values(Store::Sqlite, Store::Postgres), storeName);
