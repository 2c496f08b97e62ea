#pragma once
#include "engine/base/Types.h"
#include "engine/UI/ButtonPrototype.h"
#include "engine/UI/Control.h"
#include "engine/UI/Picture.h"
#include "src/Common/AnimatedControl.h"

#include <memory>
#include <vector>

class cUpDownTask;
class cAccelerationMoveTask;

/// A monument of one act on the shop screen: stages that stay hidden until they are built. The shop
/// decides what is built; the monument plays the stages' animations and reports each finished one.
class iPyramid : public Engine::cControl
{
public:
    using fOnBuild = void (*)(iPyramid*, Engine::UInt);

    /// One stage of a monument.
    class iBuildStage
    {
    public:
        virtual ~iBuildStage() noexcept(false) = default;
        virtual const Engine::UInt& getIndex() const { return m_index; }
        virtual void setIndex(const Engine::UInt& _index) { m_index = _index; }
        /// Shows the stage and plays its build animation.
        virtual void build() = 0;
        /// Plays the fall animation, which hides the stage at its end.
        virtual void fall() = 0;

    private:
        Engine::UInt m_index = 0; // the stage's place in its monument's list
    };

    explicit iPyramid(Engine::cView* _parent) : Engine::cControl(_parent) {}
    ~iPyramid() noexcept(false) override = default;

    virtual fOnBuild& getOnBuild() { return m_onBuild; }
    virtual void setOnBuild(fOnBuild _onBuild) { m_onBuild = _onBuild; }
    /// The number of stages that count as built (a stage counts from the start of its build).
    virtual Engine::UInt& getCurrentStage() { return m_built; }
    virtual Engine::UInt getStagesCount() const { return static_cast<Engine::UInt>(m_stages.size()); }
    virtual Engine::UInt getStagesCountWithBase() const { return getStagesCount() + 1; }
    virtual void showStagesTo(const Engine::UInt& _count);
    virtual void buildNextStage();
    virtual void buildStagesTo(const Engine::UInt& _count);
    virtual void crash();
    virtual Engine::String& getName() { return m_name; }
    virtual void setName(Engine::String _name) { m_name = std::move(_name); }
    /// Reports a finished stage to the owner; _built is the number of stages built with it.
    virtual void onBuildStage(Engine::UInt _built);

    iBuildStage* getStage(Engine::UInt _index) const { return _index < m_stages.size() ? m_stages[_index] : nullptr; }

protected:
    /// Reads the control keys and makes one stage of type T per child of "Stages".
    template <class T> void loadStages(Engine::iXML* _xml);

    /// The stage's view, for the on-screen test.
    static Engine::cView* viewOf(iBuildStage* _stage) { return dynamic_cast<Engine::cView*>(_stage); }
    virtual void placeStage(iBuildStage*) {}

private:
    fOnBuild m_onBuild = nullptr;
    std::vector<iBuildStage*> m_stages; // children: the view tree owns them
    Engine::UInt m_built = 0;
    Engine::String m_name;
};

/// A pyramid: stages are buttons that drop into place and may explain the monument when clicked.
class cPyramid : public iPyramid
{
public:
    class cBuildStage : public cAnimatedControl<Engine::cButtonPrototype>, public iPyramid::iBuildStage
    {
    public:
        explicit cBuildStage(Engine::cView* _parent);
        ~cBuildStage() noexcept(false) override;
        void loadXML(Engine::iXML* _xml) override;
        void build() override;
        void fall() override;

    private:
        std::unique_ptr<cUpDownTask> m_buildTask; // prototypes; every run plays a copy
        std::unique_ptr<cUpDownTask> m_fallTask;
    };

    explicit cPyramid(Engine::cView* _parent) : iPyramid(_parent) {}
    ~cPyramid() noexcept(false) override = default;
    void process() override { Engine::cControl::process(); }
    void loadXML(Engine::iXML* _xml) override;

    /// The end of a stage's build animation; the data is the stage.
    static void onBuild(void* _stage);
    static void onStageClick(Engine::cView* _stage);

protected:
    void placeStage(iBuildStage* _stage) override;
};

/// The calendar of the last act: stages are pictures that slide into place.
class cCalendar : public iPyramid
{
public:
    class cBuildStage : public cAnimatedControl<Engine::cPicture>, public iPyramid::iBuildStage
    {
    public:
        explicit cBuildStage(Engine::cView* _parent);
        ~cBuildStage() noexcept(false) override;
        void loadXML(Engine::iXML* _xml) override;
        void build() override;
        void fall() override;

        static void onBuild(void* _stage);
        static void onFall(void* _stage);

    private:
        std::unique_ptr<cAccelerationMoveTask> m_buildTask; // prototypes; every run plays a copy
        std::unique_ptr<cUpDownTask> m_fallTask;
        Engine::Float m_fallDelay = 0.0f; // seconds before every fall
        Engine::Vector2 m_home;           // where the layout put the stage
    };

    explicit cCalendar(Engine::cView* _parent) : iPyramid(_parent) {}
    ~cCalendar() noexcept(false) override = default;
    void process() override { Engine::cControl::process(); }
    void loadXML(Engine::iXML* _xml) override;
};
