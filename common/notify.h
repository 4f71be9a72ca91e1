#pragma once
// Short signals to the user that need no answer. The window installs a handler that makes the
// system sound; headless (tests, scripts, exports) nothing happens.

#include <functional>

namespace hw {

using BeepHandler = std::function<void()>;

// Installs the handler (an empty one silences) and returns the one it replaces, so that a caller
// can put it back.
BeepHandler setBeepHandler(BeepHandler handler);

// Sounds the system beep through the installed handler, if any.
void beep();

}  // namespace hw
