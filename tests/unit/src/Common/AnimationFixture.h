#pragma once
#include "src/Common/AnimatedControl.h"
#include "src/Common/AnimationTask.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Picture.h"
#include "tests/unit/src/GameData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TestSupport
{
/// What tasks and callbacks did, in order, with a marker for each frame the test steps.
struct sEventLog
{
    std::vector<std::string> events;
    void add(const std::string& _event) { events.push_back(_event); }
};

/// A task that logs its start, each process, its finish and its deletion, and ends after a number of
/// processed frames (never, for a negative number).
class cProbeTask : public cAnimationTask
{
public:
    cProbeTask(std::string _name, int _frames, sEventLog& _log) : m_name(std::move(_name)), m_frames(_frames), m_log(_log)
    {
    }
    ~cProbeTask() override { m_log.add(m_name + " deleted"); }

    void start() override
    {
        m_log.add(m_name + " start");
        cAnimationTask::start();
    }
    Engine::Bool process(Engine::Float) override
    {
        m_log.add(m_name + " process");
        return m_frames >= 0 && ++m_done >= m_frames;
    }
    void finish() override
    {
        m_log.add(m_name + " finish");
        cAnimationTask::finish();
    }

private:
    std::string m_name;
    int m_frames;
    int m_done = 0;
    sEventLog& m_log;
};

/// A document parsed from text in memory, as the owners of tasks hand their nodes over.
inline std::unique_ptr<Engine::cXML> parseXML(const std::string& _text)
{
    auto document = std::make_unique<Engine::cXML>();
    Engine::String error;
    if (!Engine::cXML::readFromMemory(error, document.get(), reinterpret_cast<const Engine::Byte*>(_text.data()),
                                      _text.size()))
        throw Engine::cString(error);
    return document;
}

/// Start and target points that float arithmetic makes awkward: a step lands next to the target, not on
/// it, and the move must still end within a few frames.
inline const Engine::Vector2 awkwardMoves[][2] = {
    {{1.0f, 1.0f}, {1e-8f, -1e-8f}},
    {{0.1f, 0.2f}, {0.3f, 0.7f}},
    {{1e7f, -3.3333333f}, {-1e7f, 1.1f}},
    {{123456.79f, -0.1f}, {-0.3f, 98765.43f}},
    {{0.0f, 1e-30f}, {3.0f, -7e-30f}},
    {{-0.0f, 0.0f}, {1.17549435e-38f, 16777217.0f}},
    {{1.0f / 3.0f, 2.0f / 3.0f}, {-5.0f / 7.0f, 1e-3f}},
};

/// The engine on the harness with frames of a fixed length, and a shown, enabled picture that runs
/// tasks, processed once per frame.
class cAnimationTest : public testing::Test
{
protected:
    explicit cAnimationTest(Engine::UInt _frameMs = 200) : harness(frameOptions(_frameMs))
    {
        allowFramesOf(harness, static_cast<Engine::Float>(_frameMs) / 1000.0f);
        harness.start();
        picture = new cAnimatedControl<Engine::cPicture>(nullptr);
        picture->show();
        picture->enable();
    }
    ~cAnimationTest() override { delete picture; }

    /// Steps one frame, marking it in the log as "frame N".
    void frame()
    {
        log.add("frame " + std::to_string(++frames));
        harness.stepFrames(1);
    }

    /// Steps until the picture runs no task (at most _limit frames), keeping each frame's position.
    std::vector<Engine::Vector2> track(int _limit = 40)
    {
        std::vector<Engine::Vector2> positions;
        for (int i = 0; i < _limit && picture->isAnimated(); ++i)
        {
            harness.stepFrames(1);
            positions.push_back(picture->getPosition());
        }
        return positions;
    }

    cEngineHarness harness;
    cAnimatedControl<Engine::cPicture>* picture = nullptr;
    sEventLog log;
    int frames = 0;
};
} // namespace TestSupport
