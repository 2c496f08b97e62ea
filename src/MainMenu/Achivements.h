#pragma once
#include "engine/base/Singleton.h"
#include "engine/UI/Back.h"
#include "engine/UI/Picture.h"
#include "engine/UI/Registry.h"
#include "src/Common/AchievementManager.h"
#include "src/Common/ScrollableList.h"

namespace Engine
{
class cAnimButton;
class cMultilineText;
class cTextLine;
} // namespace Engine

/// The achievements screen of the menu: one panel per achievement of the achievements file, in a
/// scrollable list, drawn opened or not for the current player. The panels are built once from the
/// manager's records; each opening refreshes only their opened state. Back or Escape returns to the
/// main menu.
class cAchivements : public Engine::cBack, public Engine::cSingleton<cAchivements>
{
public:
    using Engine::cSingleton<cAchivements>::getInstance;

    /// One achievement: frame 0 when opened, frame 1 when not, with its icon, title and description.
    class cAchivementPanel : public cListItem<Engine::cPicture>
    {
    public:
        explicit cAchivementPanel(Engine::cView* _parent);
        /// A copy of the model's look, id and children, under the model's parent.
        cAchivementPanel(const cAchivementPanel& _source);
        ~cAchivementPanel() noexcept(false) override = default;

        void loadXML(Engine::iXML* _xml) override;

        virtual const eAchievement& getId() const { return m_id; }
        virtual void setId(const eAchievement& _id) { m_id = _id; }
        virtual void setInfoText(const Engine::WString& _text);
        virtual void setCaption(const Engine::WString& _text);
        virtual void setIcon(const Engine::String& _picture);
        virtual void setOpened(Engine::Bool _opened);
        virtual void update() {}

        Engine::cPicture* getIcon() const { return m_icon; }
        Engine::cMultilineText* getDescription() const { return m_description; }
        Engine::cTextLine* getTitle() const { return m_title; }

    private:
        eAchievement m_id = ACHIEVE_MATCH_X_ELEMENTS;
        Engine::cPicture* m_icon; // children: the tree deletes them
        Engine::cMultilineText* m_description;
        Engine::cTextLine* m_title;
        Engine::UI::VIEW_SET m_backgrounds;
    };

    explicit cAchivements(Engine::cView* _parent);
    ~cAchivements() noexcept(false) override = default;

    void loadXML(Engine::iXML* _xml) override;
    void enabled() override;
    void disabled() override;

    virtual void update();
    /// Opens the screen: shows it, hides an achievement popup and shows the player's opened flags.
    virtual void openScreen();

    cScrollableList* getList() const { return m_list; }
    Engine::cAnimButton* getBackButton() const { return m_backButton; }

    static void onButtonClick(Engine::cView* _self);
    /// The Escape key: hides the screen and shows the main menu.
    static void onClose(Engine::cView* _self);

private:
    Engine::cAnimButton* m_backButton; // children: the tree deletes them
    cScrollableList* m_list;
    cAchivementPanel* m_prototype;
    Engine::UI::VIEW_SET m_panels; // rows of the list's layout
};
