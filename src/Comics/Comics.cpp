/*
 * Plays one comic as a chain of timed scenes. Construction reads the layout, loadScenes() turns
 * the comic's node into items and camera keys, and until then process() leaves the timeline alone.
 * On each frame process() advances the scene clock or waits out a fade and changes scene, after
 * which applyCamera() places the items. The buttons reach the player through its singleton and
 * either speed up the game's clock, move on a scene or end the comic. The last scene and Skip both
 * lead to finishComics(), whose fade ends in onFadeOutComics(), where the application is told.
 */
#include "src/Comics/Comics.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/loop/Logic.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/SoundMixer.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/Registry.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/TextButton.h"
#include "src/Common/Shell.h"
#include "src/Common/GameSounds.h"
#include "src/Common/LayoutNodes.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

namespace
{
const char* const FILE_NAME = "Comics/Comics.xml";
// Next runs the scene this many times faster until its next stop time.
constexpr Float FAST_FORWARD = 100.0f;

/// Position and scale of a picture or text seen through the camera.
Vector2 throughCamera(const Vector2& _base, const Vector2& _camera, Float _scale)
{
    // The camera's own point stays put and the rest spreads away from it as the scale grows: base
    // (300, 200), camera (100, 100) and scale 2 give (500, 300). Scale 1 returns the base.
    return _camera + (_base - _camera) * _scale;
}
} // namespace

void cCameraProperty::loadXML(iXML* _xml)
{
    readAttribute(_xml, L"pos", position);
    readAttribute(_xml, L"time", time);
    readAttribute(_xml, L"scale", scale);
    readAttribute(_xml, L"movement", movement);
}

// Calls the text line's loader directly, so the item's show and showing times stay 0: the text
// appears without a fade, never times out and adds nothing to the scene's end time.
void cComics::cComicsText::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cTextLine::loadXML(_xml);
    m_baseMultiplier = getMultiplier();
    m_basePosition = getPosition();
    TRACE_END("void cComics::cComicsText::loadXML(iXML* _xml)")
}

void cComics::cComicsPyroItem::setPosition(const Vector2& _position)
{
    TRACE_BEGIN
    cControl::setPosition(_position);
    // The offset grows with the effect's scale: an offset of 10 at scale 1.5 puts the effect 15
    // from the picture.
    for (const sEffect& entry : getEffects())
        entry.effect->setPosition(_position + entry.offset * entry.effect->getPyroData().scale);
    TRACE_END("void cComics::cComicsPyroItem::setPosition(const Vector2& _position)")
}

void cComics::cComicsPyroItem::setEffectsScale(const Float& _scale)
{
    for (const sEffect& entry : getEffects())
        entry.effect->setPyroScale(_scale);
}

void cComics::cComicsPyroItem::startShowing()
{
    TRACE_BEGIN
    comeIntoView();
    for (const sEffect& entry : getEffects())
    {
        if (entry.effect->getEmitter())
            entry.effect->resetParticles();
        entry.effect->start(0.0f, false, nullptr, nullptr);
        entry.effect->show();
    }
    TRACE_END("void cComics::cComicsPyroItem::startShowing()")
}

void cComics::cComicsPyroItem::startHiding()
{
    beginHiding();
    for (const sEffect& entry : getEffects())
        entry.effect->setRunning(false);
}

cComics::cComics(Int _index)
    : cBack(nullptr), m_nextButton(new cTextAnimButton(this)), m_skipButton(new cTextAnimButton(this)),
      m_fade(new cFadeEffect(1.0f)), m_index(_index)
{
    // The buttons and the fade must exist before loadXML(), which fills them from the layout.
    TRACE_BEGIN
    m_fade->setParent(this);
    loadXML(cResourceManager::getInstance()->getXML(FILE_NAME));
    TRACE_END("cComics::cComics(Int _index)")
}

cComics::~cComics() noexcept(false)
{
    TRACE_BEGIN
    // A fast run never outlives its comic, however the comic ends.
    if (m_fastForward)
        setTimeScale(1.0f);
    dropSound();
    TRACE_END_UNLESS_UNWINDING("cComics::~cComics()")
}

