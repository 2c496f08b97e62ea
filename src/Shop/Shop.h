#pragma once
#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/Back.h"
#include "engine/UI/Picture.h"
#include "src/Common/AnimatedControl.h"
#include "src/Common/Callback.h"
#include "src/Tutorial/TipIds.h"

#include <array>
#include <vector>

namespace Engine
{
class cAnimButton;
class cBorder;
class cButtonPrototype;
class cPyroEffect;
class cTextLine;
} // namespace Engine
class cCompositeButton;
class cCurrencyText;
class cHeartsButton;
class cHouse;
class cHousePanel;
class cRollingMoveTask;
class cUnlockUpgradePanel;
class iPyramid;
template <class _BaseClass> class cDynamicControl;

/// The meta-game screen between levels: the element statues, the act monuments, the village of
/// houses, the enemy, the stars and scores counters and the button that starts the next level. Built
/// once by the shop module and rebuilt from the player's progress on every entry. The scroll, houses,
/// monuments, enemy and panels reach it through its singleton.
class cShop : public Engine::cBack, public Engine::cSingleton<cShop>
{
public:
    using Engine::cSingleton<cShop>::getInstance;

    static constexpr Engine::UInt ElementsCount = 6;
    static constexpr Engine::UInt PlacesCount = 4;

    /// The medal's picture: its frames run forth, then back mirrored.
    class cMirrorAnimPicture : public Engine::cPicture
    {
    public:
        explicit cMirrorAnimPicture(Engine::cView* _parent) : Engine::cPicture(_parent) {}
        cMirrorAnimPicture(const cMirrorAnimPicture& _source) = default;
        void addAnimPosition(Engine::Float _step) override;
        void onAnimationEnd() override;
    };
    using cMedal = cDynamicControl<cMirrorAnimPicture>;

    /// The whole calendar, shown once every act is done.
    class cUnbrokenCalendar : public cAnimatedControl<Engine::cPicture>
    {
    public:
        explicit cUnbrokenCalendar(Engine::cView* _parent);
        ~cUnbrokenCalendar() noexcept(false) override;
        void loadXML(Engine::iXML* _xml) override;
        cRollingMoveTask* getRollTask() const { return m_rollTask; }

    private:
        cRollingMoveTask* m_rollTask; // owned
    };

    explicit cShop(Engine::cView* _parent);
    ~cShop() noexcept(false) override;

    void process() override;
    void absoluteProcess() override {}
    void lock() override;
    void unlock() override;
    void loadXML(Engine::iXML* _xml) override;
    void hid() override;
    void enabled() override;
    void disabled() override;
    /// Shows the shop and takes the hearts button under its controls.
    virtual void showShop();

    void resetShop();
    void update();
    void updateHouseGroup();
    void playNotEnoughStarsAnimation();
    Engine::UInt countBuiltHouses(Engine::UInt _colour, Engine::UInt _level, Engine::UInt _upgrade) const;

    void lockAllButtons();
    void unlockAllButtons();
    void lockBuildButtons();
    void unlockBuildButtons();
    void lockElemButtons(Engine::Bool _lock);
    void unlockElemButtons(Engine::Bool _unlock);

    // Statues and medal flights.
    void displayElement(Engine::UInt _colour, Engine::Bool _visible);
    void playMedalOpenEffect(Engine::UInt _colour);
    void playMedalCloseEffect(Engine::UInt _colour);
    void updateTutorial();
    static void onElementButtonClick(Engine::cView* _button);
    static void onMedalEffectEnd(cMedal* _medal);
    static void onCloseMedalEffectEnd(cMedal* _medal);
    static void onCloseBuyTips(void* _data);
    /// Whether statue _colour's next step can be bought now (price and houses).
    Engine::Bool isElementAffordable(Engine::UInt _colour) const;

