#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/Border.h"
#include "src/Tutorial/TipCover.h"

namespace Engine
{
class cAnimButton;
class cMultilineText;
} // namespace Engine

/// The offer of extra steps for stars during a level: the price and the amount, the player's stars, a
/// yes and a back button. A purchase pays at once; the steps fly to the time bar as an effect and are
/// added when it arrives. The panel stays open for further purchases.
class cBuyStepsPanel : public Engine::cBorder, public Engine::cSingleton<cBuyStepsPanel>, public iTipCover
{
public:
    using Engine::cSingleton<cBuyStepsPanel>::getInstance;
    using fClose = void (*)();

    /// A top-level view: _parent is not used.
    explicit cBuyStepsPanel(Engine::cView* _parent);
    ~cBuyStepsPanel() noexcept(false) override;

    void loadXML(Engine::iXML* _xml) override;
    /// The stars shown and whether the yes button can pay.
    virtual void update();
    /// Every showing brings the stars up to date and takes Escape.
    void showed() override;
    virtual void showTransparently();
    /// Fades out, lets Escape go and tells the owner.
    virtual void close();
    /// No tip shows over the panel while it is on screen.
    Engine::Bool coversTips() const override { return isShown(); }

    void setOnClose(fClose _onClose) { m_onClose = _onClose; }
    Engine::cAnimButton* getBackButton() const { return m_backButton; }
    Engine::cAnimButton* getYesButton() const { return m_yesButton; }
    Engine::cMultilineText* getCaptionText() const { return m_captionText; }
    Engine::cMultilineText* getCountText() const { return m_countText; }
    Engine::UInt getStepsCount() const { return m_stepsCount; }
    Engine::ULong getCost() const { return m_cost; }

    static void onClick(Engine::cView* _self);
    static void onBtnClick(Engine::cView* _self);
    /// The flight's end: _data is an owned UInt with the steps bought.
    static void onEffect(void* _data);
    static void onEscape(Engine::cView* _self);

private:
    void bindKeys();
    void unbindKeys();

    Engine::cAnimButton* m_backButton; // children: the tree deletes them
    Engine::cAnimButton* m_yesButton;
    fClose m_onClose = nullptr;
    Engine::Float m_effectMoveSpeed = 500.0f;
    Engine::UInt m_stepsCount = 0;
    Engine::ULong m_cost = 0;
    Engine::cMultilineText* m_captionText;
    Engine::cMultilineText* m_countText;
    Engine::WString m_countTemplate;
    Engine::WString m_countTemplateOne; // for a player with one star
};

/// Sends a flying "AppendStepsEffect" from _from to the time bar carrying _amount, which _arrive gets as
/// an owned UInt when it lands, however short the particles' own live time; the landing ends the effect.
/// Without the effect _arrive runs at once.
void flyStepsToTimeBar(const Engine::Vector2& _from, Engine::Float _speed, Engine::UInt _amount, void (*_arrive)(void*));
/// Adds an arrived amount to the level's time bar, when a level is still there, and frees it.
void takeFlownSteps(void* _data, Engine::Bool _immediately);
