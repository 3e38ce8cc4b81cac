#pragma once
// A test fails on any warning the game prints, unless it announced it with expect().
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class WarningWatch {
public:
    WarningWatch() = default;
    WarningWatch(const WarningWatch&) = delete;
    WarningWatch& operator=(const WarningWatch&) = delete;
    ~WarningWatch() { check(); }

    // For GameServices::onWarning; the watch must outlive the game.
    std::function<void(const std::string&)> sink() {
        return [this](const std::string& line) { lines_.push_back(line); };
    }
    // This test provokes a warning containing `fragment`; it must come, and is then no failure.
    void expect(const std::string& fragment) { expected_.push_back({fragment, false}); }
    const std::vector<std::string>& lines() const { return lines_; }

    // Fails the test for every unannounced warning and every announced one that never came.
    void check() {
        for (; checked_ < lines_.size(); ++checked_) {
            bool announced = false;
            for (auto& e : expected_)
                if (lines_[checked_].find(e.fragment) != std::string::npos) announced = e.seen = true;
            if (!announced) ADD_FAILURE() << "the game warned: " << lines_[checked_];
        }
        for (auto& e : expected_)
            if (!e.seen && !e.reported) {
                e.reported = true;
                ADD_FAILURE() << "expected a warning with \"" << e.fragment << "\", none came";
            }
    }

private:
    struct Expected {
        std::string fragment;
        bool seen = false;
        bool reported = false;
    };
    std::vector<std::string> lines_;
    std::vector<Expected> expected_;
    std::size_t checked_ = 0;
};

}  // namespace testing_support
