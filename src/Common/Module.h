#pragma once
#include "engine/base/Types.h"
#include "engine/UI/View.h"

#include <list>

namespace Engine
{
class iResource;
}

/// The statuses a module passes through between two screens.
enum eModuleStatus : Engine::Int
{
    MODULE_HIBERNATING = 0,
    MODULE_LOADING = 1,
    MODULE_CREATING = 2,
    MODULE_PREPARED = 3,
    MODULE_RUNNING = 4,
    MODULE_RUN_FINISHED = 5,
};

/// A screen of the game: a root view that owns the screen's views and knows the resources it needs.
/// Built once at start-up and never rebuilt; the application drives it through its statuses. A started
/// module loads its resources one per frame, then builds its unions (screen parts) one per frame, waits
/// until the application lets it run, and is hibernated (hidden, resources released) when another
/// module takes over. Each status change calls exactly one of the hooks below.
class cModule : public Engine::cView
{
public:
    /// Reads the module file when it exists; a missing file leaves the defaults.
    explicit cModule(const Engine::String& _xmlName);
    ~cModule() noexcept(false) override;

    void process() override;
    void loadXML(Engine::iXML* _xml) override;

    /// Changes the status and calls that status's hook; the current status again changes nothing.
    void setStatus(const eModuleStatus _status);
    eModuleStatus getStatus() const { return m_status; }

    virtual Engine::UInt getUnionCount() const { return 0; }
    virtual void discardUnions();
    virtual void collectResources();
    virtual void startCreating();
    virtual void onCreating();
    virtual void onCreateFinish();
    virtual void startLoading();
    virtual void onLoading();
    virtual void onLoadFinish();
    virtual void startRunning();
    virtual void onRunFinish();
    virtual void onPrepared();
    virtual void onHybernate();

    Engine::Bool NeedPreload = false;
    Engine::Bool NeedContinuousCtor = true;
    Engine::Bool ShowPreload = false;
    Engine::Bool ClearUnused = true;

    /// The module file's name, which also names the module in the log.
    const Engine::String& getName() const { return m_name; }
    Engine::UInt getStep() const { return m_step; }
    Engine::UInt getTotal() const { return m_total; }
    const std::list<Engine::String>& getConfiguredResources() const { return m_configured; }
    const std::list<Engine::iResource*>& getLoadedResources() const { return m_loaded; }

protected:
    /// Appends a folder's indexed files to the load queue, then drops whatever is loaded already.
    void addFolder(const Engine::String& _folder, const Engine::Bool _recursive);

    Engine::UInt m_step = 0; // loading: queue entries walked; creating: unions built

private:
    /// The base part of discardUnions, which the destructor calls without the override.
    void releaseResources();
    void reportProgress(Engine::Float _fraction) const;

    Engine::String m_name;
    std::list<Engine::String> m_queue;
    std::list<Engine::String>::iterator m_cursor = m_queue.end();
    std::list<Engine::String> m_configured;
    std::list<Engine::iResource*> m_loaded;
    Engine::UInt m_total = 0;
    eModuleStatus m_status = MODULE_HIBERNATING;
};
