#pragma once
#include "engine/base/Types.h"

#include <vector>

/// The start-up callback, run by the engine before its message loop: builds the application, the
/// game-wide managers and the five modules, and starts the logo module. The argument is not used; the
/// result is ignored.
Engine::Bool initializeAll(void* _unused);
/// The shut-down callback, run after the quit message: deletes the modules, the managers and last the
/// application.
Engine::Bool releaseAll(void* _unused);
/// The display-loss callback, run when the connection to the display is gone and the process is about to
/// end: saves the running level and closes the profile, as the shut-down callback does, and touches no
/// view, window or device. Names each thing kept in _kept; a save that fails is logged and the next one
/// still runs.
void keepOnDisplayLoss(void* _unused, std::vector<Engine::String>& _kept);
