#pragma once
#include "engine/UI/Border.h"

namespace Engine
{
class cMultilineText;
class cTextAnimButton;

/// The engine's modal question: a framed panel with a message and a yes and a no button. While it is
/// enabled it keeps its owner disabled and answers yes when Enter or Space is released, no when Escape
/// is (or, where the caller gives Escape a callback of its own, that one); the answer goes to the caller's
/// callback with the panel. The panel is a root view, drawn and
/// processed on its own; without callbacks, or with a null one, an answer discards it.
class cYesNo : public cBorder
{
public:
    using onSelect = void (*)(cView*);

    /// Lays itself out from _layout ("UI/YesNo.xml" when null). _owner may be null.
    explicit cYesNo(cView* _owner, const char* _layout = nullptr);
    ~cYesNo() noexcept(false) override;

    void process() override;
    void loadXML(iXML* _xml) override;
    void showed() override;
    void enabled() override;
    void disabled() override;

    void setOnYes(onSelect _callback) { m_onYes = _callback; }
    void setOnNo(onSelect _callback) { m_onNo = _callback; }
    /// For a question whose no drops something: Escape then only puts the question away.
    void setOnEscape(onSelect _callback) { m_onEscape = _callback; }
    /// _self is one of the panel's buttons: the click callbacks and the key handlers.
    static void onYes(cView* _self);
    static void onNo(cView* _self);
    static void onEscape(cView* _self);

    cTextAnimButton* getYesButton() const { return m_yesButton; }
    cTextAnimButton* getNoButton() const { return m_noButton; }
    cMultilineText* getMessage() const { return m_message; }
    cView* getOwner() const { return m_owner; }

    /// Callers clear it before enabling the panel to keep Enter free.
    Bool m_enterIsYes = true;

private:
    static void onDefault(cView* _panel);
    static void answer(cView* _self, onSelect cYesNo::*_callback);

    cTextAnimButton* m_yesButton; // children: the tree deletes them
    cTextAnimButton* m_noButton;
    cMultilineText* m_message;
    onSelect m_onYes = onDefault;
    onSelect m_onNo = onDefault;
    onSelect m_onEscape = nullptr; // null: Escape answers no
    cView* m_owner;
    Float m_pauseYes = 0.0f; // seconds the yes button stays disabled after each showing
    Float m_yesCountdown = 0.0f;
};
} // namespace Engine
