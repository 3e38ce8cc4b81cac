#pragma once
// The code screen's checker: every frame it shows the medals earned, the secrets counter, and the
// message of the code the six buttons spell, counting a secret the first time it is found.
#include "engine/core/behaviour.hpp"

namespace varkun {

namespace secrets {
struct SecretCode;
}

class activeSecret : public vk::Behaviour {
public:
    static constexpr std::string_view kName = "activeSecret";

    vk::ObjectRef medalla1, medalla2, medalla3, medalla4;
    vk::TextRef secretosText;

    void fields(vk::FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    void showMedal(vk::ObjectRef medal) const;
    void showMessage(std::string_view message) const;
    void foundSecret(const secrets::SecretCode& code) const;
    void testerUnlock() const;
};

}  // namespace varkun
