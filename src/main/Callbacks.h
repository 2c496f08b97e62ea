#pragma once
#include "engine/base/Types.h"

/// The start-up callback, run by the engine before its message loop: builds the application and sets
/// the engine's idle hook. The argument is not used; the result is ignored.
Engine::Bool initializeAll(void* _unused);
/// The shut-down callback, run after the quit message: deletes what initializeAll built, in reverse.
Engine::Bool releaseAll(void* _unused);
