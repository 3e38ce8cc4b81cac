#pragma once
// One list of a behaviour's (or component's) fields serves loading, --dump and tests.
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/base/types.hpp"

namespace vk {

// The values a number field may take, declared once where the field is listed and checked when
// it is loaded. Every number must be finite (and fit its type) in any case; a range narrows that.
// For a Vec2, Vec3 or Color the range holds for each component.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool aboveMin = false;  // min itself is excluded

    bool contains(double v) const { return (aboveMin ? v > min : v >= min) && v <= max; }
    // "above 0", "0 or more", "0 to 1", "at most 5"; empty when any finite value will do.
    std::string describe() const {
        const auto num = [](double v) {
            std::string s = std::to_string(v);
            s.erase(s.find_last_not_of('0') + 1);
            if (!s.empty() && s.back() == '.') s.pop_back();
            return s;
        };
        const bool lo = min > -std::numeric_limits<double>::infinity();
        const bool hi = max < std::numeric_limits<double>::infinity();
        if (lo && hi)
            return aboveMin ? "above " + num(min) + " and at most " + num(max) : num(min) + " to " + num(max);
        if (lo) return aboveMin ? "above " + num(min) : num(min) + " or more";
        if (hi) return "at most " + num(max);
        return "";
    }
};

// Any finite value.
inline constexpr FieldRange finite{};
// Above 0: sizes, radii, scales of time.
inline constexpr FieldRange positive{0.0, std::numeric_limits<double>::infinity(), true};
constexpr FieldRange atLeast(double min) {
    return {min, std::numeric_limits<double>::infinity(), false};
}
constexpr FieldRange between(double min, double max) {
    return {min, max, false};
}

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void operator()(const char* name, bool& value) = 0;
    virtual void operator()(const char* name, std::int32_t& value) = 0;
    virtual void operator()(const char* name, float& value) = 0;
    virtual void operator()(const char* name, std::string& value) = 0;
    virtual void operator()(const char* name, Vec2& value) = 0;
    virtual void operator()(const char* name, Vec3& value) = 0;
    // Unranged, a colour's components are 0 to 1.
    virtual void operator()(const char* name, Color& value) = 0;
    virtual void operator()(const char* name, ObjectRef& value) = 0;
    virtual void operator()(const char* name, TemplateRef& value) = 0;
    virtual void operator()(const char* name, ClipRef& value) = 0;
    virtual void operator()(const char* name, SpriteRef& value) = 0;
    virtual void operator()(const char* name, TextRef& value) = 0;

    // Numbers with a declared range. Only loading checks it; other visitors see the plain field.
    virtual void operator()(const char* name, std::int32_t& value, FieldRange) { (*this)(name, value); }
    virtual void operator()(const char* name, float& value, FieldRange) { (*this)(name, value); }
    virtual void operator()(const char* name, Vec2& value, FieldRange) { (*this)(name, value); }
    virtual void operator()(const char* name, Vec3& value, FieldRange) { (*this)(name, value); }
    virtual void operator()(const char* name, Color& value, FieldRange) { (*this)(name, value); }

    // A scene's name: a plain string to every visitor but the loader, which checks the scene exists.
    virtual void operator()(const char* name, SceneRef& value) { (*this)(name, value.name); }

    // Enumerations travel as their 32-bit integer value.
    template <class E>
    requires std::is_enum_v<E>
    void operator()(const char* name, E& value) {
        static_assert(sizeof(E) == sizeof(std::int32_t), "enum fields are 32-bit");
        auto raw = static_cast<std::int32_t>(value);
        (*this)(name, raw);
        value = static_cast<E>(raw);
    }
};

}  // namespace vk
