#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "src/Common/Dialog.h"

namespace Engine
{
class cCheckButton;
class cProgressFloat;
class cScrollBox;
class cTextAnimButton;
} // namespace Engine

/// The settings dialog: sound and music volume sliders, each mirrored by a bar, a full-screen check box
/// and OK. Volumes apply live while a slider moves and are stored when the dialog closes (by OK,
/// Escape or a click outside alike); the full-screen setting is stored, and the mode change asked
/// for, when the box is clicked. The values live in the mixer (both volumes, with or without an audio
/// device) and the graphics device: the dialog keeps no copies and refreshes from them every time it
/// is shown.
class cOptions : public cDialog, public Engine::cSingleton<cOptions>
{
public:
    using Engine::cSingleton<cOptions>::getInstance;

    cOptions(Engine::cView* _parent, const Engine::String& _filename);
    ~cOptions() noexcept(false) override = default;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;
    void show() override;
    void showTransparently() override;
    void close() override;
    /// Puts the current volumes into the sliders and bars and the device's mode into the check box.
    virtual void update();

    static void onScrollChange(Engine::cView* _self, Engine::Float _val);
    static void onButtonClick(Engine::cView* _self);
    static void onFullscreenChange(Engine::cView* _self, Engine::Bool _checked);

    Engine::cTextAnimButton* getOkButton() const { return m_ok; }
    Engine::cScrollBox* getSoundSlider() const { return m_soundSlider; }
    Engine::cScrollBox* getMusicSlider() const { return m_musicSlider; }
    Engine::cProgressFloat* getSoundBar() const { return m_soundBar; }
    Engine::cProgressFloat* getMusicBar() const { return m_musicBar; }
    Engine::cCheckButton* getFullscreenCheck() const { return m_fullscreen; }

private:
    /// The four value controls from the mixer and the music voice.
    void showVolumes();
    /// The device's current mode, without calling the check callback.
    void showMode();

    Engine::cTextAnimButton* m_ok; // children: the tree deletes them
    Engine::cScrollBox* m_soundSlider;
    Engine::cScrollBox* m_musicSlider;
    Engine::cProgressFloat* m_soundBar;
    Engine::cProgressFloat* m_musicBar;
    Engine::cCheckButton* m_fullscreen;
};
