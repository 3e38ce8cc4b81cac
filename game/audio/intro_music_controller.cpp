/*
 * One counter times both pieces: b2 chooses which limit cont is compared with, and each match sets
 * cont back to zero.
 */
#include "game/audio/intro_music_controller.hpp"

#include "engine/sound/sound_source.hpp"

namespace varkun {

namespace {
constexpr std::int32_t kSecondPieceFrame = 1140;
constexpr std::int32_t kSecondPieceRepeat = 1395;
}  // namespace

void introMusicController::fields(vk::FieldVisitor& v) {
    v("clip1", clip1);
    v("clip2", clip2);
    v("b1", b1);
    v("b2", b2);
    v("cont", cont);
}

void introMusicController::start() {
    playClip(clip1);
}

void introMusicController::update() {
    // Counted before the comparisons: from 0, the 1140th update sees 1140 and switches.
    ++cont;
    if (!b1) {
        playClip(clip1);
        b1 = true;
    }
    if (!b2) {
        if (cont == kSecondPieceFrame) {
            playClip(clip2);
            b2 = true;
            cont = 0;
        }
    } else if (cont == kSecondPieceRepeat) {
        // The switch left clip2 on the source, so play() restarts it.
        if (vk::SoundSource* source = sound()) source->play();
        cont = 0;
    }
}

}  // namespace varkun
