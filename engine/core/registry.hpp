#pragma once
// Behaviour types by name: how to make one, and its callable methods.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace vk {

using MethodFn = void (*)(Behaviour&, std::int32_t arg);

struct BehaviourType {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> make;
    std::map<std::string, MethodFn, std::less<>> methods;
    MethodFn method(std::string_view n) const {
        auto it = methods.find(n);
        return it == methods.end() ? nullptr : it->second;
    }
};

namespace detail {
template <class T, class R, class... A>
T classOf(R (T::*)(A...));
}

// Wraps a member function taking nothing or one int32_t as a MethodFn.
template <auto M>
MethodFn method() {
    return [](Behaviour& b, std::int32_t arg) {
        using T = decltype(detail::classOf(M));
        auto& self = static_cast<T&>(b);
        if constexpr (std::is_invocable_v<decltype(M), T&, std::int32_t>)
            (self.*M)(arg);
        else {
            (void)arg;
            (self.*M)();
        }
    };
}

class BehaviourRegistry {
public:
    template <class T>
    void add(const std::string& name, std::map<std::string, MethodFn, std::less<>> methods = {}) {
        auto type = std::make_unique<BehaviourType>();
        type->name = name;
        type->make = [] { return std::make_unique<T>(); };
        type->methods = std::move(methods);
        types_[name] = std::move(type);
    }
    const BehaviourType* find(std::string_view name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : it->second.get();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [n, t] : types_) out.push_back(n);
        return out;
    }

private:
    std::map<std::string, std::unique_ptr<BehaviourType>, std::less<>> types_;
};

}  // namespace vk
