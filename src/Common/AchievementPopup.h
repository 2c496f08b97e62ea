#pragma once
#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/UI/Border.h"
#include "src/Common/AchievementManager.h"

namespace Engine
{
class cMultilineText;
class cPicture;
} // namespace Engine

/// The framed panel that announces an opened achievement with its title, description and icon. It
/// slides in from its hiding offset, rests, slides back out and switches itself off. A root view drawn
/// over every screen; during a level it rests moved by its game offset. Layout
/// "Achivments/AchievementsPopup.xml".
class cAchievementPopup : public Engine::cBorder
{
public:
    /// The parent is given as none: the popup is a root view.
    explicit cAchievementPopup(Engine::cView* _parent);

    void process() override;
    void loadXML(Engine::iXML* _xml) override;

    /// Shows the achievement's texts and icon and restarts the slide-in; plays "AchievementGet".
    void show(eAchievement _id);
    using Engine::cView::show;

    Engine::Float getElapsed() const { return m_elapsed; }
    const Engine::Vector2& getBasePosition() const { return m_basePosition; }
    const Engine::Vector2& getHidingOffset() const { return m_hidingOffset; }
    Engine::cMultilineText* getTitle() const { return m_title; }
    Engine::cMultilineText* getText1() const { return m_text1; }
    Engine::cMultilineText* getText2() const { return m_text2; }
    Engine::cPicture* getIcon() const { return m_icon; }

private:
    // Children: the view tree deletes them.
    Engine::cMultilineText* m_title;
    Engine::cMultilineText* m_text1;
    Engine::cMultilineText* m_text2;
    Engine::cPicture* m_icon;
    Engine::Vector2 m_basePosition{};
    Engine::Vector2 m_gameOffset{};
    Engine::Vector2 m_hidingOffset{};
    Engine::Float m_elapsed = 0.0f;
    Engine::Float m_showTime = 1.0f;
    Engine::Float m_displayTime = 3.0f;
    Engine::Float m_hideTime = 0.16f;
};
