/*
 * Builds the button from its layout document: the constructor hands the XML to loadXML, which lets
 * the base class read its keys and then adds one child picture per listed node.
 */
#include "src/Common/HeartsButton.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Picture.h"
#include "src/Common/Shell.h"

using namespace Engine;

cHeartsButton::cHeartsButton(cView* _parent) : cAnimButton(_parent)
{
    TRACE_BEGIN
    loadXML(cResourceManager::getInstance()->getXML("Shop/HeartsButton.xml"));
    TRACE_END("cHeartsButton::cHeartsButton(cView * _parent)")
}

void cHeartsButton::loadXML(iXML* _xml_doc)
{
    TRACE_BEGIN
    cAnimButton::loadXML(_xml_doc);
    iXML* background = nullptr;
    if (!_xml_doc->get("Background", background))
        return;
    // Only the "Picture" children are pictures; other children of "Background" are not.
    iXML::TAG_LIST pictures;
    background->get("Picture", pictures);
    for (iXML* node : pictures)
    {
        cPicture* picture = new cPicture(this);
        picture->loadXML(node);
        // The layout places pictures relative to the button: at (100, 50), a picture given as (10,
        // 5) ends up at (110, 55).
        picture->setPosition(getPosition() + picture->getPosition());
    }
    TRACE_END("cHeartsButton::loadXML(iXML* xml_doc)")
}

void cHeartsButton::play()
{
    TRACE_BEGIN
    iShell::getInstance()->startModule(eModuleId::Game);
    TRACE_END("void cHeartsButton::play()")
}
