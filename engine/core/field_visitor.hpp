/*
 * Defines one overload per field type, so that a single listing of named fields can drive many
 * operations. Fields are passed by reference, which lets a visitor either read a value or replace
 * it.
 */
#pragma once
// One list of a behaviour's (or component's) fields serves loading, --dump and tests.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/types.hpp"

namespace vk {

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // Overriding these in a derived class hides the enum template for calls made on that derived
    // type; calls through FieldVisitor&, as in Behaviour::fields, still find it.
    virtual void operator()(const char* name, bool& value) = 0;
    virtual void operator()(const char* name, std::int32_t& value) = 0;
    virtual void operator()(const char* name, float& value) = 0;
    virtual void operator()(const char* name, std::string& value) = 0;
    virtual void operator()(const char* name, Vec2& value) = 0;
    virtual void operator()(const char* name, Vec3& value) = 0;
    virtual void operator()(const char* name, Color& value) = 0;
    virtual void operator()(const char* name, ObjectRef& value) = 0;
    virtual void operator()(const char* name, TemplateRef& value) = 0;
    virtual void operator()(const char* name, ClipRef& value) = 0;
    virtual void operator()(const char* name, SpriteRef& value) = 0;
    virtual void operator()(const char* name, TextRef& value) = 0;

    // Enumerations travel as their 32-bit integer value.
    template <class E>
    requires std::is_enum_v<E>
    void operator()(const char* name, E& value) {
        static_assert(sizeof(E) == sizeof(std::int32_t), "enum fields are 32-bit");
        auto raw = static_cast<std::int32_t>(value);
        (*this)(name, raw);
        // Copied back because the visitor may have changed raw; the number is not checked against
        // the enumerators.
        value = static_cast<E>(raw);
    }
};

}  // namespace vk
