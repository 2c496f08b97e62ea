#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/Back.h"
#include "src/Common/RunningLevel.h"
#include "src/Game/Board/LevelPlay.h"

#include <functional>
#include <vector>

namespace Engine
{
class cAnimButton;
class cPyroEffect;
class cTextAnimButton;
class cTextLine;
class iFile;
} // namespace Engine

class cBuyStepsPanel;
class cCurrencyText;
class cFinishLevelPanel;
class cProgressBar;
class cStartLevelCounter;
class cTimeBar;

/// The level controller: the level screen's HUD over the board (its parent), the level's score fed
/// into the progress bar, the step budget, the keyed pause, the end of the level at the aim, and the
/// running level's save file. Everything that scores, steps or pauses the level reaches it through
/// its singleton.
class cGame : public Engine::cBack, public Engine::cSingleton<cGame>, public iLevelPlay, public iRunningLevel
{
public:
    using Engine::cSingleton<cGame>::getInstance;

    explicit cGame(Engine::cView* _parent);
    ~cGame() noexcept(false) override;

    void loadXML(Engine::iXML* _xml) override;
    void process() override;
    void enabled() override;
    void disabled() override;
    /// Builds the three background layers from one "Back"n node.
    void loadLevelBack(Engine::iXML* _xml);

    virtual cTimeBar* getTimeBar() { return m_timeBar; }
    virtual cProgressBar* getProgressBar() { return m_progressBar; }
    virtual Engine::Long& getScore() { return m_score; }
    virtual void setScore(const Engine::Long& _score) { m_score = _score; }
    virtual void setUIVisible(const Engine::Bool& _visible);
    virtual Engine::UInt& getBackIndex() { return m_backIndex; }
    Engine::UInt getBackIndex() const override { return m_backIndex; }
    virtual void setScoreChangeTime(const Engine::Float& _seconds);
    virtual Engine::Float getScoreChangeTime() const;
    virtual void changeBack(const Engine::UInt& _index);
    Engine::UInt getCrystalsLeft() const override;
    void decCrystalsLeft() override;
    Engine::Vector2 getPositionOfNextCrystal() const override;
    Engine::Bool showRedminer() override;

    void addScore(const Engine::Long& _score) override;
    Engine::Long getScoreTaken(const Engine::Long& _score) const override;
    virtual void takeDestroy(Engine::UInt _level, Engine::UInt _upgrade);
    virtual void takeMatch(Engine::UInt _length, Engine::UInt _level, Engine::UInt _upgrade);
    virtual void takeUnblock(const Engine::UInt& _block);
    void takeCrystal() override;
    void decStep() override;

    virtual void startGame(Engine::Bool _load);
    virtual void finishGame();

    // The running level's save file, one per profile beside the profile files.
    virtual Engine::Bool loadGame();
    /// Writes the level when its board has settled and differs from what was written last; the
    /// application calls it every frame, before the frame is drawn. A state whose write failed is tried
    /// again once it changes. True when the disk holds the level's last settled state; false while no level
    /// is kept (the board fills or finishes, the level was dropped by deleteSaveGame) or the write failed.
    Engine::Bool keepSaved();
    /// Writes the level as it stands now, settled or not (a quit, a pause, the display's loss), and tries a
    /// failed write again; false while no level is kept.
    Engine::Bool saveGame() override;
    Engine::Bool isLevelShown() const override { return isShown(); }
    virtual void load(Engine::iFile* _file);
    virtual void save(Engine::iFile* _file);
    /// Reads a whole save file into the bars, then hands the rest, the board's record, to _readBoard;
    /// throws on anything the bars or the board cannot take, a record cut short or bytes after the last.
    static void readSave(Engine::iFile* _file, cProgressBar* _progress, cTimeBar* _budget,
                         const std::function<void(Engine::iFile*)>& _readBoard);

    /// The keyed pause: only the view that paused the level resumes it.
    virtual void setupEnabling(Engine::Bool _enabled, Engine::cView* _key);
    /// "+5 steps" takes clicks while play runs and the Menu does, and looks disabled otherwise.
    void updateBuyStepsButton();
    virtual Engine::Bool isGameEnabled() const { return m_enabledState >= 1.0f; }
    virtual void showBoard(Engine::Bool _showing);
    /// Redraws the crystals left and the score.
    virtual void update();
    /// The player's total with this level's score in it once: after the finish panel has paid the level's
    /// score into the player's total, that total alone.
    virtual Engine::Long getTotalScore() const;
    virtual void setScoreAndUpdate(Engine::Long _score);
    void onPlaying() override;
    virtual void onPause();
    void onFinishBoard(void* _data) override;
    /// The tips that wait on progress wait while crystals are left.
    Engine::UInt getProgressTipCounter() const override { return getCrystalsLeft(); }
    Engine::Vector2 getPositionOfProgress() const override;
    Engine::Vector2 getTimeBarPosition() const override;

