/*
 * Keeps the stock that short-lived effects are copied from. The constructor makes a root view and
 * fetches the effects document. When a prototype is needed, the header's templates call
 * loadEffectXML to fill a new effect from the element of its tag. Prototypes and root leave
 * through the deferred discard, not a direct delete.
 */
#include "src/Common/EffectsManager.h"

#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"

using namespace Engine;

namespace
{
const String EFFECTS_FILE = "Effects/Effects.xml";
}

cEffectsManager::cEffectsManager() : m_root(makeRoot())
{
    TRACE_BEGIN
    m_document = cResourceManager::getInstance()->getXML(EFFECTS_FILE);
    TRACE_END("cEffectsManager::cEffectsManager()")
}

cEffectsManager::~cEffectsManager() noexcept(false)
{
    TRACE_BEGIN
    discardPrototypes();
    TRACE_END_UNLESS_UNWINDING("cEffectsManager::~cEffectsManager()")
}

void cEffectsManager::sDiscardRoot::operator()(cView* _root) const
{
    discard(_root, "EffectsManager.cpp root");
}

cView* cEffectsManager::makeRoot()
{
    // Held by a unique_ptr until release, so an exception from enable or show still frees the
    // view.
    auto root = std::make_unique<cView>();
    root->enable();
    root->show();
    return root.release();
}

void cEffectsManager::discardPrototypes()
{
    for (auto& [id, prototype] : m_prototypes)
        if (prototype)
            discard(prototype, "EffectsManager.cpp discardPrototypes");
    m_prototypes.clear();
}

void cEffectsManager::freeAll()
{
    TRACE_BEGIN
    discardPrototypes();
    // The prototypes go first, while their parent view is still in place.
    m_root.reset(makeRoot());
    TRACE_END("void cEffectsManager::freeAll()")
}

Bool cEffectsManager::loadEffectXML(const String& _tag, cView* _effect)
{
    TRACE_BEGIN
    if (!m_document)
        m_document = cResourceManager::getInstance()->getXML(EFFECTS_FILE);
    iXML* element = nullptr;
    if (!m_document || !m_document->get(_tag, element))
        return false;
    if (_effect)
        _effect->loadXML(element);
    return true;
    TRACE_END("Bool cEffectsManager::loadEffectXML(const String& _tag, cView* _effect)")
}
