#pragma once
// Contacts begun during a physics step, told to both objects' behaviours after it, in the order
// the step reported them.
#include <vector>

#include "engine/base/contact.hpp"

namespace vk {

class ObjectWorld;
class Trace;
class Warnings;

class ContactDispatch {
public:
    ContactDispatch(Trace& trace, Warnings& warnings) : trace_(trace), warnings_(warnings) {}

    // Where the physics step puts the contacts it begins.
    std::vector<ContactEvent>& events() { return events_; }
    // onCollisionEnter for solid pairs, onTriggerEnter when either collider is a trigger; only to
    // started behaviours of active objects.
    void dispatch(const ObjectWorld& world);

private:
    void deliver(const ContactEvent& event, Object& self, Object& other);

    Trace& trace_;
    Warnings& warnings_;
    std::vector<ContactEvent> events_;
};

}  // namespace vk
