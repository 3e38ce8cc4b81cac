// The table of saved keys, the test store that holds tests to it, and totals that stop at the top
// of their range.
#include "game/menus/progress_keys.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/ui/text.hpp"
#include "tests/behaviours/run_world.hpp"
#include "tests/support/known_keys_store.hpp"

namespace varkun::testing {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(ProgressKeys, TheTableHoldsEachOfThe34KeysOnce) {
    std::vector<std::string> expected = {"skinSaved",       "coinSaved",
                                         "record",          "muertesTotales",
                                         "matesDegustados", "secretosEncontrados",
                                         "combinacion",     "combMain",
                                         "combEscalera",    "combEscaleradadavuelta",
                                         "combrisa",        "combmono",
                                         "combotro",        "interfaceRota"};
    for (int i = 1; i <= 6; ++i) expected.push_back("iden" + std::to_string(i));
    for (int i = 0; i <= 13; ++i) expected.push_back("image" + std::to_string(i));
    std::vector<std::string> inTable;
    for (const auto& k : progress::allKeys()) inTable.emplace_back(k.name);
    std::sort(expected.begin(), expected.end());
    std::sort(inTable.begin(), inTable.end());
    EXPECT_EQ(inTable, expected);

    for (const auto& k : expected) EXPECT_TRUE(progress::isKnownKey(k)) << k;
    // Keys differ by case and by suffix; near misses are not keys.
    for (const char* k : {"combMAIN", "Record", "image14", "iden0", "iden7", "coins", "", "combEscalera "})
        EXPECT_FALSE(progress::isKnownKey(k)) << k;
    EXPECT_EQ(progress::idenKey(1), "iden1");
    EXPECT_EQ(progress::idenKey(6), "iden6");
    EXPECT_EQ(progress::idenKey(0), "");
    EXPECT_EQ(progress::imageKey(0), "image0");
    EXPECT_EQ(progress::imageKey(13), "image13");
    EXPECT_EQ(progress::imageKey(14), "");
}

TEST(ProgressKeys, KnownKeysStoreFailsOnAKeyOutsideTheTable) {
    for (const bool write : {false, true}) {
        SCOPED_TRACE(write ? "a write" : "a read");
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            testing_support::KnownKeysStore store;
            store.set("record", 1);
            (void)store.get("iden3");
            if (write)
                store.set("recrod", 2);
            else
                (void)store.get("recrod");
        }
        ASSERT_EQ(failures.size(), 1);
        EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("\"recrod\""), std::string::npos)
            << failures.GetTestPartResult(0).message();
    }
}

struct SaturatingCase {
    const char* name;
    std::int32_t before;
    std::int64_t amount;
    std::int32_t after;
};

void PrintTo(const SaturatingCase& c, std::ostream* os) {
    *os << c.name;
}

class AddSaturating : public ::testing::TestWithParam<SaturatingCase> {};

TEST_P(AddSaturating, ClampsToThe32BitRange) {
    const auto& c = GetParam();
    testing_support::KnownKeysStore store;
    store.set(progress::kMuertesTotales, c.before);
    EXPECT_EQ(progress::addSaturating(store, progress::kMuertesTotales, c.amount), c.after);
    EXPECT_EQ(store.get(progress::kMuertesTotales), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddSaturating,
    ::testing::Values(SaturatingCase{"Ordinary", 4, 1, 5}, SaturatingCase{"FromAbsent", 0, 3, 3},
                      SaturatingCase{"ToTheTop", kMax - 1, 1, kMax},
                      SaturatingCase{"AtTheTop", kMax, 1, kMax},
                      SaturatingCase{"PastTheTop", kMax - 2, 5, kMax},
                      SaturatingCase{"HugeAmount", 0, std::numeric_limits<std::int64_t>::max(), kMax},
                      SaturatingCase{"Spending", 10, -4, 6}, SaturatingCase{"AtTheBottom", kMin, -1, kMin},
                      SaturatingCase{"HugeDebt", 5, std::numeric_limits<std::int64_t>::min(), kMin},
                      SaturatingCase{"NegativeBackUp", kMin, kMax, -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct Dead : RunWorld {
    explicit Dead(vk::Store* s) : RunWorld("flat", 7, fixtureRoot(), s) {
        frames(3);
        varkun().localStart = true;
    }
    void commitRun(int mates, const char* distance) {
        for (int i = 0; i < mates; ++i) send("MoreMates");
        game->find("distance bar")->text->setText(distance);
        send("GrabarMates");
    }
};

TEST(GrabarMates, TotalsAtTheTopOfTheRangeStayThere) {
    testing_support::KnownKeysStore store;
    store.set(progress::kCoinSaved, kMax - 1);
    store.set(progress::kMuertesTotales, kMax);
    store.set(progress::kMatesDegustados, kMax - 2);
    store.set(progress::kRecord, 100);
    Dead w(&store);
    w.commitRun(3, "00150");
    EXPECT_EQ(store.get(progress::kCoinSaved), kMax);
    EXPECT_EQ(store.get(progress::kMuertesTotales), kMax) << "a death at the top wrapped around";
    EXPECT_EQ(store.get(progress::kMatesDegustados), kMax);
    EXPECT_EQ(store.get(progress::kRecord), 150);
}

TEST(GrabarMates, ARowAtTheTopOfTheRangeOnDiskStaysThere) {
    const auto db = tempPath("progress.db");
    {
        std::string notice;
        auto store = vk::SqliteStore::open(db.string(), notice);
        ASSERT_NE(store, nullptr) << notice;
        store->set(progress::kMuertesTotales, kMax);
        store->set(progress::kCoinSaved, kMax);
        ASSERT_TRUE(store->commit()) << store->lastError();
    }
    {
        std::string notice;
        auto store = vk::SqliteStore::open(db.string(), notice);
        ASSERT_NE(store, nullptr) << notice;
        Dead w(store.get());
        w.commitRun(2, "00010");
        w.frame();  // the frame's commit
        EXPECT_FALSE(store->hasPendingChanges()) << store->lastError();
    }
    std::string notice;
    auto store = vk::SqliteStore::open(db.string(), notice);
    ASSERT_NE(store, nullptr) << notice;
    EXPECT_EQ(store->get(progress::kMuertesTotales), kMax);
    EXPECT_EQ(store->get(progress::kCoinSaved), kMax);
    EXPECT_EQ(store->get(progress::kMatesDegustados), 2);
    EXPECT_EQ(store->get(progress::kRecord), 10);
}

}  // namespace
}  // namespace varkun::testing
