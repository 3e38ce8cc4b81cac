#pragma once
// The one table of saved-progress keys: every behaviour that reads or writes the store names its
// key through here, so a misspelt key cannot quietly start a new counter.
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/store/store.hpp"

namespace varkun::progress {

inline constexpr std::string_view kSkinSaved = "skinSaved";
inline constexpr std::string_view kCoinSaved = "coinSaved";
inline constexpr std::string_view kRecord = "record";
inline constexpr std::string_view kMuertesTotales = "muertesTotales";
inline constexpr std::string_view kMatesDegustados = "matesDegustados";
inline constexpr std::string_view kSecretosEncontrados = "secretosEncontrados";
// The seven code flags.
inline constexpr std::string_view kCombinacion = "combinacion";
inline constexpr std::string_view kCombMain = "combMain";
inline constexpr std::string_view kCombEscalera = "combEscalera";
inline constexpr std::string_view kCombEscaleradadavuelta = "combEscaleradadavuelta";
inline constexpr std::string_view kCombrisa = "combrisa";
inline constexpr std::string_view kCombmono = "combmono";
inline constexpr std::string_view kCombotro = "combotro";
inline constexpr std::string_view kInterfaceRota = "interfaceRota";

// Beyond the run's own table: what the first minute has already shown this player. A reset of
// the progress leaves them, as it leaves the chosen skin.
inline constexpr std::string_view kControlesAprendidos = "controlesAprendidos";  // 1: controls learnt
inline constexpr std::string_view kHistoriaVista = "historiaVista";  // 1: the story seen to its end

inline constexpr int kCodeButtons = 6;     // "iden1" to "iden6"
inline constexpr int kGalleryImages = 14;  // "image0" to "image13"

// "iden1".."iden6" for n 1 to 6; "image0".."image13" for n 0 to 13. Empty outside those ranges.
std::string_view idenKey(int n);
std::string_view imageKey(int n);

struct KeyInfo {
    std::string_view name;
    bool clearedByReset;
    vk::Merge merge;  // how another copy's concurrent changes combine with this one's
};

// All 34 keys. The cleared ones come first, in the order a reset writes them.
std::span<const KeyInfo> allKeys();
// The first minute's two keys, never cleared.
std::span<const KeyInfo> firstMinuteKeys();
// One of either table.
bool isKnownKey(std::string_view key);
// The key's merge rule (Latest for a key outside the table): the store's mergeRule.
vk::Merge mergeOf(std::string_view key);

// Read-modify-write that stops at the ends of the 32-bit range instead of wrapping.
std::int32_t addSaturating(vk::Store& store, std::string_view key, std::int64_t amount);

}  // namespace varkun::progress
