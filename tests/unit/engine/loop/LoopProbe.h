#pragma once
#include "engine/UI/View.h"

#include <functional>
#include <string>
#include <vector>

namespace TestSupport
{
/// A view that writes what happens to it into a shared journal ("name.process", "name.deleted"...)
/// and runs an optional action from inside its own per-frame work.
class cProbeView : public Engine::cView
{
public:
    cProbeView(std::string _name, std::vector<std::string>& _journal, Engine::cView* _parent = nullptr)
        : cView(_parent), m_name(std::move(_name)), m_journal(_journal)
    {
    }
    ~cProbeView() noexcept(false) override { m_journal.push_back(m_name + ".deleted"); }

    void process() override
    {
        m_journal.push_back(m_name + ".process");
        if (onProcess)
            onProcess(*this);
    }
    void absoluteProcess() override { m_journal.push_back(m_name + ".absolute"); }

    /// Shown and enabled: in the process set from now on.
    cProbeView& activate()
    {
        show();
        enable();
        return *this;
    }

    std::function<void(cProbeView&)> onProcess;

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};
} // namespace TestSupport