    // Act progression.
    static void onBuildPyramidStage(iPyramid* _pyramid, Engine::UInt _stage);
    static void onBuildCalendarStage(iPyramid* _calendar, Engine::UInt _stage);
    static void onEnemyAnimEnd(void* _data);
    static void onMedalApearShow(void* _data);
    static void onEnemyLeaves(void* _data);
    void showUnlockElementPanel(Engine::UInt _act);
    static void onUnlockElementOk(Engine::cView* _panel);
    void showUnlockUpgradePanel(Engine::UInt _colour);
    static void onUnlockUpgradeOk(Engine::cView* _panel);
    static void onPyramidPlaceClick(Engine::cView* _button);
    static void onCalendarPlaceClick(Engine::cView* _button);
    /// The tip a click on a pyramid (place or stage) asks for, or Tip_NONE.
    eTip pyramidTip(iPyramid* _pyramid) const;
    /// The stars still missing for the calendar: its unbuilt stages' need less the earned stars.
    Engine::ULong calendarStarsLeft() const;
    /// The calendar tip's text with every "%d" made the stars still missing.
    Engine::WString withStarsLeft(Engine::WString _text) const;
    /// Asks for a place tip when nothing else is on top of the shop; true when it shows.
    Engine::Bool offerPlaceTip(eTip _tip);
    /// A click on a pyramid: its tip; on the current act's, the stars its next stage still needs.
    void offerPyramidTip(iPyramid* _pyramid);
    /// A tip in window kind 1 without a frame, at _target or at none ((-1, -1)); false when none showed.
    static Engine::Bool requestTip(eTip _tip, Engine::Bool _force,
                                   Engine::Vector2 _target = Engine::Vector2(-1.0f, -1.0f),
                                   fCallback _onClose = nullptr, Engine::cView* _owner = nullptr);
    /// Closes the current tip window.
    static void clearTips();
    static Engine::Bool isTipWindowOpen();

    // Buttons.
    static void onButtonClick(Engine::cView* _button);
    static void onButtonFotoClick(Engine::cView* _button);
    static void onButtonFotoPictureClick(Engine::cView* _button);

    // Houses.
    const std::vector<cHouse*>& getHouses() const { return m_houses; }
    Engine::cAnimButton* getPhotoButton() const { return m_photoButton; }
    Engine::cAnimButton* getPhotoPicture() const { return m_photoPicture; }
    /// The house of that index (its number in the layout less one), not of that place in the list: a
    /// layout may leave numbers out. Null for none.
    cHouse* getHouse(Engine::UInt _index) const;
    Engine::Bool hasUnbuiltSite() const;
    cHouse* getSelectedHouse() const { return m_houseSelected ? getHouse(m_selectedHouse) : nullptr; }
    void selectHouse(Engine::UInt _index)
    {
        m_selectedHouse = _index;
        m_houseSelected = true;
    }
    void clearSelectedHouse()
    {
        m_selectedHouse = 0;
        m_houseSelected = false;
    }

