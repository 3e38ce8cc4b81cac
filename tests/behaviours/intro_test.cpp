// The intro story on its real scene: stage timing, skips, the dialogue and the hand-over to the run.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/object_drawing.hpp"
#include "game/menus/intro_script.hpp"
#include "tests/behaviours/run_world.hpp"

namespace varkun::testing {
namespace {

constexpr int kStageFrames = 301;  // a stage moves on when its count passes 300

// The frame a stage begins on without presses: the first stage counts from 0 on frame 1, every
// later one from 0 on the frame it began.
int stageStart(int stage) {
    return stage == 1 ? 1 : (stage - 1) * kStageFrames;
}

vk::InputSnapshot skip() {
    vk::InputSnapshot in;
    in.presses.push_back("skip");
    return in;
}

introScript& script(RunWorld& w) {
    return *w.game->find("intro")->behaviour<introScript>();
}

struct Line {
    std::string text;
    float y;
};

Line lineOf(RunWorld& w, const char* field) {
    const vk::Object* o = w.game->find(field);
    return {o->text->text(), o->position().y};
}

int picturesLeft(RunWorld& w) {
    int n = 0;
    for (const char* name : {"op1", "op2", "op3", "op4", "op5"})
        if (const vk::Object* o = w.game->find(name); o && !o->destroyed()) ++n;
    return n;
}

TEST(introScript, ASkipInTheFirstSixFramesOfAStageIsIgnored) {
    RunWorld w("intro");
    // Frames 1 to 6: the stage's count is 0 to 5 when each press arrives.
    for (int i = 0; i < 6; ++i) w.frame(skip());
    EXPECT_EQ(script(w).cont, 1);
    w.frame(skip());
    EXPECT_EQ(script(w).cont, 2);
    // Two quick presses move one stage, not two.
    w.frame(skip());
    w.frame(skip());
    EXPECT_EQ(script(w).cont, 2);
    EXPECT_EQ(picturesLeft(w), 4) << "the new stage's removal still happens";
}

TEST(introScript, WithoutPressesTheStoryStopsAtStageTenAndAPressOpensTheRun) {
    RunWorld w("intro");
    std::map<int, int> firstFrameOf;
    for (int f = 1; f <= 12 * kStageFrames; ++f) {
        w.frame();
        firstFrameOf.try_emplace(script(w).cont, f);
    }
    for (int stage = 1; stage <= 10; ++stage)
        EXPECT_EQ(firstFrameOf[stage], stageStart(stage)) << "stage " << stage;
    EXPECT_EQ(script(w).cont, 10);
    EXPECT_EQ(w.game->sceneName(), "intro");
    EXPECT_EQ(picturesLeft(w), 1) << "only the last picture stays";

    w.frame(skip());
    w.frame();
    EXPECT_EQ(w.game->sceneName(), "juego");
}

TEST(introScript, EachCuePlaysOnceInItsStage) {
    RunWorld w("intro");
    w.frames(10 * kStageFrames);
    const auto sounds = eventsOf(w.takeTrace(), "sound", "intro");
    ASSERT_EQ(sounds.size(), 3u);
    const std::vector<std::pair<const char*, int>> cues = {{"IceAngry", 5}, {"Ice", 7}, {"getOver", 9}};
    for (std::size_t i = 0; i < cues.size(); ++i) {
        EXPECT_EQ(sounds[i]["clip"], cues[i].first);
        EXPECT_EQ(sounds[i]["mode"], "play");
        EXPECT_EQ(sounds[i]["f"], stageStart(cues[i].second)) << cues[i].first;
    }
}

struct StageCase {
    int stage;
    Line text, text2, text3;
    int pictures;
};

// What each stage leaves on screen: the three fields' texts and heights, and the pictures left.
const std::vector<StageCase>& stages() {
    static const std::vector<StageCase> all = {
        {1, {"Un dia, en la casita de Varkun...", -7.5f}, {"", -9.5f}, {"", -9.5f}, 5},
        {2, {"", -7.5f}, {"", -9.5f}, {"", -9.5f}, 4},
        {3, {"", -7.5f}, {"", -9.5f}, {"Real envido!", -7.5f}, 4},
        {4, {"", -7.5f}, {"Flor por atrevido!", -9.5f}, {"Real envido!", -7.5f}, 4},
        {5,
         {"", -7.5f},
         {"", -9.5f},
         {"Cuchame maquina, te dije mil veces \nque no jugamos con flor", -7.5f},
         3},
        {6,
         {"", -7.5f},
         {"En mi casa se ceba amargo y se juega \nal truco con flor capo... Un amargo?", -7.5f},
         {"", -7.5f},
         3},
        {7, {"", -7.5f}, {"", -7.5f}, {"Entonces en mi casa se toma \nel mate congelado!!", -7.5f}, 2},
        {8, {"", -7.5f}, {"...", -11.5f}, {"Entonces en mi casa se toma \nel mate congelado!!", -7.5f}, 2},
        {9, {"", -7.5f}, {"VENI PARA ACA CULIADO!!!", -7.5f}, {"", -7.5f}, 1},
        {10, {"", -7.5f}, {"VENI PARA ACA CULIADO!!!", -7.5f}, {"PARA BOLUDO TRANQUILIZATE!", -9.5f}, 1},
    };
    return all;
}

// Every glyph the dialogue draws lies inside the 40 x 22.5 view: the lowest line slot sits near
// the bottom edge, and the scene lays the lines out so that it still reads.
void expectDialogueOnScreen(RunWorld& w) {
    std::vector<const vk::Object*> dialogue;
    for (const char* field : {"text", "text2", "text3"}) dialogue.push_back(w.game->find(field));
    vk::DrawList list;
    vk::buildDrawList(std::span<const vk::Object* const>(dialogue), w.assets.atlas(), list);
    for (const vk::DrawQuad& q : list.quads) {
        EXPECT_GE(q.x, -20.0f);
        EXPECT_LE(q.x + q.w, 20.0f);
        EXPECT_GE(q.y, -11.25f);
        EXPECT_LE(q.y + q.h, 11.25f);
    }
}

void expectLine(RunWorld& w, const char* field, const Line& want) {
    const Line got = lineOf(w, field);
    EXPECT_EQ(got.text, want.text) << field;
    EXPECT_FLOAT_EQ(got.y, want.y) << field;
    EXPECT_FLOAT_EQ(w.game->find(field)->position().x, -2.0f) << field;
}

TEST(introScript, EachStageShowsItsLinesWhereTheyBelong) {
    // Once along the timed path and once skipping as fast as the story allows.
    for (bool skipping : {false, true}) {
        SCOPED_TRACE(skipping ? "skipping" : "waiting");
        RunWorld w("intro");
        int frame = 0;
        for (const StageCase& s : stages()) {
            SCOPED_TRACE("stage " + std::to_string(s.stage));
            if (skipping) {
                do {
                    w.frame(skip());
                } while (script(w).cont < s.stage);
            } else {
                for (; frame < stageStart(s.stage) - 1; ++frame) w.frame();
                if (s.stage > 1) {
                    EXPECT_EQ(script(w).cont, s.stage - 1);
                }
                w.frame();
                ++frame;
            }
            ASSERT_EQ(script(w).cont, s.stage);
            expectLine(w, "text", s.text);
            expectLine(w, "text2", s.text2);
            expectLine(w, "text3", s.text3);
            expectDialogueOnScreen(w);
            EXPECT_EQ(picturesLeft(w), s.pictures);
        }
        if (skipping) {
            // Fast presses still gave every cue.
            EXPECT_EQ(eventsOf(w.takeTrace(), "sound", "intro").size(), 3u);
        }
    }
}

}  // namespace
}  // namespace varkun::testing