void cComics::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBack::loadXML(_xml);
    loadChildInto(_xml, "NextButton", m_nextButton);
    loadChildInto(_xml, "SkipButton", m_skipButton);
    loadChildInto(_xml, "Fade", m_fade);
    m_nextButton->setOnClick(&cComics::onNextScene);
    m_skipButton->setOnClick(&cComics::onSkipComics);
    // With the Next button at depth 10 the fade plays at 9. Its layout depth is kept aside, and
    // finishComics() puts it back for the closing fade.
    m_playingDepth = m_nextButton->getDeep() - 1.0f;
    m_layoutDepth = m_fade->getDeep();
    m_fade->setDeep(m_playingDepth);
    m_comicNode = nullptr;
    // Nodes are numbered from 1, so index 0 reads "Comics1". While the node is null, loadScenes()
    // returns without building or throwing.
    m_found = _xml->get("Comics" + std::to_string(m_index + 1), m_comicNode) && m_comicNode;
    TRACE_END("void cComics::loadXML(iXML* _xml)")
}

void cComics::loadScene(iXML* _scene, sScene& _target)
{
    TRACE_BEGIN
    Float end = 0.0f;
    // Collects the latest moment an item or camera key reaches: a text box shown at 4 for 3
    // seconds raises it to 7. It times the closing camera key, not the scene's length.
    auto extend = [&end](Float _time) { end = std::max(end, _time); };
    forEachChildOf(_scene, "Texts", [&](iXML* _node) {
        auto* item = new cComicsText(this);
        item->loadXML(_node);
        _target.texts.push_back(item);
        extend(item->getTimeShow() + item->getTimeShowing());
    });
    forEachChildOf(_scene, "MultilineTexts", [&](iXML* _node) {
        auto* item = new cMultilineItem(this);
        item->loadXML(_node);
        _target.multilineTexts.push_back(item);
        // Only multi-line texts make stops. process() compares just the front of the list, so
        // stops are met in the order of the layout.
        _target.stopTimes.push_back(item->getTimeShow());
        extend(item->getTimeShow() + item->getTimeShowing());
    });
    forEachChildOf(_scene, "Pictures", [&](iXML* _node) {
        auto* item = new cComicsPyroItem(this);
        item->loadXML(_node);
        _target.pictures.push_back(item);
        extend(item->getTimeShow() + item->getTimeShowing());
    });
    forEachChildOf(_scene, "StaticPictures", [&](iXML* _node) {
        auto* item = new cStaticPicture(this);
        item->loadXML(_node);
        _target.staticPictures.push_back(item);
        extend(item->getTimeShow() + item->getTimeShowing());
    });

    cCameraProperty working;
    iXML* cameras = nullptr;
    if (_scene->get("Cameras", cameras) && cameras)
    {
        const UInt count = cameras->getChildCount();
        for (UInt k = 1; k <= count; ++k)
        {
            iXML* node = nullptr;
            if (!cameras->get("p" + std::to_string(k), node) || !node)
                continue;
            // One working key serves all nodes. Position and movement start afresh, while a
            // missing "scale" or "time" keeps the previous key's value: after a key of scale 2,
            // one without "scale" is also 2.
            working.position = Vector2();
            working.movement = 0;
            working.loadXML(node);
            _target.cameras.push_back(working);
            extend(working.time);
        }
    }
    else
        _target.cameras.push_back(working);
    // The closing key repeats the last one at the end time, so the camera rests there. A scene
    // without "Cameras" gets the default key twice, at 0 and at the end.
    cCameraProperty last = working;
    last.time = end;
    _target.cameras.push_back(last);
    // This attribute alone decides when process() leaves the scene. Without it the duration stays
    // 0 and the scene is left at once.
    readAttribute(_scene, L"TimeShowing", _target.duration);
    TRACE_END("void cComics::loadScene(iXML* _scene, sScene& _target)")
}

