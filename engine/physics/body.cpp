#include "engine/physics/body.hpp"

#include "engine/base/field_visitor.hpp"

namespace vk {

bool parseBodyType(const std::string& word, BodyType& type) {
    if (word == "static") {
        type = BodyType::Static;
    } else if (word == "kinematic") {
        type = BodyType::Kinematic;
    } else if (word == "dynamic") {
        type = BodyType::Dynamic;
    } else {
        return false;
    }
    return true;
}

const char* bodyTypeName(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return "static";
        case BodyType::Kinematic:
            return "kinematic";
        case BodyType::Dynamic:
            return "dynamic";
    }
    return "dynamic";
}

void Body::fields(FieldVisitor& v) {
    std::string word = bodyTypeName(type);
    v("type", word);
    parseBodyType(word, type);  // an unknown word keeps the type; the loader reports it
    // Bounds of what a value can mean: a body of up to a thousand times the runner's mass, gravity
    // at most a hundred times the world's either way.
    v("mass", mass, between(0.0, 1000.0));
    v("gravityScale", gravityScale, between(-100.0, 100.0));
    v("linearDrag", linearDrag, between(0.0, 1000.0));
    v("fixedRotation", fixedRotation);
}

}  // namespace vk
