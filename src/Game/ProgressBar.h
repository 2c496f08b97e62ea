#pragma once
#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/UI/Back.h"
#include "engine/UI/ButtonPrototype.h"
#include "engine/UI/Picture.h"

#include <vector>

namespace Engine
{
class cProgressFloat;
class cPyroEffect;
class cTextLine;
class iFile;
} // namespace Engine

/// The level's score against its aim, as a vertical fill with crystal sockets on it. Each socket is a
/// gate: the progress stops at the next crystal not yet opened, and opening it (a crystal prize taken
/// on the board) lets the progress go on. The level's score is always this progress, truncated.
class cProgressBar : public Engine::cBack
{
public:
    /// The crystal shown in a socket once it is opened: a button that plays its frames when hovered
    /// and flares now and then.
    class cBarCrystal : public Engine::cButtonPrototype
    {
    public:
        explicit cBarCrystal(Engine::cView* _parent);
        cBarCrystal(const cBarCrystal& _source);
        ~cBarCrystal() noexcept(false) override = default;

        void process() override;
        void loadXML(Engine::iXML* _xml) override;
        void onAnimationEnd() override;
        void hovered() override;

        /// Starts the frame animation from its first frame.
        void play();
        Engine::cPyroEffect* getFlare() const { return m_flare; }

    private:
        Engine::Float m_flarePeriod = 0.0f;
        Engine::cPyroEffect* m_flare = nullptr; // a child, may be absent
    };

    /// One crystal's place on the bar, holding its crystal.
    class cCrystalSocket : public Engine::cPicture
    {
    public:
        explicit cCrystalSocket(Engine::cView* _parent);
        /// Copies the picture and the value, with a hidden copy of the crystal.
        cCrystalSocket(const cCrystalSocket& _source);
        ~cCrystalSocket() noexcept(false) override = default;

        void loadXML(Engine::iXML* _xml) override;
        virtual const Engine::Float& getValue() const { return m_value; }
        virtual void setValue(const Engine::Float& _value) { m_value = _value; }
        void showCrystal();
        cBarCrystal* getCrystal() const { return m_crystal; }

    private:
        Engine::Float m_value = 0.0f; // the progress the crystal sits at
        cBarCrystal* m_crystal;       // a child
    };

    explicit cProgressBar(Engine::cView* _parent);
    ~cProgressBar() noexcept(false) override;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;

    virtual Engine::Vector2 getProgressPosition() const;
    virtual Engine::Float getMaxProgress() const;
    virtual void setMaxProgress(Engine::Float _aim);
    virtual Engine::Float getProgress() const;
    /// False when the value was held at the next unopened crystal (or the aim).
    virtual Engine::Bool setProgress(Engine::Float _value);
    virtual Engine::Bool isAimReached() const;
    virtual Engine::Bool addProgress(Engine::Float _value);
    virtual void openCrystall();
    virtual void decCrystalsLeft();
    virtual void putCrystal(Engine::Float _at_value);
    virtual void pullAllCrystals();
    virtual Engine::UInt getCrystalsLeft() const { return m_crystalsLeft; }
    /// The value of the next crystal to open, or the aim.
    virtual Engine::Float getNextAim() const;
    virtual Engine::Vector2 getPositionOfProgress() const;
    virtual Engine::Vector2 getPositionOfNextCrystal() const;
    virtual void playFullEffect();
    /// After eight blocked changes, points at the next crystal once and says so.
    virtual Engine::Bool showRedminer();
    /// The bar's record of the level save: opened crystals, crystals left, progress.
    virtual void load(Engine::iFile* _file);
    virtual void save(Engine::iFile* _file);
    virtual void sortCrystals();

    Engine::UInt getOpenedCrystals() const { return m_openedCrystals; }
    Engine::UInt getBlockedCount() const { return m_blockedCount; }
    const std::vector<cCrystalSocket*>& getSockets() const { return m_sockets; }
    Engine::cProgressFloat* getProgressControl() const { return m_progress; }
    Engine::cTextLine* getProgressText() const { return m_progressText; }
    Engine::cTextLine* getAimText() const { return m_aimText; }

private:
    /// The height of the fill at value _value.
    Engine::Float fillLevel(Engine::Float _value) const;

    Engine::cTextLine* m_progressText; // children: the tree deletes them
    Engine::cTextLine* m_aimText;
    Engine::Float m_textsShowValue = 3.0f;
    Engine::Float m_textsFade = 0.0f;
    Engine::Float m_textsHideSpeed = 1.0f; // alpha per second
    Engine::cProgressFloat* m_progress;
    cCrystalSocket* m_socketPrototype;
    Engine::cPyroEffect* m_bubbles = nullptr; // may be absent
    std::vector<cCrystalSocket*> m_sockets;   // by value, ascending; discarded, not deleted
    Engine::Float m_wavePeriod = 3.0f;        // seconds between two waves
    Engine::Float m_waveStep = 0.1f;          // seconds between two crystals of a wave
    Engine::UInt m_waveIndex = 0;
    Engine::UInt m_openedCrystals = 0;
    Engine::UInt m_crystalsLeft = 0;
    Engine::UInt m_blockedCount = 0;
};
