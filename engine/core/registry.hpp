#pragma once
// Behaviour types by name: how to make one, and its callable methods.
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/text_table.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/method.hpp"
#include "engine/data/behaviour_catalog.hpp"

namespace vk {

struct BehaviourType {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> make;
    MethodTable methods;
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

class BehaviourRegistry final : public BehaviourCatalog {
public:
    // Registers T under the name it declares, with its callable methods and the scenes its code
    // loads when it declares them:
    //
    //   static constexpr std::string_view kName = "fanController";
    //   static vk::MethodTable methods();                               // optional
    //   static constexpr std::string_view kScenes[] = {"juego"};        // optional
    template <class T>
    void add(std::source_location where = std::source_location::current()) {
        static_assert(
            requires { std::string_view{T::kName}; },
            "a behaviour names itself: static constexpr std::string_view kName = \"...\";");
        MethodTable methods;
        if constexpr (requires { T::methods(); }) methods = T::methods();
        BehaviourType* type = insert<T>(std::string(T::kName), std::move(methods), where);
        if constexpr (requires { std::size(T::kScenes); })
            if (type) type->scenes.assign(std::begin(T::kScenes), std::end(T::kScenes));
    }
    // Registers T under `name`, for a type that does not name itself (a test's own behaviour).
    template <class T>
    void add(const std::string& name, MethodTable methods = {},
             std::source_location where = std::source_location::current()) {
        insert<T>(name, std::move(methods), where);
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
    const BehaviourType* find(std::string_view name) const override {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : it->second.type.get();
    }
    std::vector<std::string> names() const override {
        std::vector<std::string> out;
        for (const auto& [n, t] : types_) out.push_back(n);
        return out;
    }

    // What the assets loader asks of a type.
    const std::string& nameOf(const BehaviourType& type) const override { return type.name; }
    std::vector<std::string> methodNames(const BehaviourType& type) const override {
        std::vector<std::string> out;
        for (const auto& [n, m] : type.methods) out.push_back(n);
        return out;
    }
    std::optional<MethodArgs> methodArgs(const BehaviourType& type, std::string_view method) const override {
        const Method* m = type.findMethod(method);
        if (!m) return std::nullopt;
        return MethodArgs{m->takesArg, m->argMin, m->argMax};
    }
    const std::vector<std::string>& scenesOf(const BehaviourType& type) const override { return type.scenes; }
    void visitFields(const BehaviourType& type, FieldVisitor& visitor) const override {
        type.make()->fields(visitor);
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
    const std::vector<TextTableType>& textTables() const override { return tables_; }

    // Faults of the registration itself (Problem: the source file and line that made it).
    const std::vector<Problem>& problems() const override { return problems_; }

private:
    // A name registered twice keeps its first entry and is recorded as a problem naming both
    // places (the assets loader reports problems() as errors); null then.
    template <class T>
    BehaviourType* insert(const std::string& name, MethodTable methods, const std::source_location& where) {
        if (auto it = types_.find(name); it != types_.end()) {
            problems_.push_back({where.file_name(), static_cast<int>(where.line()),
                                 "behaviour \"" + name + "\" is registered twice (first at " +
                                     it->second.file + ":" + std::to_string(it->second.line) + ")"});
            return nullptr;
        }
        auto type = std::make_unique<BehaviourType>();
        BehaviourType* made = type.get();
        type->name = name;
        type->make = [] { return std::make_unique<T>(); };
        type->methods = std::move(methods);
        types_[name] = Entry{std::move(type), where.file_name(), static_cast<int>(where.line())};
        return made;
    }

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
