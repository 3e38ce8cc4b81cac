/*
 * Plays the dialogue from two counters: cont is the stage and timecont the frames spent in it.
 * Either update() moves cont on when the time runs out or NextImage() does on a press, and
 * update() then applies stage(cont) again on every frame. Steps inside a stage must therefore bear
 * repeating, which is why sounds go through cue() and its played flags.
 */
#include "game/menus/intro_script.hpp"

#include "engine/core/object.hpp"
#include "engine/sound/sound_source.hpp"
#include "engine/ui/text.hpp"

namespace varkun {

namespace {

constexpr std::int32_t kStageFrames = 300;
constexpr std::int32_t kLastTimedStage = 9;  // stage 10 waits for the player
constexpr std::int32_t kMinFramesBeforeSkip = 6;

}  // namespace

void introScript::fields(vk::FieldVisitor& v) {
    v("sound1", sound1);
    v("sound2", sound2);
    v("sound3", sound3);
    v("getOver", getOver);
    v("Ice", Ice);
    v("IceAngry", IceAngry);
    v("cont", cont);
    v("op1", op1);
    v("op2", op2);
    v("op3", op3);
    v("op4", op4);
    v("op5", op5);
    v("text", text);
    v("text2", text2);
    v("text3", text3);
    v("timecont", timecont);
    v("first", first);
    v("second", second);
    v("third", third);
}

void introScript::start() {
    // These lookups by name replace whatever fields() put in the eight references.
    text = vk::TextRef{find("text").id};
    text2 = vk::TextRef{find("text2").id};
    text3 = vk::TextRef{find("text3").id};
    op1 = find("op1");
    op2 = find("op2");
    op3 = find("op3");
    op4 = find("op4");
    op5 = find("op5");
    // Stage 0 has no content, so the default cont of 0 becomes 1 before the first update.
    ++cont;
}

void introScript::update() {
    ++timecont;
    // The frame that brings timecont to 301 already shows the next stage, whose own count starts
    // at 0. Stage 10 fails the second test, so only NextImage() can take cont to 11.
    if (timecont > kStageFrames && cont <= kLastTimedStage) {
        ++cont;
        timecont = 0;
    }
    if (cont >= 1 && cont <= 10) stage(cont);
    if (cont == 11) loadScene("juego");
}

void introScript::NextImage() {
    // A stage always lasts a few frames, so no removal or cue is ever skipped.
    if (timecont < kMinFramesBeforeSkip) return;
    // Gives the next stage its full time, and makes further presses do nothing until the count is
    // back at 6.
    timecont = 0;
    ++cont;
}

// Applied on every frame of its stage; removals and cues take effect on the first.
void introScript::stage(std::int32_t n) {
    switch (n) {
        case 1:
            move(text, first);
            say(text, "Un dia, en la casita de Varkun...");
            break;
        case 2:
            // A field keeps its text until a stage writes to it again, so the line of stage 1 has
            // to be blanked here.
            say(text, "");
            destroy(op1);
            break;
        case 3:
            move(text3, first);
            say(text3, "Real envido!");
            break;
        case 4:
            move(text2, second);
            say(text2, "Flor por atrevido!");
            break;
        case 5:
            destroy(op2);
            // text3 is still at first, where stage 3 put it; it moves again only in stage 10.
            say(text3, "Cuchame maquina, te dije mil veces \nque no jugamos con flor");
            say(text2, "");
            cue(sound3, IceAngry);
            break;
        case 6:
            say(text3, "");
            move(text2, first);
            say(text2, "En mi casa se ceba amargo y se juega \nal truco con flor capo... Un amargo?");
            break;
        case 7:
            destroy(op3);
            say(text2, "");
            say(text3, "Entonces en mi casa se toma \nel mate congelado!!");
            cue(sound1, Ice);
            break;
        case 8:
            move(text2, third);
            say(text2, "...");
            break;
        case 9:
            destroy(op4);
            say(text3, "");
            move(text2, first);
            say(text2, "VENI PARA ACA CULIADO!!!");
            cue(sound2, getOver);
            break;
        case 10:
            // text2 is left alone, so its line from stage 9 stays at first while this one appears
            // two units lower, at y -9.5 against -7.5.
            move(text3, second);
            say(text3, "PARA BOLUDO TRANQUILIZATE!");
            break;
        default:
            break;
    }
}

void introScript::say(vk::TextRef field, const char* line) const {
    // The qualifier is needed: the member field named text hides the inherited function of that
    // name.
    if (vk::Text* t = Behaviour::text(field)) t->setText(line);
}

void introScript::move(vk::TextRef field, vk::Vec2 to) const {
    // The text's id serves as an object reference, so the object carrying the text is what moves,
    // with its z set to 0.
    if (vk::Object* o = get(vk::ObjectRef{field.id})) o->setPosition({to.x, to.y, 0.0f});
}

// played is the caller's own flag, taken by reference; without it the clip would start again on
// every frame of its stage.
void introScript::cue(bool& played, const vk::ClipRef& clip) {
    if (played) return;
    playClip(clip);
    played = true;
}

vk::MethodTable introScript::methods() {
    return {
        {"NextImage", vk::method<&introScript::NextImage>()},
    };
}

}  // namespace varkun
