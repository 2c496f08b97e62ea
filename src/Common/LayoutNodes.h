#pragma once
#include "engine/base/Types.h"
#include "engine/files/StringManager.h"
#include "engine/files/XML.h"
#include "engine/UI/View.h"

/// Calls _each with every child of _xml's first child named _group, in the node's child order; a
/// missing group calls nothing. Returns the number of children walked.
template <class F> Engine::UInt forEachChildOf(Engine::iXML* _xml, const char* _group, F _each)
{
    Engine::iXML* group = nullptr;
    if (!_xml->get(_group, group) || !group)
        return 0;
    Engine::iXML* node = nullptr;
    Engine::UInt i = 0;
    for (; group->get(i, node); ++i)
        _each(node);
    return i;
}

/// Loads _view from _xml's first child named _name; a missing child leaves the view as it is.
inline void loadChildInto(Engine::iXML* _xml, const char* _name, Engine::cView* _view)
{
    Engine::iXML* node = nullptr;
    if (_xml->get(_name, node) && node)
        _view->loadXML(node);
}

/// Puts up a panel or screen that takes input: hidden at once, then faded in and enabled.
inline void openFaded(Engine::cView* _view)
{
    _view->hide();
    _view->showTransparently();
    _view->enable();
}

/// The string table's text for _key, or _english where the table lacks it (or there is no table).
inline Engine::WString tableText(const wchar_t* _key, const wchar_t* _english)
{
    const Engine::cStringManager* strings = Engine::cStringManager::getInstance();
    const Engine::WString found = strings ? strings->getString(_key) : Engine::WString();
    return found.empty() || found == _key ? Engine::WString(_english) : found;
}
