#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/Border.h"
#include "engine/UI/Control.h"
#include "src/Common/CurrencyText.h"

#include <vector>

namespace Engine
{
class cAnimButton;
class cButtonPrototype;
class cPicture;
class cPyroEffect;
class cTextAnimButton;
class cTextLine;
} // namespace Engine

/// A house of the shop's village, bought with stars. It belongs to one item colour, level and upgrade
/// step; enough built houses of a step make that step buyable in the upgrade scroll. Type 0 pictures
/// cover the site until it is built, type 1 pictures are the house itself.
class cHouse : public Engine::cControl
{
public:
    /// "HouseNeedHouse" for none.
    static constexpr Engine::UInt NoHouse = 100000;

    cHouse(Engine::cView* _parent, Engine::UInt _index);
    ~cHouse() noexcept(false) override = default;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;

    /// Brings pictures, build button, effects, group flag and pulse in line with the state.
    void update(Engine::Bool _showButton);
    void updateHouseBuilded();
    void hovered();
    void unhovered();
    void showPictures();
    void hidePictures();
    void setPulse(Engine::Bool _on);
    void setGroupped(Engine::Bool _grouped);
    void build();
    static void onBuildClick(Engine::cView* _sender);

    Engine::UInt getIndex() const { return m_index; }
    Engine::Bool isBuilt() const { return m_built; }
    Engine::Bool isGrouped() const { return m_grouped; }
    Engine::UInt getColour() const { return m_colour; }
    Engine::UInt getLevel() const { return m_level; }
    Engine::UInt getUpgrade() const { return m_upgrade; }
    Engine::UInt getStarsCost() const { return m_starsCost; }
    Engine::UInt getHouseType() const { return m_type; }
    Engine::UInt getNeedHouse() const { return m_needHouse; }
    const Engine::WString& getNumberString() const { return m_numberString; }
    Engine::cTextAnimButton* getBuildButton() const { return m_buildButton; }
    const std::vector<Engine::cButtonPrototype*>& getPictures() const { return m_pictures; }
    Engine::Bool isPulsing() const { return m_pulsing; }
    /// Not built and its build button on the screen: the player can see its number and build it.
    Engine::Bool isOffered() const;

private:
    /// Whether the prerequisite house is built; a number naming no house counts as none.
    Engine::Bool isNeedHouseBuilt() const;

    std::vector<Engine::cButtonPrototype*> m_pictures; // children
    Engine::cTextAnimButton* m_buildButton;            // a child
    Engine::UInt m_index;
    Engine::Bool m_built = false;
    Engine::UInt m_colour = 0;
    Engine::UInt m_level = 0;
    Engine::UInt m_upgrade = 0;
    Engine::UInt m_starsCost = 0;
    Engine::UInt m_type = 0;
    Engine::UInt m_needHouse = NoHouse; // a list position
    Engine::Vector2 m_buildButtonPosition;
    Engine::WString m_numberString;
    std::vector<Engine::cPyroEffect*> m_effects; // children
    Engine::Bool m_grouped = false;
    Engine::Bool m_selected = false;
    // The selection pulse of the pictures.
    Engine::Bool m_pulsing = false;
    Engine::Float m_alpha = 1.0f;
    Engine::Float m_low = 0.0f;
    Engine::Float m_high = 1.0f;
    Engine::Float m_halfPeriod = 1.0f; // seconds
    Engine::Float m_elapsed = 0.0f;
    Engine::Bool m_rising = false;
};

/// The yes/no panel of a build button: the house's price, and yes pays and builds.
class cHousePanel : public Engine::cBorder, public Engine::cSingleton<cHousePanel>
{
public:
    using Engine::cSingleton<cHousePanel>::getInstance;

    explicit cHousePanel(Engine::cView* _parent);
    ~cHousePanel() noexcept(false) override;
    void loadXML(Engine::iXML* _xml) override;

    /// Shown, the panel takes the keys of its answer.
    void showPanel(Engine::UInt _index);
    void hidePanel();
    void setHouse(Engine::UInt _index);
    static void onYes(Engine::cView* _sender);
    static void onNo(Engine::cView* _sender);

    Engine::UInt getCost() const { return m_cost; }
    Engine::cTextAnimButton* getYesButton() const { return m_yes; }
    Engine::cAnimButton* getNoButton() const { return m_no; }
    Engine::cTextLine* getTypeText(Engine::UInt _type) const { return _type == 0 ? m_textType0 : m_textType1; }

private:
    Engine::cTextAnimButton* m_yes; // children
    Engine::cAnimButton* m_no;
    cPriceLook m_priceLook;
    Engine::UInt m_cost = 0;
    Engine::UInt m_colour = 0;
    Engine::UInt m_level = 0;
    Engine::UInt m_upgrade = 0;
    std::vector<Engine::cPicture*> m_faces; // children, kept hidden
    Engine::cTextLine* m_textType0;
    Engine::cTextLine* m_textType1;
};
