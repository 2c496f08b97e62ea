/*
 * Keeps a set of effect prototypes and a root view, and configures views from the elements of one
 * effects document. The constructor builds the root and fetches the document; freeAll drops the
 * prototypes and the root but leaves the manager usable with a new root.
 */
#include "src/Effects/EffectsManager.h"

#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"

using namespace Engine;

namespace
{
const String EFFECTS_FILE = "Effects/Effects.xml";
}

cEffectsManager::cEffectsManager()
{
    TRACE_BEGIN
    makeRoot();
    m_document = cResourceManager::getInstance()->getXML(EFFECTS_FILE);
    TRACE_END("cEffectsManager::cEffectsManager()")
}

cEffectsManager::~cEffectsManager() noexcept(false)
{
    TRACE_BEGIN
    freeAll();
    // freeAll has just made a fresh root, which has to be discarded as well.
    discard(m_root, "EffectsManager.cpp ~cEffectsManager");
    TRACE_END_UNLESS_UNWINDING("cEffectsManager::~cEffectsManager()")
}

void cEffectsManager::makeRoot()
{
    // Enabled and shown, so that views placed under it can be processed and drawn.
    m_root = new cView();
    m_root->enable();
    m_root->show();
}

void cEffectsManager::freeAll()
{
    TRACE_BEGIN
    for (auto& [id, prototype] : m_prototypes)
        if (prototype)
            discard(prototype, "EffectsManager.cpp freeAll");
    m_prototypes.clear();
    discard(m_root, "EffectsManager.cpp freeAll");
    makeRoot();
    TRACE_END("void cEffectsManager::freeAll()")
}

Bool cEffectsManager::loadEffectXML(const String& _tag, cView* _effect)
{
    // Fetches the document again if the constructor got none. The result tells whether the element
    // exists, so a null effect turns the call into a plain lookup.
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
