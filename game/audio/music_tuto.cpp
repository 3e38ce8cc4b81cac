#include "game/audio/music_tuto.hpp"

#include "engine/sound/sound_source.hpp"

namespace varkun {

namespace {
// Compared before the step: the second piece starts on frame 1060, then every 1400 frames.
constexpr std::int32_t kFirstSwitch = 1059;
constexpr std::int32_t kRepeat = 1399;
}  // namespace

void musicTuto::fields(vk::FieldVisitor& v) {
    v("clip2", clip2);
    v("cont", cont);
    v("flag", flag);
}

void musicTuto::update() {
    const std::int32_t c = cont;
    ++cont;
    if (c == kRepeat || (c == kFirstSwitch && !flag)) {
        cont = 0;
        flag = true;
        playClip(clip2);
    }
}

}  // namespace varkun
