// The table of saved keys, the test store that holds tests to it, and totals that stop at the top
// of their range.
#include "game/menus/progress_keys.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/text.hpp"
#include "tests/behaviours/run_world.hpp"
#include "tests/support/known_keys_store.hpp"

namespace varkun::testing {
namespace {

// Checks saved progress at three depths: the names in the key table, the clamped add on one total,
// and what lands in a file when runs end in one or two game worlds. The file-backed run tests seed
// a store, let a Dead world end a run against it, step a frame so the store commits, and read the
// totals back through a newly opened store. The two-writer tests open both stores before either
// commits, because the merge rules weigh a change against the value that store had before it.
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
    // The 14 names above, iden1 to iden6 and image0 to image13 make 14 + 6 + 14 = 34.
    for (int i = 1; i <= 6; ++i) expected.push_back("iden" + std::to_string(i));
    for (int i = 0; i <= 13; ++i) expected.push_back("image" + std::to_string(i));
    std::vector<std::string> inTable;
    for (const auto& k : progress::allKeys()) inTable.emplace_back(k.name);
    // Sorting both sides takes the table's order out of the comparison but keeps repeats, so a key
    // listed twice fails just as a missing one does.
    std::sort(expected.begin(), expected.end());
    std::sort(inTable.begin(), inTable.end());
    EXPECT_EQ(inTable, expected);

    for (const auto& k : expected) EXPECT_TRUE(progress::isKnownKey(k)) << k;
    // Keys differ by case and by suffix; near misses are not keys.
    for (const char* k : {"combMAIN", "Record", "image14", "iden0", "iden7", "coins", "", "combEscalera "})
        EXPECT_FALSE(progress::isKnownKey(k)) << k;
    // The two numbered families start at different indexes, iden at 1 and image at 0, so 0 is out
    // of range for one and the first key of the other.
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
            // The store lives inside the reporter's scope, so failures it raises go to the array
            // instead of failing this test. That scope has to close before the assertions below,
            // or their own failures would be captured as well.
            testing_support::KnownKeysStore store;
            store.set("record", 1);
            (void)store.get("iden3");
            if (write)
                store.set("recrod", 2);
            else
                (void)store.get("recrod");
        }
        // Exactly one failure means the misspelt key was caught and the good accesses to record
        // and iden3 raised none.
        ASSERT_EQ(failures.size(), 1);
        EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("\"recrod\""), std::string::npos)
            << failures.GetTestPartResult(0).message();
    }
}

struct SaturatingCase {
    // Also becomes the suffix of the generated test's name, so it must be unique among the cases
    // and hold only letters, digits and underscores.
    const char* name;
    std::int32_t before;
    // Wider than the total it is added to, so a case can pass an amount that no 32-bit value could
    // hold.
    std::int64_t amount;
    std::int32_t after;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const SaturatingCase& c, std::ostream* os) {
    *os << c.name;
}

class AddSaturating : public ::testing::TestWithParam<SaturatingCase> {};

TEST_P(AddSaturating, ClampsToThe32BitRange) {
    const auto& c = GetParam();
    testing_support::KnownKeysStore store;
    store.set(progress::kMuertesTotales, c.before);
    EXPECT_EQ(progress::addSaturating(store, progress::kMuertesTotales, c.amount), c.after);
    // The stored value is checked apart from the returned one, since clamping only the result
    // would leave a wrong total behind.
    EXPECT_EQ(store.get(progress::kMuertesTotales), c.after);
}

// Both limits are approached from inside, met exactly and overshot: kMax - 2 plus 5 would be kMax
// + 3 and stays at kMax. The last case crosses nearly the whole range without clamping, as kMin +
// kMax is -1.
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

// A world ready to end runs: it steps three frames before setting localStart. It is handed a plain
// store pointer, and the tests keep that store alive for as long as the world.
struct Dead : RunWorld {
    explicit Dead(vk::Store* s) : RunWorld("flat", 7, fixtureRoot(), s) {
        frames(3);
        varkun().localStart = true;
    }
    // Collects and sets the distance first, because GrabarMates turns both into saved totals. The
    // distance is zero-padded text, so "00150" is saved as a record of 150. With a file-backed
    // store the new totals reach the disk only when a later frame commits.
    void commitRun(int mates, const char* distance) {
        for (int i = 0; i < mates; ++i) send("MoreMates");
        game->find("distance bar")->text->setText(distance);
        send("GrabarMates");
    }
};

