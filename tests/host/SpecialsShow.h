#pragma once

/// SUNSTONES_TEST_SPECIALS=1: half a second into the game the sample board comes up for the profile list's
/// player (or the default one) with every item open and every tip learned, and a scripted hand plays three
/// special items on it through the cursor and the mouse button, as a player does:
/// - a bomb set at (2,2) is clicked twice and fires: "bomb0.jpg" before, "bomb.jpg" at the blast;
/// - a drag-line item set at (1,6) is pressed and dragged 40 units to the right and held: "drag0.jpg"
///   before, "drag.jpg" during the drag, then let go;
/// - an electric snake set at (3,4) with food on the three cells to its right is pressed and dragged over
///   them: "snake0.jpg" before, "snake.jpg" with the chain drawn, then let go.
/// Each item and cell is logged ("Specials bomb (col,row)@x,y", "Specials drag ...", "Specials chain ...")
/// with design positions, and "Specials done" at the end.
void startSpecialsShow();
/// Takes down what startSpecialsShow made.
void stopSpecialsShow();