    Engine::UInt getPyramidsCount() const { return static_cast<Engine::UInt>(m_pyramids.size()); }
    iPyramid* getPyramid(Engine::UInt _act) const { return _act < m_pyramids.size() ? m_pyramids[_act] : nullptr; }
    iPyramid* getCurrentPyramid() const { return m_currentPyramid; }
    Engine::UInt getPendingStages() const { return m_pendingStages; }
    cCompositeButton* getElementButton(Engine::UInt _colour) const { return m_elementButtons[_colour]; }
    Engine::cPicture* getElementShadow(Engine::UInt _colour) const { return m_elementShadows[_colour]; }
    Engine::cPyroEffect* getElementSoul(Engine::UInt _colour) const { return m_elementSouls[_colour]; }
    Engine::cPyroEffect* getMedalHighlight(Engine::UInt _colour) const { return m_medalHighlights[_colour]; }
    Engine::cButtonPrototype* getPlaceButton(Engine::UInt _place) const { return m_placeButtons[_place]; }
    cCurrencyText* getStarsText() const { return m_starsText; }
    cCurrencyText* getScoresText() const { return m_scoresText; }
    cHousePanel* getHousePanel() const { return m_housePanel; }
    cUnbrokenCalendar* getUnbrokenCalendar() const { return m_unbrokenCalendar; }
    Engine::cBorder* getEnemyTooltip() const { return m_enemyTooltip; }
    /// Under the monument being built: the stars won towards its next stage and the stars it needs.
    Engine::cTextLine* getNextStageText() const { return m_nextStageText; }
    Engine::cPicture* getEnemyShadow() const { return m_enemyShadow; }
    Engine::cAnimButton* getMenuButton() const { return m_menuButton; }
    Engine::UInt getGroupedHouses() const { return m_groupedHouses; }
    Engine::UInt getMaxHousesInGroup() const { return m_maxHousesInGroup; }
    Engine::Float getTooltipAlpha() const { return m_tooltipAlpha; }

private:
    static Engine::Bool isScrollShowing();
    void takeHeartsButton();
    void storeLastValues();
    void processStatues(Engine::Float _dt);
    void processTooltip(Engine::Float _dt);
    void startPendingStage();
    void updateNextStage();
    /// The enemy and its shadow, which never stands without it.
    void showEnemy(Engine::Bool _shown);
    /// The end of a monument's stage that is not its last: the next one, or the buttons back.
    void continueStages(iPyramid* _monument, Engine::UInt _stage);
    /// Both unlock panels: Enter off, both answers to _handler.
    static void prepareUnlockPanel(cUnlockUpgradePanel* _panel, void (*_handler)(Engine::cView*));
    // Lets an answered unlock panel go; the shop, if it is still there.
    static cShop* closeUnlockPanel(Engine::cView* _panel);

    std::vector<cHouse*> m_houses; // children
    Engine::UInt m_housesCount = 0;
    cHousePanel* m_housePanel;
    Engine::cBack* m_controlsLayer;
    Engine::cAnimButton* m_menuButton = nullptr;
    Engine::cAnimButton* m_photoButton = nullptr;
    Engine::cAnimButton* m_photoPicture = nullptr;
    cHeartsButton* m_heartsButton = nullptr;
    cCurrencyText* m_starsText = nullptr;
    cCurrencyText* m_scoresText = nullptr;
    Engine::cBorder* m_enemyTooltip = nullptr;
    Engine::Float m_tooltipAlpha = 0.0f;
    Engine::cTextLine* m_nextStageText = nullptr;
    Engine::WString m_nextStageFormat; // "%e" the stars won towards the stage, "%d" the stars it needs
    iPyramid* m_currentPyramid = nullptr;
    std::vector<iPyramid*> m_pyramids; // children, one per act
    cUnbrokenCalendar* m_unbrokenCalendar = nullptr;
    std::array<cCompositeButton*, ElementsCount> m_elementButtons{};
    std::array<Engine::cPicture*, ElementsCount> m_elementShadows{};
    std::array<Engine::cPyroEffect*, ElementsCount> m_elementSouls{};
    std::array<Engine::cPyroEffect*, ElementsCount> m_medalHighlights{};
    std::array<Engine::Vector2, ElementsCount> m_elementBasePositions{};
    std::array<Engine::Vector2, ElementsCount> m_shadowPositions{};
    std::array<Engine::Vector2, ElementsCount> m_shadowSizes{};
    std::array<Engine::Float, ElementsCount> m_elementPhases{};
    Engine::Float m_vorrelAnimSpeed = 1.0f;
    Engine::Float m_animTime = 0.0f;
    Engine::Float m_vorrelAnimAmplitude = 3.0f;
    Engine::UInt m_pendingStages = 0;
    cUnlockUpgradePanel* m_unlockUpgradePanel = nullptr;
    Engine::UInt m_groupedHouses = 0;
    Engine::UInt m_maxHousesInGroup = 5;
    Engine::cPicture* m_enemyShadow = nullptr;
    std::array<Engine::cButtonPrototype*, PlacesCount> m_placeButtons{};
    Engine::UInt m_selectedHouse = 0;
    Engine::Bool m_houseSelected = false;
    Engine::Bool m_onScreen = false; // shown by showShop since the last hiding: leaving stores the last values
};