TEST(GrabarMates, TotalsAtTheTopOfTheRangeStayThere) {
    testing_support::KnownKeysStore store;
    // Three coins would take this to kMax + 2 and the collected count below to kMax + 1, so both
    // clamp from under the limit, while the death count starts on it.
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
        // Each block closes its store before the next one opens the file, so the values checked at
        // the end have passed through the disk.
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
    // Neither this key nor the record was seeded, so both start from nothing: two collected, and
    // "00010" read as 10.
    EXPECT_EQ(store->get(progress::kMatesDegustados), 2);
    EXPECT_EQ(store->get(progress::kRecord), 10);
}

// Two copies of the game on one file, each committing its own runs, as two windows or two games
// left open would: every death and coin of both lands, and the record never goes back.
std::unique_ptr<vk::SqliteStore> openShared(const std::filesystem::path& db) {
    std::string notice;
    auto store = vk::SqliteStore::open(db.string(), notice);
    // EXPECT rather than ASSERT, because a fatal assertion returns void and cannot be used in a
    // function that returns a value.
    EXPECT_NE(store, nullptr) << notice;
    // The rule has to be in place before the first commit, as it decides for each key how a change
    // joins what another copy wrote.
    if (store) store->mergeRule = progress::mergeOf;
    return store;
}

TEST(TwoWriters, EveryRunOfBothCopiesLandsAndTheRecordNeverGoesBack) {
    const auto db = tempPath("progress.db");
    {
        auto seed = openShared(db);
        seed->set(progress::kMuertesTotales, 56);
        seed->set(progress::kCoinSaved, 1234);
        // Seeded equal to the coins, and every run adds the same amount to both, so one expected
        // figure serves for the two keys.
        seed->set(progress::kMatesDegustados, 1234);
        seed->set(progress::kRecord, 383);
        ASSERT_TRUE(seed->commit());
    }
    auto a = openShared(db);
    auto b = openShared(db);
    auto runA = std::make_unique<Dead>(a.get());
    auto runB = std::make_unique<Dead>(b.get());
    // Each line: which copy ends a run, with how many coins and what distance.
    const struct {
        char who;
        int mates;
        const char* distance;
    } runs[] = {{'a', 3, "00319"}, {'b', 5, "00400"}, {'b', 0, "00012"}, {'a', 7, "00390"},
                {'a', 1, "00500"}, {'b', 2, "00450"}, {'a', 4, "00100"}};
    int deaths = 56, coins = 1234, record = 383;
    int heldA = 0, heldB = 0;  // a world's collectible count goes on from one commit to the next
    for (const auto& r : runs) {
        Dead& w = r.who == 'a' ? *runA : *runB;
        int& held = r.who == 'a' ? heldA : heldB;
        w.commitRun(r.mates, r.distance);
        w.frame();  // the frame's commit
        held += r.mates;
        deaths += 1;
        // Adds the whole held count, not just this run's: copy a commits 3, 10, 11 and 15, copy b
        // 5, 5 and 7. That is 56 more coins, so 1234 becomes 1290, with 63 deaths and a record of
        // 500.
        coins += held;
        record = std::max(record, std::atoi(r.distance));
    }
    for (vk::Store* s : {static_cast<vk::Store*>(a.get()), static_cast<vk::Store*>(b.get())}) {
        ASSERT_FALSE(s->hasPendingChanges()) << s->lastError();
    }
    // The worlds go before the stores they point to, and both stores close before the file is
    // opened again for the final reading.
    runA.reset();
    runB.reset();
    a.reset();
    b.reset();
    auto after = openShared(db);
    EXPECT_EQ(after->get(progress::kMuertesTotales), deaths);
    EXPECT_EQ(after->get(progress::kCoinSaved), coins);
    EXPECT_EQ(after->get(progress::kMatesDegustados), coins);
    EXPECT_EQ(after->get(progress::kRecord), record);
}

