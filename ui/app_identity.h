#pragma once
// The program's names as the Qt application keeps them, set once the application exists.

namespace hw {

// Application and organisation name and version. No display name: on X11 Qt appends the display
// name to the title of every top-level window whose title does not already end with it, so the
// title "file - Hidewright ver2.8.3" would read "... ver2.8.3 — Hidewright".
void setApplicationIdentity();

}  // namespace hw
