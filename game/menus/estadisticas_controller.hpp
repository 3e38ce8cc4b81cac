#pragma once
// The statistics screen: four saved totals written once into its lines when the scene opens.
#include "engine/core/behaviour.hpp"

namespace varkun {

class estadisticasController : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "estadisticasController";

    vk::TextRef t1, t2, t3, t4;

    void fields(vk::FieldVisitor& v) override;
    void start() override;
};

}  // namespace varkun
