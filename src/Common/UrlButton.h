#pragma once
#include "engine/base/Types.h"
#include "engine/UI/TextButton.h"

/// A text button that carries a web address from its layout ("url", which may be a string-table key).
/// A click only writes "Open url: " and the address to the syslog (nothing is opened), puts the layout's
/// "StringClicked" on its label so that the player sees the click arrived and what came of it, then calls
/// the click callback its owner set. The button's own click handler stays in place: the click-callback
/// accessors read and write the owner's callback beside it.
class cUrlButton : public Engine::cTextAnimButton
{
public:
    explicit cUrlButton(Engine::cView* _parent = nullptr);
    ~cUrlButton() noexcept(false) override = default;

    void loadXML(Engine::iXML* _xml) override;
    Engine::fViewCallback getOnClick() const override { return m_furtherClick; }
    void setOnClick(const Engine::fViewCallback& _callback) override { m_furtherClick = _callback; }

    const Engine::WString& getUrl() const { return m_url; }

    static void onClick(Engine::cView* _self);

private:
    Engine::WString m_url;
    Engine::WString m_clicked; // the label after a click; none keeps the label
    Engine::fViewCallback m_furtherClick = nullptr;
};