void cComics::loadScenes()
{
    TRACE_BEGIN
    if (!m_comicNode)
        return;
    const UInt count = m_comicNode->getChildCount();
    m_scenes.clear();
    m_scenes.resize(count);
    for (UInt k = 1; k <= count; ++k)
    {
        iXML* scene = nullptr;
        // A scene numbered past the count is never read; a missing number stays an empty scene of no length.
        if (m_comicNode->get("Scene" + std::to_string(k), scene) && scene)
            loadScene(scene, m_scenes[k - 1]);
    }
    if (m_scenes.empty())
        throw cString(String(FILE_NAME) + ": Comics scenes not found");
    m_currentScene = 0;
    m_nextScene = 0;
    // A copy, because process() removes stops as they pass while the scene keeps its full list.
    m_stopTimes = m_scenes[0].stopTimes;
    TRACE_END("void cComics::loadScenes()")
}

void cComics::startComics()
{
    TRACE_BEGIN
    m_started = true;
    logToSyslog("Comic " + std::to_string(m_index + 1) + " started");
    m_fade->fadeTo(m_startFade);
    enable();
    show();
    dropSound();
    if (cGameSounds* sounds = cGameSounds::getInstance())
        m_sound = sounds->createSound("Comics" + std::to_string(m_index + 1), false, true);
    const cLogic* logic = cLogic::getInstance();
    // A comic started while the logic is paused holds its sound back; process() plays it once it
    // runs and finds the paused flag set.
    if (m_sound && logic && logic->isPaused())
        if (cSoundMixer* mixer = cSoundMixer::getInstance())
            mixer->pauseSound(m_sound);
    // Only the comic with index 1 silences the music; finishComics() tests the same index to bring
    // it back, so the two must agree.
    if (m_index == 1)
        if (cGameSounds* sounds = cGameSounds::getInstance())
            sounds->stopMusic();
    TRACE_END("void cComics::startComics()")
}

void cComics::process()
{
    TRACE_BEGIN
    cBack::process();
    // Stands before the checks below, so the sound resumes even while a scene change holds the
    // timeline.
    if (m_sound && m_sound->paused)
    {
        m_sound->paused = false;
        if (cSoundMixer* mixer = cSoundMixer::getInstance())
            mixer->play(m_sound);
    }
    if (!isShown() || !isEnabled() || getFadeState() != eFade::None || m_finishing || m_scenes.empty())
        return;
    if (!m_switching && m_sceneTime >= m_scenes[m_currentScene].duration)
    {
        goToNextScene();
        return;
    }
    // While the screen darkens, neither clock nor camera runs and the old scene stays as it was.
    // Once the fade is done, the new scene is placed at time 0 in the same frame.
    if (m_switching && !m_fade->isFinished())
        return;
    if (m_switching)
        changeScene();
    else
    {
        m_sceneTime += cTimer::getInstance()->getFrameTime();
        // Reaching a stop ends a fast run. At most one stop is taken per frame.
        if (!m_stopTimes.empty() && m_stopTimes.front() <= m_sceneTime)
        {
            m_stopTimes.pop_front();
            setTimeScale(1.0f);
        }
    }
    applyCamera();
    TRACE_END("void cComics::process()")
}

void cComics::goToNextScene()
{
    // Runs ahead of m_currentScene until changeScene() catches up. With three scenes, leaving
    // index 2 makes it 3 and the comic ends.
    TRACE_BEGIN
    ++m_nextScene;
    if (m_nextScene < m_scenes.size())
    {
        m_fade->fadeTo(m_sceneOutFade);
        m_sceneTime = 0.0f;
        m_switching = true;
    }
    else
        finishComics();
    TRACE_END("void cComics::goToNextScene()")
}

