#pragma once
// The title's line of what the player has made so far: the record distance and the coins to
// spend in the gallery, read from the saved progress as the title opens.
#include "engine/core/behaviour.hpp"

namespace varkun {

class titleProgress : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "titleProgress";

    vk::TextRef recordText;  // "Récord: 1234"
    vk::TextRef coinsText;   // "57", beside the coin's picture

    void fields(vk::FieldVisitor& v) override;
    void start() override;
};

}  // namespace varkun
