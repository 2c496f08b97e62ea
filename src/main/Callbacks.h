#pragma once
#include "engine/base/Types.h"

/// The start-up callback, run by the engine before its message loop: builds the application, the
/// game-wide managers and the five modules, and starts the logo module. The argument is not used; the
/// result is ignored.
Engine::Bool initializeAll(void* _unused);
/// The shut-down callback, run after the quit message: deletes the modules, the managers and last the
/// application.
Engine::Bool releaseAll(void* _unused);
