/*
 * Keeps one process-wide beep handler as a function-local static; setBeepHandler swaps it, and
 * beep calls it only when it is non-empty.
 */
#include "common/notify.h"

#include <utility>

namespace hw {

namespace {

BeepHandler& beepHandler()
{
    static BeepHandler handler;
    return handler;
}

}  // namespace

BeepHandler setBeepHandler(BeepHandler handler)
{
    return std::exchange(beepHandler(), std::move(handler));
}

void beep()
{
    if (const BeepHandler& handler = beepHandler())
        handler();
}

}  // namespace hw
