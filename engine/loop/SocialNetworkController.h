#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"

#include <map>
#include <memory>

namespace Engine
{
class iXML;

/// One social network the game can talk to, configured from "SocialNetwork.xml".
class iSocialNetwork
{
public:
    virtual ~iSocialNetwork() = default;
    virtual void loadXML(iXML* _xml) = 0;
};

/// The named networks (none is built in), each configured once from "SocialNetwork.xml", which must
/// be among the data.
class cGameSocialNetworkController : public cSingleton<cGameSocialNetworkController>
{
public:
    using tNetworks = std::map<String, std::unique_ptr<iSocialNetwork>>;

    cGameSocialNetworkController();
    ~cGameSocialNetworkController() noexcept(false) override;

    const tNetworks& getNetworks() const { return m_networks; }

private:
    tNetworks m_networks;
};
} // namespace Engine
