#pragma once
#include "src/Common/DynamicControl.h"

#include "engine/base/Types.h"
#include "engine/UI/Picture.h"

class cItem;

namespace Engine
{
class iXML;
}

/// The highlight over a hinted board item: fades in when shown, fades out and hides when hidden. Its
/// item keeps it for the next highlight and deletes it with itself.
class cComboHighlightEffect : public cDynamicControl<Engine::cPicture>
{
public:
    using tBase = cDynamicControl<Engine::cPicture>;

    explicit cComboHighlightEffect(Engine::cView* _parent);
    cComboHighlightEffect(const cComboHighlightEffect& _source) = default;
    ~cComboHighlightEffect() noexcept(false) override;

    void loadXML(Engine::iXML* _xml) override;

    using tBase::show;
    /// Fades in from alpha 0, cancelling a fade-out under way; the item is not used.
    virtual void show(cItem* _item);
    /// Fades out, then hides (the view's own hide, through a view pointer, hides at once).
    virtual void hide();

    static void onHide(tBase* _effect);

private:
    Engine::Float m_showTime = 1.0f; // seconds of the fade-in
    Engine::Float m_hideTime = 1.0f; // seconds of the fade-out
};
