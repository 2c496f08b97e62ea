#pragma once
#include "engine/base/Math.h"
#include "engine/base/Types.h"
#include "engine/UI/Button.h"
#include "engine/UI/Picture.h"
#include "src/Common/AnimatedControl.h"
#include "src/Common/SinusTask.h"

#include <vector>

namespace Engine
{
class cPyroEffect;
}

/// The medal of one item level in the upgrade scroll: a round button with decorations and one gem
/// socket per upgrade step. Everything it draws scales about the medal by one factor. Its user index
/// is its item level.
class cUpgradeMedal : public cAnimatedControl<Engine::cAnimButton>
{
public:
    using fSocketClick = void (*)(Engine::UInt, Engine::UInt);

    /// A bought step's gem: shown with its running effect, opened with a burst.
    class cGem : public Engine::cPicture
    {
    public:
        explicit cGem(Engine::cView* _parent);
        ~cGem() noexcept(false) override = default;
        void loadXML(Engine::iXML* _xml) override;
        /// Shows the gem and bursts a copy of the open effect on the shop screen, which outlives the scroll.
        virtual void openGem();

    private:
        Engine::cPyroEffect* m_effect;     // children
        Engine::cPyroEffect* m_openEffect; // a prototype, never started itself
    };

    /// One upgrade step's place on the medal: a gem when bought, an empty glow otherwise.
    class cSocket : public Engine::cAnimButton
    {
    public:
        explicit cSocket(Engine::cView* _parent);
        ~cSocket() noexcept(false) override = default;
        void loadXML(Engine::iXML* _xml) override;

        virtual const Engine::UInt& getLevel() const { return m_level; }
        virtual void setLevel(const Engine::UInt& _level) { m_level = _level; }
        virtual const Engine::UInt& getIndex() const { return m_index; }
        virtual void setIndex(const Engine::UInt& _index) { m_index = _index; }
        virtual void showGem();
        virtual void hideGem();
        virtual void openGem();

        Engine::cPicture* getLockPicture() const { return m_lock; }
        cGem* getGem() const { return m_gem; }
        Engine::cPyroEffect* getEmptyEffect() const { return m_empty; }

    private:
        Engine::cPyroEffect* m_empty; // children
        cGem* m_gem;
        Engine::UInt m_level = 0;
        Engine::UInt m_index = 0;
        Engine::cPicture* m_lock;
    };

    /// The grow animation of a medal coming into view.
    class cSinusScaleAnimation : public cSinusTask
    {
    public:
        explicit cSinusScaleAnimation(cUpgradeMedal* _medal) : m_medal(_medal) {}
        cSinusScaleAnimation(const cSinusScaleAnimation& _source) = default;
        void change(Engine::Float& _value, Engine::Float _dt) override;

    private:
        cUpgradeMedal* m_medal; // not owned
    };

    explicit cUpgradeMedal(Engine::cView* _parent);
    ~cUpgradeMedal() noexcept(false) override;
    void loadXML(Engine::iXML* _xml) override;
    /// While selected every button state shows the selected frame.
    void setStatePicture(Engine::eButtonState _state) override;

    virtual fSocketClick& getOnSocketClick() { return m_onSocketClick; }
    virtual void setOnSocketClick(const fSocketClick& _callback) { m_onSocketClick = _callback; }
    /// The number of sockets showing a gem.
    virtual Engine::UInt getUpgrade() const { return m_shown; }
    virtual void setSelected(const Engine::Bool& _selected);
    /// The socket of a step; null past the last socket.
    virtual cSocket* getSocket(const Engine::UInt& _index) const;
    virtual void setUpgrade(const Engine::UInt& _upgrade);
    virtual void openGem(const Engine::UInt& _upgrade);
    virtual void openMedal();
    virtual void setScale(const Engine::Float& _scale);
    /// A round test: within 0.35 of the medal's width from its centre. Hover and clicks keep the
    /// button's rectangle.
    virtual Engine::Bool pointInMedal(const Engine::Vector2& _point);

    Engine::Bool isSelected() const { return m_selected; }
    Engine::UInt getSocketCount() const { return static_cast<Engine::UInt>(m_sockets.size()); }
    static void onSocketClick(Engine::cView* _sender);

private:
    struct sScaled
    {
        Engine::cControl* view; // a child, or the medal itself
        Engine::Vector2 size;
        Engine::Vector2 offset; // from the medal's position
    };
    void addScaled(Engine::cControl* _control);

    std::vector<sScaled> m_scaled;   // controls: the medal first, then its children
    std::vector<cSocket*> m_sockets; // children
    Engine::UInt m_shown = 0;
    Engine::Bool m_selected = false;
    Engine::UInt m_frameSelected = 0;
    fSocketClick m_onSocketClick = nullptr;
    cSinusScaleAnimation* m_openAnimation; // owned prototype
};