// A commit that meets the other copy's lock keeps its changes and merges them on a later frame.
TEST(TwoWriters, ACommitThatMeetsTheOtherCopysLockMergesLater) {
    const auto db = tempPath("progress.db");
    auto a = openShared(db);
    auto b = openShared(db);
    a->set(progress::kMuertesTotales, 1);
    a->set(progress::kSkinSaved, 2);
    b->set(progress::kMuertesTotales, 1);
    b->set(progress::kRecord, 70);
    bool triedInside = false;
    // Runs in the middle of b's commit, with a row written and the lock still held. Two keys
    // changed in b, so the flag keeps a second row from starting another attempt.
    b->afterRowWritten = [&](std::size_t) {
        if (triedInside) return;
        triedInside = true;
        EXPECT_FALSE(a->commit()) << "a commit went through while the other held the lock";
    };
    ASSERT_TRUE(b->commit()) << b->lastError();
    ASSERT_TRUE(triedInside);
    EXPECT_TRUE(a->hasPendingChanges());
    // Raises the change left from the failed commit from 1 to 2. Merged with b's single death it
    // gives 3, and the skin choice set before the failure still lands.
    a->set(progress::kMuertesTotales, 2);
    ASSERT_TRUE(a->commit()) << a->lastError();
    // What the other copy wrote is what this one now reads.
    EXPECT_EQ(a->get(progress::kMuertesTotales), 3);
    EXPECT_EQ(a->get(progress::kRecord), 70);
    EXPECT_EQ(a->get(progress::kSkinSaved), 2);
}

// How one key's change lands on what the other copy left on the file.
TEST(TwoWriters, EachKindOfKeyCombinesByItsOwnRule) {
    // Totals land as theirs plus our difference from base: 70 + (57 - 56) = 71, and a spend gives
    // 130 + (40 - 100) = 70. The find count takes the larger value instead, as adding would turn 3
    // and 3 into 4. A lowered record lands only while theirs has not risen above base.
    const struct {
        const char* what;
        std::string_view key;
        std::int32_t base, ours, theirs, landed;
    } cases[] = {
        {"a total adds our increment to theirs", progress::kMuertesTotales, 56, 57, 70, 71},
        {"a spend comes off their total", progress::kCoinSaved, 100, 40, 130, 70},
        {"a reset of a total keeps what they added since", progress::kCoinSaved, 100, 0, 130, 30},
        {"a total stops at the top", progress::kCoinSaved, 0, 10, kMax - 3, kMax},
        {"the larger record stays", progress::kRecord, 300, 350, 383, 383},
        {"our larger record lands", progress::kRecord, 300, 400, 383, 400},
        {"a reset of the record lands", progress::kRecord, 300, 0, 300, 0},
        {"a reset does not undo their newer record", progress::kRecord, 300, 0, 383, 383},
        {"a find already counted by them is not counted twice", progress::kSecretosEncontrados, 2, 3, 3, 3},
        {"the latest choice wins", progress::kSkinSaved, 1, 3, 2, 3},
        {"the latest flag wins", progress::imageKey(4), 0, 1, 0, 1},
        {"a code symbol takes the latest", progress::idenKey(2), 4, 5, 9, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto db = tempPath("progress.db");
        {
            auto seed = openShared(db);
            seed->set(c.key, c.base);
            ASSERT_TRUE(seed->commit());
        }
        // Opened before the other copy commits, so our change is measured from the seeded base and
        // not from their value.
        auto ours = openShared(db);
        {
            auto theirs = openShared(db);
            theirs->set(c.key, c.theirs);
            ASSERT_TRUE(theirs->commit());
        }
        ours->set(c.key, c.ours);
        ASSERT_TRUE(ours->commit()) << ours->lastError();
        EXPECT_EQ(ours->get(c.key), c.landed);
        // A fresh store shows the merged value is in the file, not just in the memory of the copy
        // that committed it.
        EXPECT_EQ(openShared(db)->get(c.key), c.landed);
    }
}

}  // namespace
}  // namespace varkun::testing
