#include "game/menus/progress_keys.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/store/store.hpp"

namespace varkun::progress {

namespace {

constexpr std::array<std::string_view, kCodeButtons> kIden = {"iden1", "iden2", "iden3",
                                                              "iden4", "iden5", "iden6"};
constexpr std::array<std::string_view, kGalleryImages> kImage = {
    "image0", "image1", "image2", "image3",  "image4",  "image5",  "image6",
    "image7", "image8", "image9", "image10", "image11", "image12", "image13"};

constexpr std::array<KeyInfo, 34> kKeys = {{
    {kRecord, true},
    {kCoinSaved, true},
    {kMuertesTotales, true},
    {kMatesDegustados, true},
    {kCombmono, true},
    {kCombEscalera, true},
    {kSecretosEncontrados, true},
    {kCombMain, true},
    {kCombinacion, true},
    {kCombEscaleradadavuelta, true},
    {kCombrisa, true},
    {kCombotro, true},
    {kInterfaceRota, true},
    {kImage[0], true},
    {kImage[1], true},
    {kImage[2], true},
    {kImage[3], true},
    {kImage[4], true},
    {kImage[5], true},
    {kImage[6], true},
    {kImage[7], true},
    {kImage[8], true},
    {kImage[9], true},
    {kImage[10], true},
    {kImage[11], true},
    {kImage[12], true},
    {kImage[13], true},
    // The chosen skin and the symbols on the code screen survive a reset.
    {kSkinSaved, false},
    {kIden[0], false},
    {kIden[1], false},
    {kIden[2], false},
    {kIden[3], false},
    {kIden[4], false},
    {kIden[5], false},
}};

constexpr std::array<KeyInfo, 2> kFirstMinute = {{{kControlesAprendidos, false}, {kHistoriaVista, false}}};

}  // namespace

std::string_view idenKey(int n) {
    return n >= 1 && n <= kCodeButtons ? kIden[static_cast<std::size_t>(n - 1)] : std::string_view();
}

std::string_view imageKey(int n) {
    return n >= 0 && n < kGalleryImages ? kImage[static_cast<std::size_t>(n)] : std::string_view();
}

std::span<const KeyInfo> allKeys() {
    return kKeys;
}

std::span<const KeyInfo> firstMinuteKeys() {
    return kFirstMinute;
}

bool isKnownKey(std::string_view key) {
    const auto named = [key](const KeyInfo& k) { return k.name == key; };
    return std::any_of(kKeys.begin(), kKeys.end(), named) ||
           std::any_of(kFirstMinute.begin(), kFirstMinute.end(), named);
}

std::int32_t addSaturating(vk::Store& store, std::string_view key, std::int64_t amount) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // Both terms fit in 33 bits once the amount is clamped, so the sum cannot overflow.
    const std::int64_t sum = std::int64_t{store.get(key)} + std::clamp(amount, lo - hi, hi - lo);
    const auto value = static_cast<std::int32_t>(std::clamp(sum, lo, hi));
    store.set(key, value);
    return value;
}

}  // namespace varkun::progress
