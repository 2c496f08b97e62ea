/*
 * Fetches one XML document at construction and passes it to each network in the map, in key order;
 * an empty map makes the loop do nothing.
 */
#include "engine/loop/SocialNetworkController.h"

#include "engine/base/Trace.h"
#include "engine/resources/ResourceManager.h"

namespace Engine
{
cGameSocialNetworkController::cGameSocialNetworkController()
{
    TRACE_BEGIN
    iXML* document = cResourceManager::getInstance()->getXML("SocialNetwork.xml");
    for (auto& network : m_networks)
        network.second->loadXML(document);
    TRACE_END("cGameSocialNetworkController::cGameSocialNetworkController()")
}

cGameSocialNetworkController::~cGameSocialNetworkController() noexcept(false) = default;
} // namespace Engine
