#pragma once
// An in-memory store that fails the test on any key outside the game's table of saved keys, so a
// misspelt key shows up as a failure naming it instead of a counter that silently stays 0.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/store/store.hpp"
#include "game/menus/progress_keys.hpp"

namespace testing_support {

class KnownKeysStore final : public vk::MemoryStore {
protected:
    void keyUsed(std::string_view key) const override {
        if (!varkun::progress::isKnownKey(key))
            ADD_FAILURE() << "saved-progress key \"" << key << "\" is not in the table of keys";
    }
};

}  // namespace testing_support
