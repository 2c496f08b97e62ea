#pragma once
#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/Personage.h"
#include "engine/UI/State.h"
#include "src/Common/CurrencyText.h"
#include "src/Common/Dialog.h"
#include "src/Game/Board/Items/BasicItem.h"
#include "src/Tutorial/VideoTutorial.h"

#include <array>
#include <vector>

namespace Engine
{
class cAnimButton;
class cButtonPrototype;
class cBorder;
class cMultilineText;
class cPicture;
class cProgressFloat;
class cPyroEffect;
class cTextAnimButton;
class cTextLine;
} // namespace Engine
class cUpgradeMedal;

/// The upgrade scroll as the shop sees it: one at a time, opened for an item colour from that colour's
/// medal and closed back into it.
class iScroll : public cDialog, public Engine::cSingleton<iScroll>
{
public:
    using Engine::cSingleton<iScroll>::getInstance;
    using cDialog::showModal;

    explicit iScroll(Engine::cView* _parent) : cDialog(_parent) {}
    ~iScroll() noexcept(false) override = default;

    virtual const Engine::Vector2& getMedalPosition() const = 0;
    virtual const Engine::Vector2& getMedalSize() const = 0;
    virtual void showModal(cBasicItem::eItemColor _color) = 0;
    virtual void closeImmediately() = 0;
};

/// The modal scroll in which the player buys an item colour's levels and their upgrade steps with
/// stars. It unrolls from the colour's medal, shows one medal per level with a socket per step, and
/// fades back into the medal when closed. Read from "Shop/Scroll.xml".
class cScroll : public Engine::cPersonage, public iScroll
{
public:
    struct sUpgrade
    {
        Engine::WString caption;
        Engine::WString text;
        cVideoState video;
        Engine::String scheme;
    };
    struct sLevel
    {
        std::vector<sUpgrade> upgrades; // MaxUpgrade + 1 steps
        cUpgradeMedal* medal = nullptr;
        cUpgradeMedal* disabledMedal = nullptr;
        Engine::UInt maxUpgrade = 0;
    };
    struct sColor
    {
        std::vector<sLevel> levels; // always three
        Engine::cBorder* medal = nullptr;
        Engine::UInt lastLevel = 2;
    };
    /// One half of the parchment and its run towards home.
    struct sScrollPart
    {
        Engine::cControl* view = nullptr;
        Engine::Float elapsed = 0.0f;
        Engine::Float duration = 0.0f; // 0: the half has finished its phase
        Engine::Vector2 homePosition;
        Engine::Vector2 homeSize;
        Engine::Float homeAngle = 0.0f;
        Engine::Vector2 startPosition;
        Engine::Vector2 move;
    };
    static constexpr Engine::UInt BuildButtonsCount = 5;

    using iScroll::showModal;

    explicit cScroll(Engine::cView* _parent);
    ~cScroll() noexcept(false) override;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;
    void close() override;
    /// A click outside the scroll never closes it.
    void closedByMouse() override {}
    const Engine::Vector2& getMedalPosition() const override;
    const Engine::Vector2& getMedalSize() const override;
    void showModal(cBasicItem::eItemColor _color) override;
    void closeImmediately() override;

    virtual void showModal(Engine::cView* _owner);
    virtual void selectLevel(Engine::UInt _level, Engine::Int _step);
    virtual Engine::Bool upgradeItem();
    virtual void update();
    virtual void updateTutorial();
    virtual sColor* getColorInfo(const cBasicItem::eItemColor& _color);

    static void onButton(Engine::cView* _self);
    static void onMedalClick(Engine::cView* _self);
    static Engine::Bool taskScaleScrollsProc(void* _data);
    static void taskScaleScrollsEnd(void* _data);
    static Engine::Bool taskOpenScrollProc(void* _data);
    static void taskOpenScrollEnd(void* _data);
    static void taskFadeOffStart(void* _data);
    static Engine::Bool taskFadeOffProc(void* _data);
    static void taskFadeOffEnd(void* _data);

    /// The level chosen when the scroll opens for a colour: the cheapest next purchase among the owned
    /// levels and the first level not owned.
    Engine::UInt preselectLevel(cBasicItem::eItemColor _color) const;

    cBasicItem::eItemColor getColor() const { return m_color; }
    Engine::UInt getCurrentLevel() const { return m_currentLevel; }
    Engine::Int getCurrentStep() const { return m_currentStep; }
    Engine::cTextAnimButton* getBuyButton() const { return m_buyButton; }
    Engine::cAnimButton* getBackButton() const { return m_backButton; }
    Engine::cTextAnimButton* getBuildButton(Engine::UInt _index) const { return m_buildButtons[_index]; }
    Engine::cMultilineText* getBuildButtonText() const { return m_buildButtonText; }
    Engine::cMultilineText* getInfoText() const { return m_infoText; }
    Engine::cTextLine* getCaptionText() const { return m_captionText; }
    Engine::cPicture* getScheme() const { return m_scheme; }
    Engine::cPyroEffect* getCursor() const { return m_cursor; }
    Engine::cProgressFloat* getScrollBack() const { return m_scrollBack; }
    const sScrollPart& getPart(Engine::UInt _right) const { return _right ? m_right : m_left; }
    cVideoTutorial* getVideo() const { return m_video; }
    Engine::Bool isTaskRunning() const { return getTask() != nullptr; }

private:
    void startTask(Engine::Bool (*_process)(void*), void (*_end)(void*), void (*_start)(void*) = nullptr);
    /// The step a selection of step -1 means for a level.
    Engine::UInt resolveStep(Engine::UInt _level, Engine::Int _step) const;
    Engine::UInt builtHouses(Engine::UInt _level, Engine::UInt _step) const;
    /// Every control of the open scroll that fades and closes with it.
    std::vector<Engine::cControl*> fadingControls() const;

    Engine::Float m_fadeTime = 0.0f;
    Engine::Float m_scaleTime = 0.3f;
    Engine::Float m_openSpeed = 2000.0f;
    Engine::Float m_fadeOffTime = 0.3f;
    Engine::Vector2 m_leftStartOffset;
    Engine::Vector2 m_rightStartOffset;
    sScrollPart m_left;
    sScrollPart m_right;
    std::vector<sColor> m_colors;
    Engine::cProgressFloat* m_scrollBack;
    cBasicItem::eItemColor m_color = cBasicItem::eItemColor(0);
    Engine::UInt m_currentLevel = 0;
    Engine::Int m_currentStep = -1;
    Engine::cAnimButton* m_backButton;
    Engine::cTextAnimButton* m_buyButton;
    Engine::cState m_buyNormal;
    Engine::cState m_buyMax;
    cPriceLook m_priceLook;
    Engine::cMultilineText* m_infoText;
    Engine::cTextLine* m_captionText;
    Engine::cMultilineText* m_buildButtonText;
    cVideoTutorial* m_video;
    Engine::cPyroEffect* m_cursor;
    Engine::cPicture* m_scheme;
    Engine::String m_defaultScheme = "pixel.png";
    Engine::Vector2 m_buyButtonHome;
    std::array<Engine::cTextAnimButton*, BuildButtonsCount> m_buildButtons{};
    Engine::Vector2 m_buttonsPosition;
    Engine::Vector2 m_buttonsStep;
    Engine::Float m_buttonsDeep = 0.0f;
};
