#pragma once
#include "tests/unit/src/GameData.h"

#include "engine/UI/ParticleSwitch.h"
#include "engine/UI/View.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport
{
/// A small particle file: one emitter of plain quads.
inline const char* const TEST_PYRO = "pyro 1\nemitter spark\n  rate 20\n  life 0.5\nend\n";

using tDataFiles = std::vector<std::pair<std::string, std::string>>;

/// The engine on frames of a fixed length, a particle file "Particles/test.pyro", the effects file
/// given, and a shown, enabled view that the tests put their effects under.
class cEffectScene
{
public:
    cEffectScene(Engine::UInt _frameMs, const std::string& _effects, Engine::Bool _particles = true,
                 const tDataFiles& _files = {})
        : m_harness(frameOptions(_frameMs))
    {
        for (const auto& [name, content] : _files)
            m_harness.data(name, content);
        Engine::setParticlesEnabled(_particles);
        allowFramesOf(m_harness, static_cast<Engine::Float>(_frameMs) / 1000.0f);
        m_harness.data("Particles/test.pyro", TEST_PYRO);
        m_harness.data("Effects/Effects.xml", _effects);
        m_harness.start();
        m_holder = std::make_unique<Engine::cView>();
        m_holder->show();
        m_holder->enable();
    }
    ~cEffectScene()
    {
        m_holder.reset();
        m_harness.stepFrames(1);
        Engine::setParticlesEnabled(true);
    }

    cEngineHarness& harness() { return m_harness; }
    Engine::cView* holder() { return m_holder.get(); }
    void step(Engine::UInt _frames = 1) { m_harness.stepFrames(_frames); }

private:
    cEngineHarness m_harness;
    std::unique_ptr<Engine::cView> m_holder;
};
} // namespace TestSupport
