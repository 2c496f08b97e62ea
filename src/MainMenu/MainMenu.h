#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/Back.h"

namespace Engine
{
class cPicture;
class cTextAnimButton;
class cTextLine;
struct sSoundInstance;
} // namespace Engine
class cMaskedFlareEffect;

/// The title screen: play, options, achievements, more games, information and exit, the current
/// player's name with a button that opens the profile list, the logo's two flares and the waterfall's
/// loop. Play resumes a saved level (after asking), plays the intro comic for a new player, or opens
/// the shop.
class cMainMenu : public Engine::cBack, public Engine::cSingleton<cMainMenu>
{
public:
    using Engine::cSingleton<cMainMenu>::getInstance;

    cMainMenu(Engine::cView* _parent, const Engine::String& _filename);
    ~cMainMenu() noexcept(false) override;

    void loadXML(Engine::iXML* _xml) override;
    void process() override;

    static void onClick(Engine::cView* _sender);
    static void onClickLayer(Engine::cView* _sender);
    /// A profile is settled: the menu takes input again and shows the player's name.
    static void onUserOk();
    static void onUserCancel();
    static void onLoadGameYes(Engine::cView* _self);
    static void onLoadGameNo(Engine::cView* _self);
    /// Escape: the question goes, the level left running stays for the next Play.
    static void onLoadGameLater(Engine::cView* _self);

    Engine::cTextAnimButton* getPlayButton() const { return m_play; }
    Engine::cTextAnimButton* getOptionsButton() const { return m_options; }
    Engine::cTextAnimButton* getAchievementsButton() const { return m_achievements; }
    Engine::cTextAnimButton* getMoreGamesButton() const { return m_moreGames; }
    Engine::cTextAnimButton* getInfoButton() const { return m_info; }
    Engine::cTextAnimButton* getProfilesButton() const { return m_profiles; }
    Engine::cTextAnimButton* getExitButton() const { return m_exit; }
    Engine::cTextLine* getProfileText() const { return m_profileText; }
    Engine::sSoundInstance* getWaterfall() const { return m_waterfall; }

private:
    static void closeContinueQuestion(Engine::cView* _self);
    // Children of the tree, as are all views below.
    Engine::cView* m_layer;
    Engine::cTextAnimButton* m_play;
    Engine::cTextAnimButton* m_moreGames;
    Engine::cTextAnimButton* m_options;
    Engine::cTextAnimButton* m_achievements;
    Engine::cTextAnimButton* m_info;
    Engine::cTextAnimButton* m_profiles;
    Engine::cTextLine* m_profileText;
    Engine::cTextAnimButton* m_exit;
    cMaskedFlareEffect* m_flareFirst;
    cMaskedFlareEffect* m_flareSecond;
    Engine::cView* m_continuePanel = nullptr;      // a root view; may be gone already
    Engine::sSoundInstance* m_waterfall = nullptr; // owned
    Engine::Bool m_waterfallStarted = false;
};
