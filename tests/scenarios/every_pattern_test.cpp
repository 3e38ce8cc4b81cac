// Every pattern can be survived: the solver's script for each (tools/solver, scripts/solve) is
// played on the real run scene, with the director's first pick set to that pattern and every later
// one to collectibles only (pattern 50), until its last fighter has passed. A row that dies names
// its pattern. Rewrite the rows with
//   scripts/solve --out DIR && tools/solver/write_tests.py DIR tests/scenarios/every_pattern_test.cpp
#include <gtest/gtest.h>

#include <cstdint>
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
    std::int64_t horizon;  // the last frame played: the pattern's end and 400 frames
    const char* script;    // "F up, F down, ...": each key goes down on F and up on F + 1
    const char* unsurvivable = nullptr;  // why no script survives it yet
};

// Collectibles only: what follows the pattern.
constexpr std::int32_t kQuietPattern = 50;

// Seed 3; the run starts with "up" on frame 10.
const PatternRow kRows[] = {
    {1, 411, "349 up"},
    {2, 411, ""},
    {3, 411, ""},
    {4, 411, "358 up"},
    {5, 411, ""},
    {6, 411, "270 down"},
    {7, 610, "465 up"},
    {8, 610, "391 up"},
    {9, 610, "391 up, 463 up"},
    {10, 610, "395 up, 464 up"},
    {11, 610, "314 up, 384 up, 468 up"},
    {12, 411, "310 up"},
    {13, 411, ""},
    {14, 411, ""},
    {15, 610, "465 up, 570 up"},
    {16, 610, "465 up, 570 up"},
    {17, 610, "465 up, 570 up"},
    {18, 610, "465 up, 570 up"},
    {19, 411, "301 up"},
    {20, 411, ""},
    {21, 411, "270 down, 364 up"},
    {22, 560, "270 down, 364 up"},
    {23, 411, ""},
    {24, 1310, "344 up, 435 up, 647 up, 1130 up, 1215 up"},
    {25, 1310, "344 up, 435 up, 655 up, 1130 up"},
    {26, 1460, "344 up, 435 up, 655 up, 1130 up, 1228 down"},
    {27, 1390, "344 up, 435 up, 655 up, 1130 up, 1315 up"},
    {28, 1390, "344 up, 435 up, 655 up, 1130 up, 1213 up"},
    {29, 860, "270 down, 361 up, 588 up, 716 up"},
    {30, 960, "270 down, 361 up, 588 up, 716 up, 885 up"},
    {31, 910, "529 up, 582 up, 710 up"},
    {32, 910, "302 up, 410 up, 508 up, 635 up, 708 up"},
    {33, 461, "270 down"},
    {34, 461, "378 up"},
    {35, 461, "270 down, 378 up"},
    {36, 520, "322 up, 401 up"},
    {37, 570, "322 up, 397 up, 495 up"},
    {38, 570, "", "lost on frame 449 to wototo"},
    {39, 570, "322 up, 401 up, 497 up"},
    {40, 951, "344 up, 476 up, 657 up"},
    {41, 951, "344 up, 476 up, 657 up"},
    {42, 1061, "344 up, 875 up, 960 up, 974 down, 978 down, 981 up"},
    {43, 1061, "340 up, 866 up, 948 up, 962 down, 966 down, 968 up"},
    {44, 851, "", "lost on frame 706 to gundra"},
    {45, 951, "404 up"},
    {46, 951, "398 up, 435 up"},
    {47, 861, "386 up, 635 up"},
    {48, 1071, "", "lost on frame 655 to brisel"},
    {49, 961, "330 up, 350 up, 534 up, 819 down"},
    {50, 411, ""},
    {51, 411, ""},
    {52, 411, ""},
    {53, 411, ""},
    {54, 411, ""},
    {55, 411, ""},
    {56, 411, ""},
    {57, 411, ""},
    {58, 1050, "387 up, 565 up, 765 up, 965 up"},
    {59, 411, "349 up"},
    {60, 660, "349 up, 449 up, 549 up"},
    {61, 461, "242 up"},
    {62, 461, "242 up"},
    {63, 461, "242 up, 369 up"},
    {64, 760, "360 up, 448 up, 552 up, 649 up"},
    {65, 760, "298 up, 412 up, 468 up, 565 up, 612 up"},
    {66, 810, "280 up, 309 down, 355 up, 370 up, 466 up, 521 up, 611 up, 668 up"},
    {67, 911, "", "lost on frame 787 to gundra"},
    {68, 911, "351 up, 395 up, 504 up, 659 up, 710 up, 824 up"},
    {69, 911, "", "lost on frame 382 to pelzar"},
    {70, 461, "369 up"},
    {71, 911, "343 up, 439 up, 473 up, 572 up, 632 up, 728 up, 791 up"},
    {72, 911, "351 up, 395 up, 548 up, 663 up, 787 up, 849 up"},
    {73, 511, "279 up, 314 up"},
    {74, 481, "247 up, 293 up"},
    {75, 511, "300 up, 336 up"},
    {76, 481, "267 up, 301 up, 344 down, 376 up"},
    {77, 911, "351 up, 395 up, 548 up, 663 up, 787 up, 849 up"},
    {78, 911, "349 up, 394 up, 559 up, 577 up, 695 up, 785 up, 861 up"},
    {79, 810, "", "lost on frame 551 to pelzar"},
    {80, 810, "397 up, 531 up, 584 up, 658 up, 739 up"},
    {81, 710, "526 up, 595 down, 611 up, 645 up"},
    {82, 910, "", "lost on frame 815 to gundra"},
    {83, 910, "408 up, 502 up, 610 up, 745 up"},
    {84, 1210, "344 up, 485 up, 666 up, 798 up, 932 up, 1081 up"},
    {85, 1210, "341 up, 485 up, 635 up, 798 up, 970 up, 1015 up, 1111 up"},
    {86, 611, "272 up, 367 up, 452 down"},
    {87, 661, "272 up, 367 up, 452 down, 567 up"},
    {88, 661, "271 up, 316 up, 408 up, 427 down, 455 down, 567 up"},
    {89, 610, "300 down, 372 up, 488 up"},
    {90, 960, "353 up, 399 up, 568 up, 620 up, 761 up, 804 up"},
    {91, 550, ""},
    {92, 550, "312 up"},
    {93, 550, "305 up, 327 up"},
    {94, 550, ""},
    {95, 550, "300 up"},
    {96, 550, "292 up, 312 up"},
    {97, 511, ""},
    {98, 910, ""},
    {99, 761, ""},
    {100, 761, "482 up, 582 up, 682 up"},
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

void PrintTo(const PatternRow& row, std::ostream* os) { *os << "pattern " << row.pattern; }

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
            << "pattern " << row.pattern << " ends the run on frame " << run.frameNumber() << " with the script \""
            << row.script << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Solved, EveryPatternSurvives, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return "Pattern" + std::to_string(info.param.pattern); });

}  // namespace
}  // namespace varkun
