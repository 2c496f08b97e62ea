#pragma once

/// The game's one callback: a plain function and the data registered with it. Null means none.
using fCallback = void (*)(void*);
