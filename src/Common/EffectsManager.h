#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Trace.h"
#include "engine/base/Types.h"
#include "engine/UI/Scavenger.h"
#include "engine/UI/View.h"

#include <map>
#include <memory>
#include <type_traits>

namespace Engine
{
class iXML;
}

/// Holds the prototypes of the game's short-lived effects. Each prototype is read on first need from
/// the element of "Effects/Effects.xml" whose tag is the effect's id, kept hidden under the manager's
/// own root view, and copied for every use. The caller chooses the effect's class, so every id is used
/// with one class throughout the game.
class cEffectsManager : public Engine::cSingleton<cEffectsManager>
{
public:
    cEffectsManager();
    ~cEffectsManager() noexcept(false) override;

    virtual const Engine::Bool& isAutoPrepare() const { return m_autoPrepare; }
    virtual void setAutoPrepare(const Engine::Bool& _autoPrepare) { m_autoPrepare = _autoPrepare; }
    virtual const Engine::Bool& isEnabled() const { return m_enabled; }
    virtual void setEnabled(const Engine::Bool& _enabled) { m_enabled = _enabled; }
    virtual void loadXML(Engine::iXML*) {}

    /// Makes sure a prototype for the id exists; an id without an element is remembered as null.
    template <class T> void prepareEffect(Engine::String _id);
    /// A new copy of the id's prototype (hidden, enabled, under the manager's root), or null.
    template <class T> T* createEffect(Engine::String _id);

    /// Drops every prototype and the root view (copies still under it go with it) and starts afresh.
    void freeAll();
    /// Reads the element of that tag into the effect (when given); whether the element exists.
    Engine::Bool loadEffectXML(const Engine::String& _tag, Engine::cView* _effect);

    Engine::cView* getRoot() const { return m_root.get(); }

private:
    /// Hands the root to the deferred deletion, as views still in use this frame may sit under it.
    struct sDiscardRoot
    {
        void operator()(Engine::cView* _root) const;
    };
    static Engine::cView* makeRoot();
    void discardPrototypes();

    // Owned, so that a construction that fails after making it leaves nothing behind.
    std::unique_ptr<Engine::cView, sDiscardRoot> m_root;
    Engine::iXML* m_document = nullptr; // kept by the resource manager
    Engine::Bool m_autoPrepare = true;
    std::map<Engine::String, Engine::cView*> m_prototypes;
    Engine::Bool m_enabled = true;
};

template <class T> void cEffectsManager::prepareEffect(Engine::String _id)
{
    TRACE_BEGIN
    if (!m_enabled)
        return;
    Engine::cView*& prototype = m_prototypes[_id];
    if (prototype)
        return;
    // The particle effect also takes the name of a file to load itself from: none here.
    T* effect;
    if constexpr (std::is_constructible_v<T, Engine::cView*>)
        effect = new T(m_root.get());
    else
        effect = new T(m_root.get(), Engine::String());
    if (loadEffectXML(_id, effect))
    {
        effect->enable();
        // The view's own hide, at once: an effect's hide of its own may fade out first.
        static_cast<Engine::cView*>(effect)->hide();
        m_prototypes[_id] = effect;
    }
    else
    {
        m_prototypes[_id] = nullptr;
        Engine::discard(effect, "EffectsManager.h prepareEffect");
    }
    TRACE_END("void cEffectsManager::prepareEffect(String _id)")
}

template <class T> T* cEffectsManager::createEffect(Engine::String _id)
{
    TRACE_BEGIN
    if (!m_enabled)
        return nullptr;
    if (!m_prototypes[_id] && m_autoPrepare)
        prepareEffect<T>(_id);
    Engine::cView* prototype = m_prototypes[_id];
    return prototype ? new T(*static_cast<T*>(prototype)) : nullptr;
    TRACE_END("T* cEffectsManager::createEffect(String _id)")
}
