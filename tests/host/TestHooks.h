#pragma once

/// The test host's hooks for the integration tests, off unless their environment variable is set:
/// SUNSTONES_TEST_SCREENSHOT=<name> takes a screenshot of the whole window into the per-user folder
/// after one second of play and writes a line naming it, with the frame rate, to "syslog".
/// SUNSTONES_TEST_SOUND=<path> plays that sound of the data folder once through the sound mixer, a
/// quarter of a second into the game, and writes a line naming it to "syslog".
/// SUNSTONES_TEST_INPUT=1 writes "Control <code>" to "syslog" for the release of Escape (1), the press of
/// Space (313) and of the left mouse button (520), as the input devices deliver them.
/// SUNSTONES_TEST_PICTURES="<texture>@<x>,<y> ..." draws each texture (an atlas frame or a plain image) at
/// its own size with its top-left corner at that design position, above everything else.
/// SUNSTONES_TEST_ANIMATION=<texture> shows that texture at its own size centred at (200, 384); in two seconds
/// it moves to (600, 384), grows to twice its size and fades to half alpha. "animation1.jpg" and
/// "animation2.jpg" are taken one and three seconds into the game (logged as above).
/// SUNSTONES_TEST_EFFECTS=1 places a match burst, a beam, a fly text and a flare from the game's effects half
/// a second into the game, and takes "effects.jpg" a quarter of a second later (logged as above).
/// SUNSTONES_TEST_PYRO="<particle file> <x> <y>" plays that particle effect, looping, at (x, y).
/// SUNSTONES_TEST_SCREEN=<layout> shows the sample screen of that layout (tests/host/SampleScreen.h); a fifth
/// of a second after its play button is first hovered, and after it is pressed, screenshots "hover.jpg"
/// and "pressed.jpg" are taken, and after its switch toggles, "switch.jpg" (each logged as above).
/// SUNSTONES_TEST_BOARD=1 puts up the sample board half a second into the game (for the profile list's
/// player, or the default one): it fades in and fills itself; "board1.jpg" is taken four seconds later, then
/// two neighbours are swapped into a match (logged as "Board swap (col,row)@x,y (col,row)@x,y") and
/// "board2.jpg" is taken four seconds after that (each logged as above).
/// SUNSTONES_TEST_LEVEL=<mode> enters the level screen half a second into the game (for the profile list's
/// player, or the default one; a saved level resumes), logs "Level plays" once its board plays and takes
/// "level.jpg" three seconds later. Mode "finish": then the level's aim is scored, the finish panel's count
/// skipped as Escape does 2.5 s later, and "finish.jpg" taken four seconds after the score; mode "save":
/// from then on the player is saved every frame; mode "specials": the player is given every upgrade and
/// every tip learned, and once the board has settled six of its items are raised to special items of their
/// colours and "Level specials set" is logged, so that SIGTERM leaves a level save with special items at
/// rest (the bench's fixture for that state of play).
/// SUNSTONES_TEST_SPECIALS=1 plays a bomb, a drag-line item and an electric snake on the sample board
/// (tests/host/SpecialsShow.h).
/// SUNSTONES_TEST_PRIZES=1: see tests/host/PrizesBoard.h.
/// SUNSTONES_TEST_YESNO=<layout> opens a yes/no panel of that layout; either answer closes it.
/// SUNSTONES_TEST_SELECT_PROFILE=1 opens the profile selection screen; once a profile is chosen it opens
/// again and "profiles.jpg" is taken half a second later (logged as above).
/// SUNSTONES_TEST_VIEWS=<file> writes the controls drawn, in draw order, to that file (relative to the working
/// folder) every tenth frame, even while the game is paused: their kind (panel, button, text or control), class, the classes above it,
/// rectangle in design units, alpha and text (tests/integration/tour.py reads it).
void installTestHooks();
/// Takes down what installTestHooks made; call before the engine goes.
void removeTestHooks();
