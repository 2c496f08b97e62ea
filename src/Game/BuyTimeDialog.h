#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/Registry.h"
#include "src/Common/Dialog.h"

#include <map>

namespace Engine
{
class cTextAnimButton;
}

class cCompositeButton;
class cCurrencyText;
class cScrollableList;

/// Packs of extra budget for stars, one button each in a scrollable list, over the player's stars. A
/// pack pays at once; its amount flies to the time bar and is added there as an animated change.
class cBuyTimeDialog : public cDialog, public Engine::cSingleton<cBuyTimeDialog>
{
public:
    using Engine::cSingleton<cBuyTimeDialog>::getInstance;

    /// A pack's budget and its price in stars.
    struct sPack
    {
        Engine::UInt amount = 0;
        Engine::ULong price = 0;
    };

    explicit cBuyTimeDialog(Engine::cView* _parent);
    ~cBuyTimeDialog() noexcept(false) override;

    void loadXML(Engine::iXML* _xml) override;
    void enabled() override;
    void show() override;
    /// A click outside leaves the dialog open.
    void closedByMouse() override {}
    /// The stars and which packs the player can pay for.
    virtual void updatePacks();

    static void onButton(Engine::cView* _self);
    /// The flight's end: _data is an owned UInt with the amount bought.
    static void onEffect(void* _data);

    Engine::cTextAnimButton* getBackButton() const { return m_backButton; }
    cScrollableList* getList() const { return m_list; }
    cCurrencyText* getStarsText() const { return m_starsText; }
    const std::map<cCompositeButton*, sPack, Engine::UI::sViewOrder>& getPacks() const { return m_packs; }

private:
    Engine::cTextAnimButton* m_backButton; // children: the tree deletes them
    std::map<cCompositeButton*, sPack, Engine::UI::sViewOrder> m_packs; // the buttons are children; the map only refers to them
    cScrollableList* m_list;
    cCurrencyText* m_starsText;
    Engine::Float m_effectMoveSpeed = 500.0f;
};
