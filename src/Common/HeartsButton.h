#pragma once
#include "engine/base/Singleton.h"
#include "engine/UI/Button.h"

/// The play button that the shop screen and the level's finish panel share: one object, moved into
/// whichever screen shows it. It looks as "Shop/HeartsButton.xml" says, with the decorative pictures
/// listed there as its children. It keeps no count of lives: the hearts calls change nothing.
class cHeartsButton : public Engine::cAnimButton, public Engine::cSingleton<cHeartsButton>
{
public:
    using Engine::cSingleton<cHeartsButton>::getInstance;

    /// Builds the button under _parent (may be null) and reads its layout.
    explicit cHeartsButton(Engine::cView* _parent);
    ~cHeartsButton() noexcept(false) override = default;

    /// The button's own keys, then one picture per "Picture" of "Background", placed relative to the button.
    void loadXML(Engine::iXML* _xml_doc) override;

    /// Starts the level module.
    void play();
    void decHeartsCount() {}
    void addStars(Engine::Float _increase) { (void)_increase; }
};
