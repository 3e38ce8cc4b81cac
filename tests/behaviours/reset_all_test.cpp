// Clearing progress keeps the chosen skin and the code symbols.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/behaviours/run_world.hpp"
#include "tests/support/known_keys_store.hpp"

namespace varkun::testing {
namespace {

TEST(resetAll, ClearsProgressButKeepsSkinAndSymbols) {
    // Written out here, not taken from the table, so a wrong table fails.
    std::vector<std::string> cleared = {"record",
                                        "coinSaved",
                                        "muertesTotales",
                                        "matesDegustados",
                                        "combmono",
                                        "combEscalera",
                                        "secretosEncontrados",
                                        "combMain",
                                        "combinacion",
                                        "combEscaleradadavuelta",
                                        "combrisa",
                                        "combotro",
                                        "interfaceRota"};
    for (int i = 0; i <= 13; ++i) cleared.push_back("image" + std::to_string(i));
    std::vector<std::string> kept = {"skinSaved", "iden1", "iden2", "iden3", "iden4", "iden5", "iden6"};

    testing_support::KnownKeysStore store;
    RunWorld w("flat", 7, fixtureRoot(), &store);
    for (const auto& k : cleared) w.store->set(k, 7);
    for (const auto& k : kept) w.store->set(k, 3);
    w.frame();
    w.takeTrace();
    w.game->loadScene("reset");
    w.frames(2);
    for (const auto& k : cleared) EXPECT_EQ(w.store->get(k), 0) << k;
    for (const auto& k : kept) EXPECT_EQ(w.store->get(k), 3) << k;

    // Written once, in its order, and nothing more on later frames.
    w.frames(3);
    auto writes = eventsOf(w.takeTrace(), "store");
    ASSERT_EQ(writes.size(), cleared.size());
    for (std::size_t i = 0; i < cleared.size(); ++i) EXPECT_EQ(writes[i]["key"], cleared[i]);
}

}  // namespace
}  // namespace varkun::testing