    /// The profiles folder and the current profile's ID with ".save"; empty without a profile.
    static Engine::String getSaveFileName();
    static Engine::Bool isSaveGameExist();
    /// Deletes the save; the running level is then not written again until a level starts.
    static void deleteSaveGame();

    static void OnButton(Engine::cView* _sender);
    static void OnEscape(Engine::cView* _sender);
    static void OnCloseSubwindow(void* _data);
    static void OnCounterFinish(void* _data);
    static void OnFinishBoard(void* _data);
    static void onBuyStepsPanelCancel();

    cStartLevelCounter* getStartCounter() const { return m_startCounter; }
    cFinishLevelPanel* getFinishPanel() const { return m_finishPanel; }
    Engine::cTextAnimButton* getMenuButton() const { return m_menuButton; }
    Engine::cAnimButton* getBuyStepsButton() const { return m_buyStepsButton; }
    cBuyStepsPanel* getBuyStepsPanel() const { return m_buyStepsPanel; }
    cCurrencyText* getScoreText() const { return m_scoreText; }
    Engine::cTextLine* getCrystalsText() const { return m_crystalsText; }
    /// Where the story stands: "Act 2 · Level 7", of the level as it started (its finish may end the act).
    Engine::WString getActLevelText() const;
    Engine::cTextLine* getLevelText() const { return m_levelText; }
    /// The view that paused play first; null while play runs.
    Engine::cView* getEnablingKey() const { return m_enablingKeys.empty() ? nullptr : m_enablingKeys.front(); }
    Engine::Bool isPausedBy(const Engine::cView* _key) const;
    Engine::cBack* getAlwaysLayer() const { return m_always; }
    Engine::cBack* getHideOnPlayLayer() const { return m_hideOnPlay; }
    Engine::cBack* getDisableOnPlayLayer() const { return m_disableOnPlay; }

    /// The background of consecutive levels: 1, 3, 2, 4, then again, but a saved level's own when one
    /// waits to resume; the level module preloads the folder of the next one.
    static Engine::UInt upcomingBackIndex();

private:
    /// A level is kept on disk: shown, its board playing, not dropped.
    Engine::Bool isLevelKept() const;
    Engine::Bool storeLevel(Engine::Bool _now);
    /// Writes _bytes as the level's save, the score _score shown with them; false (logged) when it failed.
    Engine::Bool commitSave(std::vector<Engine::Byte>&& _bytes, Engine::Long _score);
    /// Writes the save's bytes to a temporary file and moves it over the save; false (logged) when it failed.
    Engine::Bool writeSave(const std::vector<Engine::Byte>& _bytes);
    /// Opens the in-game menu over the level and pauses it with the menu as key.
    void openMenu();
    void loadBackNode(Engine::iXML* _root, Engine::UInt _index);
    static void restartEffect(Engine::cPyroEffect* _effect);

    cStartLevelCounter* m_startCounter; // children: the tree deletes them
    cFinishLevelPanel* m_finishPanel;
    Engine::cBack* m_always = nullptr;
    Engine::cBack* m_hideOnPlay = nullptr;
    Engine::cBack* m_disableOnPlay = nullptr;
    cTimeBar* m_timeBar;
    cProgressBar* m_progressBar;
    Engine::Float m_enabledState = 1.0f;
    std::vector<Engine::cView*> m_enablingKeys; // each view that paused play and has not resumed it; not owned
    Engine::cTextAnimButton* m_menuButton;  // a child of the time bar
    cCurrencyText* m_scoreText;
    Engine::cTextLine* m_crystalsText;
    Engine::cTextLine* m_levelText;
    Engine::UInt m_act = 0;   // the level's act and its number in the story, counted from 1
    Engine::UInt m_level = 0;
    Engine::cPyroEffect* m_scoreEffect = nullptr; // may be absent
    Engine::cPyroEffect* m_crystalEffect = nullptr;
    Engine::Bool m_startSoundPending = false;
    Engine::Long m_score = 0;
    Engine::Bool m_scorePaid = false; // the finish panel has added the level's score to the player's total
    Engine::Bool m_saveDropped = false;   // the save was deleted: this level is not written again
    std::vector<Engine::Byte> m_written; // the save as last written (or tried) by this level; empty before
    Engine::Bool m_writtenWhole = false;  // m_written is on disk
    std::size_t m_budgetAt = 0;           // where the time bar's record starts in m_written
    Engine::Float m_boughtAtWrite = 0.0f; // the time bar's steps bought, as m_written counts them
    Engine::Long m_lastScore = 0;         // the score m_written holds
    Engine::UInt m_backIndex = 1;
    Engine::cAnimButton* m_buyStepsButton;
    cBuyStepsPanel* m_buyStepsPanel; // a root view: owned, deleted with the controller
};
