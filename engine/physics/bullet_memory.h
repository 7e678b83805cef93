#pragma once
// Bullet's small blocks come from kept free lists instead of the heap (see bullet_memory.cpp).
namespace hex::physics_memory {

// Makes sure the free lists serve Bullet; they are set up when the program starts, before any Bullet
// object exists. Returns whether they are in use (not under AddressSanitizer, which wants the real heap
// so that a use after free is caught).
bool pooled();

} // namespace hex::physics_memory
