#pragma once
// A behaviour's methods callable by name (from buttons, animation events, invoke and messages),
// declared beside its class:
//
//   static vk::MethodTable methods();  // in the class
//   vk::MethodTable Fan::methods() { return {{"Spin", vk::method<&Fan::Spin>()}}; }
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>

namespace vk {

class Behaviour;

using MethodFn = void (*)(Behaviour&, std::int32_t arg);

// A callable method: the call, and whether it takes an integer argument and which ones it accepts.
// Buttons naming the method are checked against this when assets load.
struct Method {
    MethodFn fn = nullptr;
    bool takesArg = false;
    std::int32_t argMin = 0, argMax = 0;
    bool accepts(std::int32_t arg) const { return takesArg && arg >= argMin && arg <= argMax; }
};

// A behaviour's callable methods by name.
using MethodTable = std::map<std::string, Method, std::less<>>;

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

}  // namespace vk
