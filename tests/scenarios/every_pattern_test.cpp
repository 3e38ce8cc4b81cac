// Every pattern can be survived: the solver's script for each (tools/solver, scripts/solve) is
// played on the real run scene, with the director's first pick set to that pattern and every later
// one to collectibles only (pattern 50), until its last fighter has passed. A row that dies names
// its pattern. The rows are written by
//   scripts/solve --out DIR && tools/solver/write_tests.py DIR tests/scenarios/every_pattern_rows.inc
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

#include "game/director/problem_spawner.hpp"
#include "game/run/varkun_controller.hpp"
#include "tests/support/session_run.hpp"

namespace varkun {
namespace {

using testing_support::SessionRun;

struct PatternRow {
    int pattern;
    std::int64_t horizon;                // the last frame played: the pattern's end and 400 frames
    const char* script;                  // "F up, F down, ...": each key goes down on F and up on F + 1
    const char* unsurvivable = nullptr;  // why no script survives it yet
};

// Collectibles only: what follows the pattern.
constexpr std::int32_t kQuietPattern = 50;

// Seed 3; the run starts with "up" on frame 10.
const PatternRow kRows[] = {
#include "tests/scenarios/every_pattern_rows.inc"
};

std::string inputOf(const PatternRow& row) {
    std::string input = "10 key up down\n11 key up up\n";
    std::stringstream presses(row.script);
    std::string item;
    while (std::getline(presses, item, ',')) {
        std::stringstream one(item);
        long long frame = 0;
        std::string key;
        if (!(one >> frame >> key)) continue;
        input += std::to_string(frame) + " key " + key + " down\n";
        input += std::to_string(frame + 1) + " key " + key + " up\n";
    }
    return input;
}

void PrintTo(const PatternRow& row, std::ostream* os) {
    *os << "pattern " << row.pattern;
}

class EveryPatternSurvives : public ::testing::TestWithParam<PatternRow> {};

TEST_P(EveryPatternSurvives, WithTheSolversScript) {
    const PatternRow& row = GetParam();
    if (row.unsurvivable) GTEST_SKIP() << "no surviving script: " << row.unsurvivable;
    auto o = SessionRun::options("juego", inputOf(row), 3);
    o.assetLayers.clear();  // the game's own assets only, as the solver plays them
    o.pattern = kQuietPattern;
    SessionRun run(o);
    ASSERT_TRUE(run.started());
    run.frames(1);  // the scene's objects are there from its first frame
    const auto& varkun = run.behaviour<VarkunController>("varkun");
    auto& director = run.behaviour<problemSpawner>("problemSpawner");
    bool picked = false;
    while (run.frameNumber() < row.horizon) {
        run.frames(1);
        // The first pick, on the pattern's frame 1, long before its frame 201 reads it.
        if (!picked && director.timer >= 1) {
            director.randomProblem = row.pattern;
            picked = true;
        }
        ASSERT_FALSE(varkun.isDie || varkun.grabbed)
            << "pattern " << row.pattern << " ends the run on frame " << run.frameNumber()
            << " with the script \"" << row.script << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Solved, EveryPatternSurvives, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return "Pattern" + std::to_string(info.param.pattern); });

}  // namespace
}  // namespace varkun
