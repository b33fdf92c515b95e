// The declarations of the program's variables (conframe/detail/explain.h).
#pragma once

#include <conframe/detail/explain.h>

namespace conframe::detail::explain {

// Writes the declarations of the variables made from literals that no
// operation has taken as its operand: ahead of every other event, those
// of other lines than its place; at the end, all.
void settle_declarations(where at);
void settle_declarations();

} // namespace conframe::detail::explain
