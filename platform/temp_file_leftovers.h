// Temporary files that killed saves left beside their target, and their removal.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// True when fileName is what a save of targetName writes first: the target's name, a dot,
// exactly eight lower-case hex digits and ".tmp".
bool IsTempFileNameFor(const std::string& fileName, const std::string& targetName);

// Removes the leftovers of earlier saves of targetPath (already free of links) from its
// folder, except keepPath. Best effort: what cannot be checked or removed stays.
void RemoveLeftoverTempFiles(const std::string& targetPath, const std::string& keepPath);

// Marks a temporary file as being written, for as long as its handle stays open, so that
// another save's cleanup leaves it alone.
void MarkTempFileInUse(std::intptr_t handle);

}  // namespace platform
