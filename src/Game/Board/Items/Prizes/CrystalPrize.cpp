#include "src/Game/Board/Items/Prizes/CrystalPrize.h"

void cCrystalPrize::destroy()
{
    // Waits for cCrystalPrize: the crystal flies to the progress bar, which credits it to the level.
}
