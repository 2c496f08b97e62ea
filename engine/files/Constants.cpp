/*
 * Loads the configuration file during construction, so an object that exists has its values and a
 * failed load leaves none.
 */
#include "engine/files/Constants.h"

#include "engine/base/Trace.h"

namespace Engine
{
cConstants::cConstants(const String& _filename) : cPropertyTable(_filename)
{
    TRACE_BEGIN
    load(m_filename);
    TRACE_END("cConstants::cConstants(const String& _filename)")
}

cConstants::~cConstants() noexcept(false) = default;
} // namespace Engine
