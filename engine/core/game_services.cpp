/*
 * Settles which services a game uses: the caller's where given, otherwise a default that is
 * created and owned here.
 */
#include "engine/core/game_services.hpp"

#include "engine/base/audio_sink.hpp"
#include "engine/base/trace.hpp"
#include "engine/core/registry.hpp"
#include "engine/data/assets.hpp"
#include "engine/store/store.hpp"

namespace vk {

namespace {
// The given service, or else a new `Made` kept in `owned`.
template <class Made, class T, class Owned>
T* givenOr(T* given, std::unique_ptr<Owned>& owned) {
    // A given service stays the caller's, and must outlive this object.
    if (given) return given;
    owned = std::make_unique<Made>();
    return owned.get();
}
}  // namespace

// The owning pointers are declared before the plain ones, so they are already constructed when
// givenOr fills them.
ServicesInUse::ServicesInUse(const GameServices& given)
    : assets_(givenOr<Assets>(given.assets, ownAssets_)),
      registry_(givenOr<BehaviourRegistry>(given.registry, ownRegistry_)),
      store_(givenOr<MemoryStore>(given.store, ownStore_)),
      audio_(givenOr<SilentAudio>(given.audio, ownAudio_)),
      trace_(givenOr<Trace>(given.trace, ownTrace_)) {}

ServicesInUse::~ServicesInUse() = default;

}  // namespace vk
