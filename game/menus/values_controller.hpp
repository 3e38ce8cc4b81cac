#pragma once
// The character select's skin choices, and the way back to the run from every menu scene.
#include "engine/core/behaviour.hpp"
#include "engine/core/method.hpp"

namespace varkun {

class ValuesController : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "ValuesController";
    // Scenes its code loads by name.
    static constexpr std::string_view kScenes[] = {"juego"};
    // Called by name by its controls.
    static vk::MethodTable methods();

    vk::ClipRef selectVarkun;
    vk::ClipRef selectOzzrek;
    vk::ClipRef selectTulvane;
    vk::ClipRef selectBrisel;
    vk::ClipRef selectJurrik;
    vk::ClipRef HUDsound;
    vk::ObjectRef GlobalInfo;
    vk::ObjectRef b1, b2, b3, b4;

    void fields(vk::FieldVisitor& v) override;
    void start() override;

    void SelectVarkun();
    void SelectOzzrek();
    void SelectTulvane();
    void SelectBrisel();
    void SelectJurrik();
    void GoBack();

private:
    void select(int skin, const vk::ClipRef& clip);
    void playClip(const vk::ClipRef& clip) const;
};

}  // namespace varkun
