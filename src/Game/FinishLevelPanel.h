#pragma once
#include "engine/base/Types.h"
#include "engine/UI/Personage.h"
#include "src/Common/Dialog.h"

#include <array>

namespace Engine
{
class cPicture;
class cPyroEffect;
struct sSoundInstance;
} // namespace Engine

class cCurrencyText;
class cHeartsButton;
class cMaskedFlareEffect;

/// The end of a won level. It decides the suns (0 to 3) from the budget left against the marks and
/// records the result at once; then it counts the score up by the budget's bonus while the progress
/// bar drains, drains the time bar band by band and reveals one sun with its stars and bonus score at
/// the end of each band. Escape or a click outside skips to the end; afterwards the lives button inside
/// the panel leads back to the shop.
class cFinishLevelPanel : public cDialog, public Engine::cPersonage
{
public:
    explicit cFinishLevelPanel(Engine::cView* _parent);
    ~cFinishLevelPanel() noexcept(false) override;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;
    void hid() override;
    void closedByEscape() override;
    void closedByMouse() override;

    virtual void startAnimation();
    virtual void finishAnimation();
    virtual void saveAndContinue();
    virtual void replay();

    /// 0 to 3 suns for a budget _time, shown as _display, against the bronze and silver marks; a value
    /// on a mark counts for the higher result.
    static Engine::UInt countSuns(Engine::Float _time, Engine::Float _display, Engine::Float _bronze,
                                  Engine::Float _silver);

    static void OnButton(Engine::cView* _self);
    static Engine::Bool taskFillScoresProc(void* _data);
    static void taskFillScoresEnd(void* _data);
    static Engine::Bool taskDropTimeProc(void* _data);
    static void taskDropTimeEnd(void* _data);

    Engine::UInt getSuns() const { return m_suns; }
    Engine::UInt getSunIndex() const { return m_sunIndex; }
    Engine::Bool isFinished() const { return m_finished; }
    Engine::Long getTargetScore() const { return m_targetScore; }
    Engine::ULong getTargetStars() const { return m_targetStars; }
    Engine::Float getTimePercentage() const { return m_timePercentage; }
    cCurrencyText* getScoresText() const { return m_scoresText; }
    cCurrencyText* getStarsText() const { return m_starsText; }
    Engine::cPicture* getSun(Engine::UInt _index) const { return m_sunPictures[_index]; }
    cHeartsButton* getHeartsButton() const { return m_heartsButton; }

private:
    /// Shows the score counted so far; true once it reached the target.
    Engine::Bool countScore(Engine::Float _dt);
    /// The next band below the time bar's value; false when there is none (or the band would not move).
    Engine::Bool chooseBand(Engine::Bool _first);
    void revealSun();
    void startDrainTask();

    Engine::UInt m_suns = 0;
    Engine::UInt m_sunIndex = 0;
    Engine::Long m_winScores = 0;
    Engine::Long m_targetScore = 0;
    Engine::Float m_shownScore = 0.0f;
    Engine::Float m_scoresSpeed = 1000.0f; // points per second
    Engine::ULong m_targetStars = 0;
    // Per sun, from the first: the stars shown when it rises (the last one's is what the level pays) and its
    // bonus scores, fixed when the result is recorded.
    std::array<Engine::ULong, 3> m_sunStars{};
    std::array<Engine::ULong, 3> m_sunScores{};
    Engine::Float m_starsSpeed = 300.0f;
    Engine::Float m_dropValue = 0.0f;
    Engine::Float m_dropTarget = 0.0f;
    Engine::Float m_timeSpeed = 46.0f; // budget units per second
    Engine::Float m_scoresTime = 2.0f;
    Engine::Float m_starsTime = 1.0f;
    Engine::Float m_timeTime = 0.0f; // seconds per whole band; 0 keeps the speed
    Engine::Float m_timePercentage = 1.0f;
    Engine::Bool m_finished = false;
    cMaskedFlareEffect* m_sunsFlare = nullptr; // children: the tree deletes them
    Engine::cBorder* m_back = nullptr;
    std::array<Engine::cPicture*, 3> m_sunPictures{};
    std::array<Engine::cPyroEffect*, 6> m_sunEffects{}; // per sun: glow, sparkles
    cHeartsButton* m_heartsButton = nullptr;
    cCurrencyText* m_scoresText;
    cCurrencyText* m_starsText;
    Engine::cPicture* m_scoresBack;
    Engine::cPicture* m_scoresIco;
    Engine::cPicture* m_heart;
    Engine::sSoundInstance* m_scoresSound = nullptr; // owned
    Engine::sSoundInstance* m_timeSpendSound = nullptr;
    Engine::Float m_soundTimer = 0.0f;
    Engine::Float m_scoreSndTiming = 1.0f;
    Engine::Float m_starsSndTiming = 1.0f;
};
