#pragma once
#include "src/Tutorial/Tip.h"

#include "engine/base/Math.h"
#include "engine/base/Types.h"

#include <array>

namespace Engine
{
class cBorder;
class cMultilineText;
class cPicture;
class cTextAnimButton;
} // namespace Engine

/// The tip window: a text box with an optional OK button, an arrow that bobs towards the target point,
/// and a frame over the target rectangle with four arrows bobbing around its edges. It may follow a board
/// item as the item falls or moves, and closes by itself when the item goes. An auto-close tip also closes
/// on Escape or a press anywhere but its button, once its block-close time is over.
class cBlockingTip : public iTip
{
public:
    /// _centre: the middle of the screen, towards which the arrow leans and where a tip without target sits.
    explicit cBlockingTip(const Engine::Vector2& _centre);
    /// The frame over the target is a view of its own: it goes with the window.
    ~cBlockingTip() noexcept(false) override;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;
    Engine::Bool pointInRect(const Engine::Vector2& _point) override;
    void close() override;
    void closedByEscape() override;
    void closedByMouse() override;
    void showed() override;
    void hid() override;
    /// The pointer reaches what the tip points at: the item it follows and a button at its target.
    Engine::Bool letsThrough(const Engine::cView* _view) const override;

    void setTargetPosition(const Engine::Vector2& _target, Engine::Float _angle) override;
    void setShowArrow(Engine::Bool _show) override;
    void setTipRect(const Engine::cRect& _rect) override;
    void setText(const Engine::WString& _text) override;
    Engine::WString getText() const override;
    void setAutoclose(Engine::Bool _autoclose) override;
    void setShowButton(Engine::Bool _show) override;
    void setBlockCloseTimer(Engine::Float _seconds) override;
    Engine::Vector2 getTargetPosition() const override { return m_target; }
    iTipItem* getItem() const override { return m_item; }
    void update() override;

    virtual Engine::Bool getAutoclose() const { return m_autoclose; }
    /// Follows _item when it is idle; null stops following; a busy item is ignored.
    virtual void setItem(iTipItem* _item);
    virtual void updateTextPosition();
    virtual void updateAnimation(Engine::Float _dt);
    /// Texts, arrows and frame hidden, no item, auto-close on.
    virtual void reset();

    static void onButtonClick(Engine::cView* _button);

    Engine::cPicture* getTextGround() const { return m_textGround; }
    Engine::cMultilineText* getTipText() const { return m_tipText; }
    Engine::cTextAnimButton* getOkButton() const { return m_okButton; }
    Engine::cPicture* getSelectArrow() const { return m_selectArrow; }
    Engine::cPicture* getRectArrow(Engine::UInt _index) const { return m_rectArrows[_index]; } // top, left, right, bottom
    Engine::cBorder* getSelectRect() const { return m_selectRect; }
    const Engine::cRect& getTargetRect() const { return m_targetRect; }
    Engine::Float getArrowAngle() const { return m_arrowAngle; }
    const Engine::Vector2& getArrowBase() const { return m_arrowBase; }
    Engine::Bool isArrowShown() const { return m_showArrow; }
    Engine::Float getBlockCloseTimer() const { return m_blockCloseTimer; }

private:
    void dropSelectRect();

    iTipItem* m_item = nullptr;
    Engine::cControl* m_itemView = nullptr; // the item's view, checked for life before the item is asked
    Engine::Vector2 m_followOffset{};       // from the item to the middle of the frame that follows it
    // Children: the view tree deletes them.
    Engine::cPicture* m_textGround;
    Engine::cMultilineText* m_tipText;
    Engine::cTextAnimButton* m_okButton;
    Engine::cPicture* m_selectArrow;
    std::array<Engine::cPicture*, 4> m_rectArrows; // top, left, right, bottom
    std::array<Engine::Vector2, 4> m_rectArrowBases{};
    Engine::cBorder* m_selectRect = nullptr; // made per target rectangle beside the window, discarded with it
    Engine::iXML* m_layout = nullptr;        // the document stays with the resource manager
    Engine::cRect m_targetRect{};
    Engine::Vector2 m_target{-1.0f, -1.0f};
    Engine::Float m_arrowAngle = 0.0f; // degrees
    Engine::Vector2 m_arrowBase{};
    Engine::Float m_animationTime = 0.0f;
    Engine::Bool m_showArrow = false;
    Engine::Bool m_hasRectArrows = false;
    Engine::Bool m_autoclose = true;
    Engine::Float m_blockCloseTimer = 0.0f;
    Engine::Vector2 m_centre;
    Engine::Float m_arrowTargetDistance = 60.0f;
    Engine::Float m_arrowAnimSpeed = 1.0f;
    Engine::Float m_arrowAnimDistance = 0.0f;
    Engine::Float m_rectArrowAnimSpeed = 1.0f;
    Engine::Float m_rectArrowAnimDistance = 0.0f;
    Engine::Float m_rectArrowOffset = 0.0f;
    Engine::Float m_tipBlockDistance = 0.0f;
    Engine::Vector2 m_textBlockDistScale{1.0f, 1.0f};
};