void cComics::changeScene()
{
    TRACE_BEGIN
    m_switching = false;
    m_fade->fadeTo(m_sceneInFade);
    // The leaving scene must be picked before m_currentScene moves on. Its items are hidden and
    // disabled, not deleted, as they remain children of the player.
    const sScene& old = m_scenes[m_currentScene];
    auto leave = [](cView* _item) {
        _item->hide();
        _item->disable();
    };
    std::for_each(old.texts.begin(), old.texts.end(), leave);
    std::for_each(old.multilineTexts.begin(), old.multilineTexts.end(), leave);
    std::for_each(old.pictures.begin(), old.pictures.end(), leave);
    std::for_each(old.staticPictures.begin(), old.staticPictures.end(), leave);
    m_currentScene = m_nextScene;
    logToSyslog("Comic " + std::to_string(m_index + 1) + " scene " + std::to_string(m_currentScene + 1));
    m_stopTimes = m_scenes[m_currentScene].stopTimes;
    m_sceneTime = 0.0f;
    TRACE_END("void cComics::changeScene()")
}

Float cComics::ease(Float _t, UInt _movement)
{
    if (_movement == 0)
        return _t;
    const Float power = _movement == 1 ? 2.0f : 3.0f;
    // Two mirrored halves meet at 0.5. With movement 1, 0.25 gives 0.125 and 0.75 gives 0.875;
    // with the cubic, 0.25 gives 0.0625.
    if (_t <= 0.5f)
        return 0.5f * std::pow(2.0f * _t, power);
    return 1.0f - 0.5f * std::pow(2.0f * (1.0f - _t), power);
}

void cComics::cameraAt(const std::vector<cCameraProperty>& _cameras, Float _time, Vector2& _position, Float& _scale)
{
    if (_cameras.empty())
    {
        _position = Vector2();
        _scale = 1.0f;
        return;
    }
    // Before the first key the first key holds.
    std::size_t current = 0;
    // Takes the last key already reached, which relies on keys in time order; of two keys at the
    // same time the later one wins.
    for (std::size_t i = 0; i < _cameras.size(); ++i)
        if (_cameras[i].time <= _time)
            current = i;
    const cCameraProperty& from = _cameras[current];
    if (current + 1 == _cameras.size())
    {
        _position = from.position;
        _scale = from.scale;
        return;
    }
    const cCameraProperty& to = _cameras[current + 1];
    const Float span = to.time - from.time;
    // Keys that share a time would divide by zero; the way between them counts as finished
    // instead.
    Float t = span > 0.0f ? (_time - from.time) / span : 1.0f;
    // The key being approached chooses the easing. From scale 1 at 0 to scale 2 at 4 seconds, time
    // 1 gives 1.25 with movement 0 and 1.125 with movement 1.
    t = ease(std::clamp(t, 0.0f, 1.0f), to.movement);
    _position = from.position + (to.position - from.position) * t;
    _scale = from.scale + (to.scale - from.scale) * t;
}

// Works from the recorded base values on every frame, so scaling never builds up. Needs at least
// one scene, which process() checks first.
void cComics::applyCamera()
{
    TRACE_BEGIN
    const sScene& scene = m_scenes[m_currentScene];
    Vector2 camera;
    Float scale = 1.0f;
    cameraAt(scene.cameras, m_sceneTime, camera, scale);
    for (cComicsPyroItem* picture : scene.pictures)
    {
        const Vector3& base = picture->getBaseScale();
        picture->setScale(Vector3(base.x * scale, base.y * scale, base.z * scale));
        if (picture->getResize())
            picture->setSize(picture->getBaseSize() * scale);
        // Must come before setPosition(), which spaces the effects by their particle scale.
        picture->setEffectsScale(scale);
        picture->setPosition(throughCamera(picture->getBasePosition(), camera, scale));
        // An item stays active after it has faded out, so it comes into view only once.
        if (!picture->isActive() && m_sceneTime >= picture->getTimeShow())
            picture->startShowing();
    }
    // Static pictures and multi-line texts ignore the camera; only their show time counts.
    for (cStaticPicture* picture : scene.staticPictures)
        if (!picture->isActive() && m_sceneTime >= picture->getTimeShow())
            picture->comeIntoView();
    for (cComicsText* text : scene.texts)
    {
        text->setMultiplier(text->getBaseMultiplier() * scale);
        text->setPosition(throughCamera(text->getBasePosition(), camera, scale));
        if (!text->isActive())
            text->comeIntoView();
    }
    for (cMultilineItem* text : scene.multilineTexts)
        if (!text->isActive() && m_sceneTime >= text->getTimeShow())
            text->comeIntoView();
    TRACE_END("void cComics::applyCamera()")
}

