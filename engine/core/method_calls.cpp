/*
 * Looks a method up by name in the behaviour's registered type and runs it under the warnings
 * guard. The other entry points write their trace line first and then end in call(), so a throw in
 * one behaviour's handler does not keep the object's next behaviour from its turn.
 */
#include "engine/core/method_calls.hpp"

#include <string>

#include "engine/base/trace.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/warnings.hpp"

namespace vk {

bool MethodCalls::call(Behaviour& behaviour, std::string_view method, std::int32_t arg) {
    MethodFn fn = behaviour.type().method(method);
    if (!fn) return false;
    warnings_.guarded(behaviour, method, [&] { fn(behaviour, arg); });
    // True means the method was found and started, even if it threw: the guard catches the throw
    // and reports it.
    return true;
}

void MethodCalls::callTraced(const Object& object, Behaviour& behaviour, std::string_view method) {
    if (trace_.enabled()) trace_.call(object.name, method);
    call(behaviour, method);
}

void MethodCalls::callAll(Object& object, std::string_view method, std::int32_t arg) {
    if (trace_.enabled()) trace_.call(object.name, method);
    callEach(object, method, arg);
}

void MethodCalls::sendMessage(const Object* from, Object& to, std::string_view method, std::int32_t arg) {
    // `from` may be null; the sender is then traced with an empty name.
    if (trace_.enabled()) trace_.message(from ? from->name : std::string(), to.name, method);
    callEach(to, method, arg);
}

void MethodCalls::callEach(Object& object, std::string_view method, std::int32_t arg) {
    // Index loop: a handler may add behaviours to the object.
    for (std::size_t i = 0; i < object.behaviours.size(); ++i) call(*object.behaviours[i], method, arg);
}

}  // namespace vk
