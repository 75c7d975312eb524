#pragma once

namespace velmora {

// What a read of several rows does with a row that breaks its record's rules. Lists shown to
// the user skip it (with a warning), so that one bad row never hides the others; a read that a
// write relies on (the lines a save replaces, the payments it removes) fails instead.
enum class BadRows { Skip, Fail };

} // namespace velmora
