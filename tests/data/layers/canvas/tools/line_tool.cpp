#include "canvas/tools/tool_context.h"

// A tool reaching past its context into the editor.
#include "canvas/editor.h"
