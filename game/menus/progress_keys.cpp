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

// Two copies of the game on one file: the totals add each copy's own increments, the record keeps
// the larger, and choices and flags take the latest.
constexpr std::array<KeyInfo, 34> kKeys = {{
    {kRecord, true, vk::Merge::Max},
    {kCoinSaved, true, vk::Merge::Add},
    {kMuertesTotales, true, vk::Merge::Add},
    {kMatesDegustados, true, vk::Merge::Add},
    {kCombmono, true, vk::Merge::Latest},
    {kCombEscalera, true, vk::Merge::Latest},
    {kSecretosEncontrados, true, vk::Merge::Max},  // a count of one-time finds: never twice
    {kCombMain, true, vk::Merge::Latest},
    {kCombinacion, true, vk::Merge::Latest},
    {kCombEscaleradadavuelta, true, vk::Merge::Latest},
    {kCombrisa, true, vk::Merge::Latest},
    {kCombotro, true, vk::Merge::Latest},
    {kInterfaceRota, true, vk::Merge::Latest},
    {kImage[0], true, vk::Merge::Latest},
    {kImage[1], true, vk::Merge::Latest},
    {kImage[2], true, vk::Merge::Latest},
    {kImage[3], true, vk::Merge::Latest},
    {kImage[4], true, vk::Merge::Latest},
    {kImage[5], true, vk::Merge::Latest},
    {kImage[6], true, vk::Merge::Latest},
    {kImage[7], true, vk::Merge::Latest},
    {kImage[8], true, vk::Merge::Latest},
    {kImage[9], true, vk::Merge::Latest},
    {kImage[10], true, vk::Merge::Latest},
    {kImage[11], true, vk::Merge::Latest},
    {kImage[12], true, vk::Merge::Latest},
    {kImage[13], true, vk::Merge::Latest},
    // The chosen skin and the symbols on the code screen survive a reset.
    {kSkinSaved, false, vk::Merge::Latest},
    {kIden[0], false, vk::Merge::Latest},
    {kIden[1], false, vk::Merge::Latest},
    {kIden[2], false, vk::Merge::Latest},
    {kIden[3], false, vk::Merge::Latest},
    {kIden[4], false, vk::Merge::Latest},
    {kIden[5], false, vk::Merge::Latest},
}};

// Flags that only ever go from 0 to 1: once either copy has shown it, it stays shown.
constexpr std::array<KeyInfo, 2> kFirstMinute = {
    {{kControlesAprendidos, false, vk::Merge::Max}, {kHistoriaVista, false, vk::Merge::Max}}};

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

vk::Merge mergeOf(std::string_view key) {
    for (const KeyInfo& k : kKeys)
        if (k.name == key) return k.merge;
    for (const KeyInfo& k : kFirstMinute)
        if (k.name == key) return k.merge;
    return vk::Merge::Latest;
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
