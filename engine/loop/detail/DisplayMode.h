#pragma once
#include "engine/base/Types.h"

// Shared by the full-screen toggle and the window procedure's maximise.
namespace Engine::detail
{
struct sDisplayMode
{
    Bool fullscreen = false;    // setting "graphics"/"fullscreen"
    Bool only_windowed = false; // constant "graphics"/"only_windowed"
};

/// False (and _mode untouched) until both the settings and the graphics device exist.
Bool readDisplayMode(sDisplayMode& _mode);
/// Stores the setting and asks the graphics device for the reset that applies it.
void requestFullscreen(Bool _fullscreen);
} // namespace Engine::detail
