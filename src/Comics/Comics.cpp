#include "src/Comics/Comics.h"

#include "engine/base/Trace.h"
#include "engine/UI/Scavenger.h"
#include "src/Common/Application.h"

void cComics::finishComics()
{
    TRACE_BEGIN
    cApplication::onComicsFinished();
    DISCARD(this);
    TRACE_END("void cComics::finishComics()")
}
