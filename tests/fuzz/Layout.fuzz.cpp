// Feeds arbitrary bytes to the view loaders as a layout: the document's root loads a screen background
// (with the layers it declares), and each child of the root makes one control of the kind its index
// picks, loaded from that child; then every control builds its draw records. A layout refused with an
// error text is a normal outcome. There is no file manager, so no picture, sound or mask is found.
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Back.h"
#include "engine/UI/Border.h"
#include "engine/UI/Button.h"
#include "engine/UI/Progress.h"
#include "tests/fuzz/Grow.h"
#include "tests/fuzz/ParseXml.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
Engine::cControl* makeControl(Engine::UInt _kind, Engine::cView* _parent)
{
    switch (_kind % 7)
    {
    case 0:
        return new Engine::cPicture(_parent);
    case 1:
        return new Engine::cBorder(_parent);
    case 2:
        return new Engine::cButton(_parent);
    case 3:
        return new Engine::cAnimButton(_parent);
    case 4:
        return new Engine::cCheckButton(_parent);
    case 5:
        return new Engine::cProgressFloat(_parent);
    default:
        return new Engine::cProgressRadial(_parent);
    }
}

// Every record of the control and its subtree, as the draw pass would ask for them.
void buildRecords(Engine::cView* _view)
{
    if (auto* control = dynamic_cast<Engine::cControl*>(_view))
    {
        control->getSprite();
        control->getSecondSprite();
        control->getSprites();
        control->getElement();
        control->getAnimFrame();
        control->pointInRect(control->getPosition());
    }
    for (Engine::cView* child : Engine::UI::VIEW_LIST(_view->getChildren().begin(), _view->getChildren().end()))
        buildRecords(child);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string grown; // a recipe for a large input (Grow.h)
    if (FuzzSupport::grow(data, size, grown))
    {
        data = reinterpret_cast<const std::uint8_t*>(grown.data());
        size = grown.size();
    }
    static Engine::cResourceManager* resources = new Engine::cResourceManager();
    (void)resources;
    const std::unique_ptr<Engine::cXML> document = FuzzSupport::parseXml(data, size);
    if (!document)
        return 0;
    auto screen = std::make_unique<Engine::cBack>();
    try
    {
        screen->loadXML(document.get());
        Engine::iXML* node = nullptr;
        for (Engine::UInt i = 0; i < 64 && document->get(i, node); ++i)
            makeControl(i, screen.get())->loadXML(node);
        buildRecords(screen.get());
        // Showing, enabling and hiding walk the whole tree, however deep the layers nest.
        screen->show();
        screen->enable();
        screen->hide();
    }
    catch (const Engine::cString&)
    {
    }
    return 0;
}
