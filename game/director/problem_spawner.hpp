#pragma once
// The director: once the run starts it rolls collectibles and platforms every frame, plays a death
// sting, and plays the hazard patterns of the pattern table one after another, picked at random.
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "game/director/pattern_table.hpp"

namespace varkun {

class problemSpawner : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "problemSpawner";

    bool startGame = false;
    std::int32_t matesCoach = 0;
    std::int32_t randomDeath = 0;
    bool deathSound = false;
    // Drawn on the run's first frame, before it is ever used.
    std::int32_t randomProblem = 0;
    std::int32_t randomPosition = 0;
    std::int32_t randomPosition2 = 0;
    std::int32_t timer = 0;
    vk::ClipRef fan1, fan2, fan3, fan4, fan5;
    vk::TemplateRef platformPrefab;
    vk::TemplateRef cadrumPrefab;
    vk::TemplateRef quessaPrefab, draviaPrefab, wototoPrefab, pelzarPrefab, gundraPrefab, briselPrefab,
        holtarPrefab;
    vk::TemplateRef matePrefab;
    vk::TemplateRef platformLargePrefab;
    vk::ObjectRef varkun;
    std::int32_t randomMates = 0;
    // The rotation of every placement as four components (x, y, z, w); all zero, so nothing placed
    // is turned.
    vk::Vec3 rotation{};
    float rotationW = 0.0f;

    vk::Vec3 cadrumPosition{22.0f, -9.25f, 0.0f};
    vk::Vec3 quessaPosition{5.0f, 7.5f, 0.0f};
    vk::Vec3 draviaPosition{18.0f, 7.5f, 0.0f};
    vk::Vec3 pelzarPosition{10.0f, 7.5f, 0.0f};
    vk::Vec3 gundraPosition{18.0f, 3.5f, 0.0f};
    vk::Vec3 briselPosition{-12.0f, -11.0f, 0.0f};
    vk::Vec3 platformLargePosition{40.0f, -2.0f, 0.0f};
    vk::Vec3 platformLargePosition1{40.0f, -4.5f, 0.0f};
    vk::Vec3 platformLargePosition2{40.0f, 0.5f, 0.0f};
    vk::Vec3 platformLargePosition3{40.0f, 5.5f, 0.0f};
    // The six heights, 3 apart from -9 to 6: wototo enters on the right, Holtar behind the player.
    vk::Vec3 wototoPositionLow{18.0f, -9.0f, 0.0f};
    vk::Vec3 wototoPositionMidLow{18.0f, -6.0f, 0.0f};
    vk::Vec3 wototoPositionMid{18.0f, -3.0f, 0.0f};
    vk::Vec3 wototoPositionMidHigh{18.0f, 0.0f, 0.0f};
    vk::Vec3 wototoPositionHigh{18.0f, 3.0f, 0.0f};
    vk::Vec3 wototoPositionHighS{18.0f, 6.0f, 0.0f};
    vk::Vec3 holtarPositionLow{-18.0f, -9.0f, 0.0f};
    vk::Vec3 holtarPositionMidLow{-18.0f, -6.0f, 0.0f};
    vk::Vec3 holtarPositionMid{-18.0f, -3.0f, 0.0f};
    vk::Vec3 holtarPositionMidHigh{-18.0f, 0.0f, 0.0f};
    vk::Vec3 holtarPositionHigh{-18.0f, 3.0f, 0.0f};
    vk::Vec3 holtarPositionHighS{-18.0f, 6.0f, 0.0f};

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    const PatternTable* patterns_ = nullptr;

    void rollCollectible();
    void largeRoll();
    void platformGroup(float y, float mateY);
    void playDeathSting();
    void pickPattern();
    void patternStep();
    void place(const Placement& p);
    void place(const vk::TemplateRef& templ, vk::Vec3 position);
    void RandomPositionWototo(std::int32_t height);
    void RandomPositionHoltar(std::int32_t height);
    float placementAngle() const;
};

}  // namespace varkun
