#pragma once
// A behaviour's fields, private ones too, read and set through its field list as --dump and the
// loader do.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/data/field_json.hpp"

namespace testing_support {

inline nlohmann::json fieldsOf(vk::Behaviour& b) {
    vk::JsonFieldWriter w([](vk::ObjectId) { return std::string(); });
    b.fields(w);
    return w.out;
}

// Sets the named fields from JSON values; object references are not resolved.
inline void setFields(vk::Behaviour& b, const nlohmann::json& values) {
    vk::ReferenceResolver none;
    std::vector<vk::AssetError> errors;
    vk::JsonFieldReader r(values, "test", "", none, errors);
    b.fields(r);
    for (const auto& e : errors) ADD_FAILURE() << e.describe();
}

}  // namespace testing_support
