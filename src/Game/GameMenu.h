#pragma once
#include "engine/base/Singleton.h"
#include "src/Common/Dialog.h"

namespace Engine
{
class cTextAnimButton;
}

/// The pause menu of the level screen: resume, options, and exit to the shop after a question. The
/// level stays paused with the menu as its key while the menu, the options or the question are up.
class cGameMenu : public cDialog, public Engine::cSingleton<cGameMenu>
{
public:
    using Engine::cSingleton<cGameMenu>::getInstance;

    explicit cGameMenu(Engine::cView* _parent);
    ~cGameMenu() noexcept(false) override;

    void loadXML(Engine::iXML* _xml) override;
    /// A click outside never closes the menu.
    void closedByMouse() override {}

    static void onButton(Engine::cView* _self);
    static void onShopOk(Engine::cView* _self);
    static void onShopCancel(Engine::cView* _self);
    static void onOptionsClose(void* _data);

    Engine::cTextAnimButton* getResumeButton() const { return m_resume; }
    Engine::cTextAnimButton* getOptionsButton() const { return m_options; }
    Engine::cTextAnimButton* getExitButton() const { return m_exit; }

private:
    Engine::cTextAnimButton* m_resume; // children: the tree deletes them
    Engine::cTextAnimButton* m_options;
    Engine::cTextAnimButton* m_exit;
    Engine::cView* m_question = nullptr; // the question before leaving for the shop, a root view; may be gone
};
