#pragma once
// Behaviour types by name: how to make one, and its callable methods.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <source_location>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/base/text_table.hpp"

namespace vk {

using MethodFn = void (*)(Behaviour&, std::int32_t arg);

// A callable method: the call, and whether it takes an integer argument and which ones it accepts.
// Buttons naming the method are checked against this when assets load.
struct Method {
    MethodFn fn = nullptr;
    bool takesArg = false;
    std::int32_t argMin = 0, argMax = 0;
    bool accepts(std::int32_t arg) const { return takesArg && arg >= argMin && arg <= argMax; }
};

struct BehaviourType {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> make;
    std::map<std::string, Method, std::less<>> methods;
    // Scenes it loads by a name of its own code: the assets must hold each wherever it is used.
    std::vector<std::string> scenes;
    MethodFn method(std::string_view n) const {
        const Method* m = findMethod(n);
        return m ? m->fn : nullptr;
    }
    const Method* findMethod(std::string_view n) const {
        auto it = methods.find(n);
        return it == methods.end() ? nullptr : &it->second;
    }
};

namespace detail {
template <class T, class R, class... A>
T classOf(R (T::*)(A...));

template <auto M>
void callMember(Behaviour& b, std::int32_t arg) {
    using T = decltype(detail::classOf(M));
    auto& self = static_cast<T&>(b);
    if constexpr (std::is_invocable_v<decltype(M), T&, std::int32_t>)
        (self.*M)(arg);
    else {
        (void)arg;
        (self.*M)();
    }
}

template <auto M>
constexpr bool takesInt() {
    using T = decltype(detail::classOf(M));
    return std::is_invocable_v<decltype(M), T&, std::int32_t>;
}
}  // namespace detail

// A member function taking nothing: {"DieAlarm", vk::method<&VarkunController::DieAlarm>()}.
template <auto M>
Method method() {
    static_assert(!detail::takesInt<M>(),
                  "a method taking an argument declares the values it accepts: method<&M>(min, max)");
    return Method{&detail::callMember<M>, false, 0, 0};
}

// A member function taking one int32_t, with the values it accepts (both ends included):
// {"SelectSkin", vk::method<&GlobalInfoController::SelectSkin>(0, 4)}.
template <auto M>
Method method(std::int32_t argMin, std::int32_t argMax) {
    static_assert(detail::takesInt<M>(), "a method taking nothing is registered as method<&M>()");
    return Method{&detail::callMember<M>, true, argMin, argMax};
}

class BehaviourRegistry {
public:
    // Registers `name`. A name registered twice keeps its first entry and is recorded as a
    // problem naming both places; the assets loader reports problems() as errors.
    template <class T>
    void add(const std::string& name, std::map<std::string, Method, std::less<>> methods = {},
             std::source_location where = std::source_location::current()) {
        if (auto it = types_.find(name); it != types_.end()) {
            problems_.push_back({where.file_name(), static_cast<int>(where.line()),
                                 "behaviour \"" + name + "\" is registered twice (first at " +
                                     it->second.file + ":" + std::to_string(it->second.line) + ")"});
            return;
        }
        auto type = std::make_unique<BehaviourType>();
        type->name = name;
        type->make = [] { return std::make_unique<T>(); };
        type->methods = std::move(methods);
        types_[name] = Entry{std::move(type), where.file_name(), static_cast<int>(where.line())};
    }
    // `name` (registered before) loads these scenes by names written in its code, as a title menu
    // loads its screens; the loader checks them like a field naming a scene.
    void loadsScenes(const std::string& name, std::vector<std::string> scenes,
                     std::source_location where = std::source_location::current()) {
        auto it = types_.find(name);
        if (it == types_.end()) {
            problems_.push_back({where.file_name(), static_cast<int>(where.line()),
                                 "scenes declared for \"" + name + "\", which is not registered"});
            return;
        }
        for (auto& s : scenes) it->second.type->scenes.push_back(std::move(s));
    }
    const BehaviourType* find(std::string_view name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : it->second.type.get();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [n, t] : types_) out.push_back(n);
        return out;
    }

    // A text table the assets hold at `path` (relative to the assets folder), read by `parse` when
    // assets load. The file must exist whenever a scene or template uses the behaviour `usedBy`.
    void addTextTable(const std::string& path, const std::string& usedBy, TextTableParser parse,
                      std::source_location where = std::source_location::current()) {
        for (const auto& t : tables_)
            if (t.path == path) {
                problems_.push_back({where.file_name(), static_cast<int>(where.line()),
                                     "text table \"" + path + "\" is registered twice"});
                return;
            }
        tables_.push_back({path, usedBy, std::move(parse)});
    }
    const std::vector<TextTableType>& textTables() const { return tables_; }

    // A fault of the registration itself, with the source file and line that made it.
    struct Problem {
        std::string file;
        int line = 0;
        std::string message;
    };
    const std::vector<Problem>& problems() const { return problems_; }

private:
    struct Entry {
        std::unique_ptr<BehaviourType> type;
        std::string file;
        int line = 0;
    };
    std::map<std::string, Entry, std::less<>> types_;
    std::vector<TextTableType> tables_;
    std::vector<Problem> problems_;
};

}  // namespace vk
