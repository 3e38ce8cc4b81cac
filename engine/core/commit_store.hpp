#pragma once
// The store's changes of a frame go out in one transaction, only when there are any.

namespace vk {

class Store;
class Warnings;

// A commit that fails keeps the changes for the next frames; the first failure of a spell is said.
void commitStore(Store& store, Warnings& warnings);

}  // namespace vk
