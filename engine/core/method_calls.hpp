#pragma once
// Calls behaviours' methods by name (messages, buttons, animation events, delayed calls), each
// guarded: a method that throws is a fault of its behaviour, said once.
#include <cstdint>
#include <string_view>

namespace vk {

class Behaviour;
class Object;
class Trace;
class Warnings;

class MethodCalls {
public:
    MethodCalls(Trace& trace, Warnings& warnings) : trace_(trace), warnings_(warnings) {}

    // False when the behaviour has no such method.
    bool call(Behaviour& behaviour, std::string_view method, std::int32_t arg = 0);
    // The one behaviour's method, traced as "call" on its object (a delayed call come due).
    void callTraced(const Object& object, Behaviour& behaviour, std::string_view method);
    // Every behaviour of the object that has the method, traced as "call".
    void callAll(Object& object, std::string_view method, std::int32_t arg = 0);
    // Every behaviour of `to` that has the method, traced as a message.
    void sendMessage(const Object* from, Object& to, std::string_view method, std::int32_t arg = 0);

private:
    void callEach(Object& object, std::string_view method, std::int32_t arg);

    Trace& trace_;
    Warnings& warnings_;
};

}  // namespace vk
