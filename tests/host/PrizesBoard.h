#pragma once

/// SUNSTONES_TEST_PRIZES=1: half a second into the game, the sample board for the profile list's player (or
/// the default one, every tip learned so none covers the board) fills and is then laid out anew: a lock at
/// the top right, a key item and a crystal item in the bottom row that one swap lines up, and no other line.
/// The host logs "Prizes lock (col,row)@x,y crystal (col,row)@x,y", takes "prizes1.jpg", swaps the two
/// into the match, and once the key has opened the lock and the board is still again takes "prizes2.jpg"
/// (each logged as the other screenshots are).
void startPrizesBoard();
/// Takes the board down; call before the engine goes.
void removePrizesBoard();
