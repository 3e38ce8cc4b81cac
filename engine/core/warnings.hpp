#pragma once
// What a running game says is wrong: one line each on stderr, and to whoever watches (tests fail
// on them). A behaviour's fault, and a line that would repeat every frame, are said once.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vk {

class Behaviour;

class Warnings {
public:
    using Watcher = std::function<void(const std::string&)>;
    explicit Warnings(Watcher watcher) : watcher_(std::move(watcher)) {}

    void warn(const std::string& line);
    void warnOnce(const std::string& line);
    // Names the object and the behaviour.
    void reportFault(const Behaviour& behaviour, std::string_view what);

    // Runs `fn`; whatever it throws becomes a fault of the behaviour, "what (why)".
    template <class Fn>
    void guarded(const Behaviour& behaviour, std::string_view what, Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            reportFault(behaviour, std::string(what) + " (" + e.what() + ")");
        } catch (...) {
            reportFault(behaviour, what);
        }
    }

private:
    Watcher watcher_;
    std::vector<std::pair<const Behaviour*, std::string>> faults_;
    std::unordered_set<std::string> warnedOnce_;
};

}  // namespace vk
