#pragma once
#include "engine/base/Types.h"
#include "engine/UI/TextLine.h"
#include "src/Common/AnimatedControl.h"
#include "src/Common/SinusTask.h"

#include <array>
#include <vector>

namespace Engine
{
class cPicture;
class cTextAnimButton;
struct sSoundInstance;
} // namespace Engine

/// One row of the abbreviation table: from Limit on, the amount is shown divided by Divider with
/// Postfix after it.
struct sRoundData
{
    Engine::Long Limit = 0;
    Engine::Long Divider = 1; // never 0: rows that would give 0 are refused at load
    Engine::WString Postfix;  // translated
};

/// A text line that shows an amount (stars, coins, score) and counts the shown number toward a new
/// amount over a fixed time instead of jumping; large amounts are abbreviated through the table of its
/// layout. It can carry an icon and a back picture, a counting sound and an increase sound, and pulse
/// red when its owner says the player cannot pay. Amounts serve from 0 to 2^63 - 1 and count by ones.
class cCurrencyText : public cAnimatedControl<Engine::cTextLine>
{
public:
    /// The "not enough" pulse: the text turns red and its size swings along the sinus.
    class cMultiplierAnimation : public cSinusTask
    {
    public:
        explicit cMultiplierAnimation(cCurrencyText* _target) : m_target(_target) {}
        cMultiplierAnimation(const cMultiplierAnimation& _source);

        void start() override;
        void finish() override;
        void change(Engine::Float& _value, Engine::Float _dt) override;

        virtual cCurrencyText* getTarget() const { return m_target; }
        virtual void setTarget(cCurrencyText* _target) { m_target = _target; }

    private:
        Engine::Float m_baseMultiplier = 1.0f;
        Engine::DXColor m_baseColor{1.0f, 1.0f, 1.0f, 1.0f};
        cCurrencyText* m_target; // not owned
    };

    explicit cCurrencyText(Engine::cView* _parent = nullptr);
    ~cCurrencyText() noexcept(false) override;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;

    /// Puts _value on screen at once; a different target is then counted to over a whole change time.
    virtual void setCurrent(const Engine::ULong& _value);
    virtual Engine::ULong getCurrent() const { return m_current; }
    /// A new target, counted to from the amount on screen during the next change time.
    virtual void setValue(const Engine::ULong& _value);
    virtual const Engine::ULong& getValue() const { return m_value; }
    virtual void setChangeValueTime(const Engine::Float& _seconds) { m_changeTime = _seconds; }
    virtual const Engine::Float& getChangeValueTime() const { return m_changeTime; }
    /// Starts one pulse unless the text runs a task already; never queued, never restarted.
    virtual void playNotEnoughAnimation();
    /// Writes the amount on screen, abbreviated by the first row whose limit it reaches.
    void updateText();

    /// Takes the instance (null for none); a previous one is stopped and deleted.
    void setChangeSound(Engine::sSoundInstance* _sound, const Engine::Float& _period);
    void setIncreaseSound(Engine::sSoundInstance* _sound);

    const std::vector<sRoundData>& getRoundData() const { return m_roundData; }
    Engine::cPicture* getIcon() const { return m_icon; }
    Engine::cPicture* getBack() const { return m_back; }

private:
    std::vector<sRoundData> m_roundData; // by falling Limit
    Engine::ULong m_value = 0;
    Engine::ULong m_current = 0;
    Engine::ULong m_startValue = 0;
    Engine::Float m_changeTime = 1.0f;
    Engine::Float m_elapsed = 0.0f;
    Engine::Float m_changeSoundPeriod = 0.0f;
    Engine::Float m_changeSoundTimer = 0.0f;
    Engine::sSoundInstance* m_changeSound = nullptr;   // owned
    Engine::sSoundInstance* m_increaseSound = nullptr; // owned
    Engine::cPicture* m_icon = nullptr;                // children: the tree deletes them
    Engine::cPicture* m_back = nullptr;
    cMultiplierAnimation* m_notEnough = nullptr; // owned
};

/// A price on a labelled button, tinted by whether the player can pay it: the label's own colours when he
/// can, and its "color_short" (a light red when the layout has none) in every live state when he cannot,
/// so that a price beyond his stars does not look payable. The button stays live: its click tells why.
class cPriceLook
{
public:
    /// Reads the label's colours of the button's node; _button has loaded that node.
    void loadXML(Engine::iXML* _buttonNode, const Engine::cTextAnimButton* _button);
    /// Writes _price on the button and tints it for a player with _stars.
    void show(Engine::cTextAnimButton* _button, Engine::ULong _price, Engine::ULong _stars) const;
    Engine::DXColor getShortColor() const { return m_short; }

private:
    std::array<Engine::DXColor, 4> m_payable{};
    Engine::DXColor m_short{1.0f, 0.55f, 0.5f, 1.0f};
    Engine::Bool m_loaded = false;
};
