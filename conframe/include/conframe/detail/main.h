// The program's own entry, which the frame calls once after start-up.
#pragma once

namespace conframe {
void main();
}
