#pragma once
// What loading assets needs to know about the behaviour types the game registered: which names
// exist, what their methods accept, the scenes their code loads, the fields they read, and the
// text tables they need. The loader asks only this; the game's registry answers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text_table.hpp"

namespace vk {

class FieldVisitor;
// One registered type; the loader only holds it and asks the catalog about it.
struct BehaviourType;

// Whether a callable method takes an integer argument, and which ones it accepts.
struct MethodArgs {
    bool takesArg = false;
    std::int32_t argMin = 0, argMax = 0;
    bool accepts(std::int32_t arg) const { return takesArg && arg >= argMin && arg <= argMax; }
};

class BehaviourCatalog {
public:
    virtual ~BehaviourCatalog() = default;

    // The type registered under `name`, or nullptr.
    virtual const BehaviourType* find(std::string_view name) const = 0;
    // Every registered name, in name order.
    virtual std::vector<std::string> names() const = 0;

    virtual const std::string& nameOf(const BehaviourType& type) const = 0;
    // The names of its callable methods, in name order.
    virtual std::vector<std::string> methodNames(const BehaviourType& type) const = 0;
    // What the method `method` accepts; nothing when the type has no method of that name.
    virtual std::optional<MethodArgs> methodArgs(const BehaviourType& type,
                                                 std::string_view method) const = 0;
    // Scenes its code loads by name: the assets must hold each wherever the type is used.
    virtual const std::vector<std::string>& scenesOf(const BehaviourType& type) const = 0;
    // Shows `visitor` the fields of a new behaviour of the type, made for this alone.
    virtual void visitFields(const BehaviourType& type, FieldVisitor& visitor) const = 0;

    // Text tables the assets must hold, each with its parser.
    virtual const std::vector<TextTableType>& textTables() const = 0;

    // A fault of the registration itself, with the source file and line that made it.
    struct Problem {
        std::string file;
        int line = 0;
        std::string message;
    };
    virtual const std::vector<Problem>& problems() const = 0;
};

}  // namespace vk
