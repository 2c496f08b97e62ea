#pragma once
#include "src/Comics/ComicsItem.h"
#include "src/Effects/FadeEffect.h"

#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/Back.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/TextLine.h"

#include <list>
#include <vector>

namespace Engine
{
class cTextAnimButton;
struct sSoundInstance;
} // namespace Engine

/// A key of a scene's camera: where it looks, how near, from which scene time, and how the way from the
/// previous key eases (0 linear, 1 quadratic, any other value cubic ease-in-out).
class cCameraProperty
{
public:
    virtual ~cCameraProperty() = default;
    /// "pos", "time", "scale" and "movement"; a missing key leaves its field.
    virtual void loadXML(Engine::iXML* _xml);

    Engine::Vector2 position{};
    Engine::Float scale = 1.0f;
    Engine::Float time = 0.0f;
    Engine::UInt movement = 0;
};

/// The comic cut-scene player: one comic of "Comics/Comics.xml" ("Comics1" the intro, "Comics2" the
/// ending) as a sequence of scenes, each a timeline of texts and pictures seen through a moving camera.
/// Next fast-forwards the scene to its next stop time (the show time of a multi-line text) at 100 times
/// the game speed, or goes to the next scene; skip ends the comic. Scenes change behind a fade to black,
/// and the end fades to black and hands over to the application. A root view.
class cComics : public Engine::cBack, public Engine::cSingleton<cComics>
{
public:
    using Engine::cSingleton<cComics>::getInstance;

    /// The single-line text of a scene: shown at once for its whole scene; the camera scales its letters.
    class cComicsText : public cComicsItem<Engine::cTextLine>
    {
    public:
        explicit cComicsText(Engine::cView* _parent) : cComicsItem<Engine::cTextLine>(_parent) {}
        /// The text line's keys only: no timing.
        void loadXML(Engine::iXML* _xml) override;
        virtual Engine::Float& getBaseMultiplier() { return m_baseMultiplier; }
        virtual Engine::Vector2& getBasePosition() { return m_basePosition; }

    private:
        Engine::Float m_baseMultiplier = 1.0f;
        Engine::Vector2 m_basePosition{};
    };

    /// The picture of a scene with its particle effects.
    class cComicsPyroItem : public cComicsItem<cComicsPicture>
    {
    public:
        explicit cComicsPyroItem(Engine::cView* _parent) : cComicsItem<cComicsPicture>(_parent) {}
        /// Moves the picture and keeps each effect at its offset, scaled by the effect's particle scale.
        void setPosition(const Engine::Vector2& _position) override;
        virtual void setEffectsScale(const Engine::Float& _scale);
        /// Comes into view and starts every effect afresh.
        virtual void startShowing();
        /// Starts the fade-out and stops the effects' emission.
        virtual void startHiding();
    };

    using cStaticPicture = cComicsItem<Engine::cPicture>;
    using cMultilineItem = cComicsItem<Engine::cMultilineText>;

    struct sScene
    {
        std::vector<cComicsText*> texts; // the items are children of the player
        std::vector<cMultilineItem*> multilineTexts;
        std::vector<cComicsPyroItem*> pictures;
        std::vector<cCameraProperty> cameras; // in time order, the last one at the scene's end time
        std::list<Engine::Float> stopTimes;   // the multi-line texts' show times
        Engine::Float duration = 0.0f;
        std::vector<cStaticPicture*> staticPictures;
    };

    /// The player of comic _index (0 the intro, 1 the ending); reads the layout.
    explicit cComics(Engine::Int _index);
    ~cComics() noexcept(false) override;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;
    void enabled() override;
    void disabled() override;

    /// Builds the scenes of the comic; "Comics scenes not found" for a comic without scenes.
    void loadScenes();
    /// Fades in, shows the player and starts the comic's sound.
    void startComics();
    /// Fades to black and then ends the comic; the game runs at normal speed again.
    void finishComics();

    static void onNextScene(Engine::cView* _button);
    static void onSkipComics(Engine::cView* _button);
    static void onFadeOutComics(void* _data);

    Engine::Int getComicsIndex() const { return m_index; }
    /// The comic's layout node exists.
    Engine::Bool isFound() const { return m_found; }
    const std::vector<sScene>& getScenes() const { return m_scenes; }
    const std::list<Engine::Float>& getStopTimes() const { return m_stopTimes; }
    Engine::Float getSceneTime() const { return m_sceneTime; }
    Engine::UInt getCurrentScene() const { return m_currentScene; }
    Engine::UInt getNextScene() const { return m_nextScene; }
    Engine::Bool isSwitching() const { return m_switching; }
    Engine::cTextAnimButton* getNextButton() const { return m_nextButton; }
    Engine::cTextAnimButton* getSkipButton() const { return m_skipButton; }
    cFadeEffect* getFade() const { return m_fade; }
    Engine::sSoundInstance* getSound() const { return m_sound; }
    /// The camera's position and scale at a scene time.
    static void cameraAt(const std::vector<cCameraProperty>& _cameras, Engine::Float _time, Engine::Vector2& _position,
                         Engine::Float& _scale);
    /// The eased progress between two camera keys.
    static Engine::Float ease(Engine::Float _t, Engine::UInt _movement);

private:
    void loadScene(Engine::iXML* _scene, sScene& _target);
    void goToNextScene();
    void changeScene();
    void applyCamera();
    void setTimeScale(Engine::Float _scale);
    void dropSound();

    std::vector<sScene> m_scenes;
    std::list<Engine::Float> m_stopTimes;
    Engine::cTextAnimButton* m_nextButton; // children: the view tree deletes them
    Engine::cTextAnimButton* m_skipButton;
    cFadeEffect* m_fade;
    cFadeEffect::sParams m_startFade{0.0f, 0.33f, nullptr, nullptr};
    cFadeEffect::sParams m_finishFade{1.0f, 0.5f, &cComics::onFadeOutComics, nullptr};
    cFadeEffect::sParams m_sceneInFade{0.0f, 0.33f, nullptr, nullptr};
    cFadeEffect::sParams m_sceneOutFade{1.0f, 0.5f, nullptr, nullptr};
    Engine::Float m_playingDepth = 0.0f;
    Engine::Float m_layoutDepth = 0.0f;
    Engine::Float m_sceneTime = 0.0f;
    Engine::UInt m_currentScene = 0;
    Engine::UInt m_nextScene = 0;
    Engine::Int m_index;
    Engine::Bool m_switching = false;
    Engine::Bool m_found = false;
    Engine::Bool m_started = false;     // the comics module started the comic
    Engine::Bool m_fastForward = false; // next raised the game's time scale
    Engine::Bool m_finishing = false;   // the end has begun
    Engine::sSoundInstance* m_sound = nullptr; // owned
    Engine::iXML* m_comicNode = nullptr;       // the document stays with the resource manager
};
