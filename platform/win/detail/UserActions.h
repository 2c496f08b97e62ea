#pragma once
#include "platform/win/UserAction.h"

namespace Platform::detail
{
struct sWindowRecord;

/// Records what the window manager did and posts the messages for it, unless the record already shows it
/// (so that a change the program asked for itself is not announced twice). WM_ACTIVATE carries a non-zero
/// high word while the window is minimised.
void onUserAction(sWindowRecord& _window, eUserAction _action);
} // namespace Platform::detail
