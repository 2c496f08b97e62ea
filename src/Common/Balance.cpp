#include "src/Common/Balance.h"

#include "engine/base/Trace.h"
#include "engine/resources/ResourceManager.h"

cBalance::cBalance() : m_document(nullptr)
{
    TRACE_BEGIN
    m_document = Engine::cResourceManager::getInstance()->getXML("Balance.xml");
    TRACE_END("cBalance::cBalance()")
}
