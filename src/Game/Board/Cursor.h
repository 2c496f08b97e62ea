#pragma once
#include "src/Common/DynamicControl.h"

#include "engine/base/Singleton.h"
#include "engine/UI/Picture.h"

class cItem;

/// The picture that marks the item the player picked for a swap. It sits under that item while it is
/// selected, fading in; deselecting fades it out and hands it back to the board, hidden; an item that
/// goes away gives it back at once, so that it never dies with the item.
class cCursor : public cDynamicControl<Engine::cPicture>, public Engine::cSingleton<cCursor>
{
public:
    using Engine::cSingleton<cCursor>::getInstance;

    explicit cCursor(Engine::cView* _parent);
    ~cCursor() noexcept(false) override;

    /// The picture keys, then "ShowTime" and "HideTime" (seconds of the fades).
    void loadXML(Engine::iXML* _xml) override;

    /// Moves under the item and fades in from nothing; a fade out still running is forgotten.
    virtual void selectItem(cItem* _item);
    /// Fades out from the alpha it has, then goes back under the board, hidden.
    virtual void deselect();
    /// Back under the board, hidden, at once.
    virtual void clear();

    static void onHide(cDynamicControl<Engine::cPicture>* _self);

    Engine::Float getShowTime() const { return m_showTime; }
    Engine::Float getHideTime() const { return m_hideTime; }

private:
    Engine::Float m_showTime = 1.0f;
    Engine::Float m_hideTime = 1.0f;
};