void cComics::onNextScene(cView*)
{
    TRACE_BEGIN
    cComics* comics = getInstance();
    if (!comics || comics->m_finishing)
        return;
    // With stops at 3 and 7, Next pressed at 1 runs to 3, pressed again runs to 7, and a third
    // press leaves the scene.
    if (!comics->m_stopTimes.empty())
        comics->setTimeScale(FAST_FORWARD);
    else
        comics->goToNextScene();
    TRACE_END("void cComics::onNextScene(cView* _button)")
}

void cComics::onSkipComics(cView*)
{
    TRACE_BEGIN
    if (cComics* comics = getInstance())
        comics->finishComics();
    TRACE_END("void cComics::onSkipComics(cView* _button)")
}

void cComics::finishComics()
{
    TRACE_BEGIN
    // The timeline, a button and a caller may all end the comic; it ends once.
    if (m_finishing)
        return;
    // Set before anything else, so that process() no longer advances the timeline and Next is
    // ignored during the closing fade.
    m_finishing = true;
    setParent(nullptr);
    lock();
    m_fade->setDeep(m_layoutDepth);
    dropSound();
    setTimeScale(1.0f);
    if (m_index == 1)
        if (cGameSounds* sounds = cGameSounds::getInstance())
            sounds->playMusic();
    // A started comic ends later, when the fade calls onFadeOutComics(). The direct call may
    // discard this player, so no member may be used after it.
    if (m_started)
        m_fade->fadeTo(m_finishFade);
    else
        onFadeOutComics(this); // nothing on screen to fade: a comic the module never started ends at once
    TRACE_END("void cComics::finishComics()")
}

void cComics::onFadeOutComics(void*)
{
    TRACE_BEGIN
    if (const cComics* comics = getInstance())
        logToSyslog("Comic " + std::to_string(comics->m_index + 1) + " finished");
    // The player is looked up again after this call rather than kept across it, as it may be gone
    // by then.
    if (iShell* application = iShell::getInstance())
        application->comicsFinished();
    // The comics module discards the player it ran; one it never started would stay and block the next comic.
    if (cComics* comics = getInstance(); comics && !comics->m_started)
        DISCARD(comics);
    TRACE_END("void cComics::onFadeOutComics(void* _data)")
}

void cComics::enabled()
{
    TRACE_BEGIN
    UI::addToProcess(this);
    if (m_sound)
    {
        m_sound->paused = false;
        if (cSoundMixer* mixer = cSoundMixer::getInstance())
            mixer->play(m_sound);
    }
    TRACE_END("void cComics::enabled()")
}

void cComics::disabled()
{
    TRACE_BEGIN
    UI::removeFromProcess(this);
    cSoundMixer* mixer = cSoundMixer::getInstance();
    if (m_sound && mixer && mixer->isPlaying(m_sound))
        mixer->pauseSound(m_sound);
    // Leaving the comic (a module switch) during a fast run leaves the game at normal speed.
    if (m_fastForward)
        setTimeScale(1.0f);
    TRACE_END("void cComics::disabled()")
}

void cComics::setTimeScale(Float _scale)
{
    if (cTimer* timer = cTimer::getInstance())
        timer->setTimeScale(_scale);
    // Marks a fast run as this player's own, so disabled() and the destructor reset the clock only
    // when needed.
    m_fastForward = _scale != 1.0f;
}

void cComics::dropSound()
{
    if (!m_sound)
        return;
    // The sound is stopped before it is deleted, so the mixer is not left playing a freed
    // instance. Clearing the pointer lets finishComics() and the destructor both call this.
    if (cSoundMixer* mixer = cSoundMixer::getInstance(); mixer && mixer->isPlaying(m_sound))
        mixer->stop(m_sound);
    delete m_sound;
    m_sound = nullptr;
}
