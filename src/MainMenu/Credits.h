#pragma once
#include "engine/base/Singleton.h"
#include "engine/UI/Back.h"

namespace Engine
{
class cAnimButton;
class cTextLine;
} // namespace Engine

/// The information screen of the menu: the credits artwork of "MainMenu/Credits.xml", a back button
/// and the program's version ("%ver%" in the layout's text). The back button or Escape returns to the
/// main menu.
class cCredits : public Engine::cBack, public Engine::cSingleton<cCredits>
{
public:
    using Engine::cSingleton<cCredits>::getInstance;

    explicit cCredits(Engine::cView* _parent);
    ~cCredits() noexcept(false) override = default;

    void loadXML(Engine::iXML* _xml) override;
    void enabled() override;
    void disabled() override;

    /// At once, without a fade.
    void show() { Engine::cView::show(); }

    Engine::cAnimButton* getBackButton() const { return m_backButton; }
    Engine::cTextLine* getVersionText() const { return m_version; }

    /// The back button's click and the Escape key: back to the main menu.
    static void onButton(Engine::cView* _self);

private:
    Engine::cAnimButton* m_backButton; // children: the tree deletes them
    Engine::cTextLine* m_version;
};
