#include "src/Game/Board/Items/Prizes/KeyPrize.h"

void cKeyPrize::destroy()
{
    // Waits for cKeyPrize: the key flies to the nearest locked item and opens it.
}
