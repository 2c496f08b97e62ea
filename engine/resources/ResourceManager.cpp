/*
 * Keeps one shared object per lower-cased path and hands out references to it. The typed getters
 * go through acquire, which finds the object in m_resources or makes it with the factory of its
 * type. m_resourceNames is the reverse map and must change together with m_resources. Graphics
 * resources are also kept in a set that preResetGraphics and restoreGraphics walk. Unreferenced
 * resources wait in m_uselessResources until freeUselessResources destroys them, and a get before
 * that takes them back into use.
 */
#include "engine/resources/ResourceManager.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/FileManager.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceGroupRecorder.h"

#include <utility>
#include <vector>

namespace Engine
{
namespace
{
// Works on a copy because makeLower changes its argument: "UI/A.PNG" gives the key "ui/a.png".
String lowered(const String& _path)
{
    String key = _path;
    return makeLower(key);
}

iResource* makeXML(const String& _path)
{
    return new cXML(_path);
}
} // namespace

Int getResourceType(const String& _extension)
{
    static const std::pair<const char*, Int> types[] = {
        {"dds", RT_TEXTURE},    {"jng", RT_TEXTURE}, {"png", RT_TEXTURE}, {"png4444", RT_TEXTURE},
        {"png565", RT_TEXTURE}, {"jpg", RT_TEXTURE}, {"tga", RT_TEXTURE}, {"bmp", RT_TEXTURE},
        {"atlas", RT_ATLAS},    {"xml", RT_XML},     {"fnt", RT_FONT},    {"vsh", RT_SHADER},
        {"ogg", RT_SOUND},      {"wav", RT_SOUND},   {"mesh", RT_MESH},   {"anim", RT_ANIMATION},
    };
    // The comparison is exact, so the extension must come without its dot and in lower case.
    for (const auto& [extension, type] : types)
        if (_extension == extension)
            return type;
    return RT_UNKNOWN;
}

cResourceManager::cResourceManager()
{
    setResourceFactory(RT_XML, makeXML);
}

cResourceManager::~cResourceManager() noexcept(false)
{
    freeUselessResources();
    // Atlases are only forgotten: the textures that hold them release them as they die. Documents go
    // last, after everything that might still read them.
    std::vector<iResource*> documents;
    // Starts from begin() each time because destroy can release other resources and change the
    // map. Forgetting the entry first makes sure that every pass shortens it.
    while (!m_resources.empty())
    {
        iResource* resource = m_resources.begin()->second;
        const Int type = resource->getType();
        forget(resource);
        if (type == RT_XML)
            documents.push_back(resource);
        else if (type != RT_ATLAS)
            resource->destroy();
    }
    // Destroys what the loop's dying resources have queued, such as atlases whose last texture is
    // gone. The documents still exist at this point.
    freeUselessResources();
    for (iResource* document : documents)
        document->destroy();
    m_graphicsResources.clear();
    m_factories.clear();
}

void cResourceManager::setResourceFactory(Int _type, fResourceFactory _factory)
{
    m_factories[_type] = _factory;
}

// A hit adds a reference; a miss adds none, so a new object goes out with the count it was made
// with. After "ui/a.png" is loaded, asking for "UI/A.png" returns the same object.
iResource* cResourceManager::acquire(Int _type, const String& _path, fResourceFactory _make, Bool* _created)
{
    const String key = lowered(_path);
    if (const auto found = m_resources.find(key); found != m_resources.end())
    {
        // Tested before addRef, so a request with the wrong type leaves the count as it was.
        if (found->second->getType() != _type)
            throw "Wrong resource type.";
        if (_created)
            *_created = false;
        return found->second->addRef();
    }
    if (!_make)
        throw cString("No loader for resource type " + toString(_type) + ": \"" + key + "\".");
    // Registered only after _make returns: if it throws, both maps stay unchanged. _make may
    // itself get other resources, as no iterator is held across the call.
    iResource* resource = _make(key);
    m_resources[key] = resource;
    m_resourceNames[resource] = key;
    if (_created)
        *_created = true;
    return resource;
}

iResource* cResourceManager::acquireByFactory(Int _type, const String& _path, Bool* _created)
{
    const auto factory = m_factories.find(_type);
    // A missing factory is passed on as null and matters only on a miss; a resource that is
    // already cached is still returned.
    return acquire(_type, _path, factory == m_factories.end() ? nullptr : factory->second, _created);
}

iResource* cResourceManager::getAtlas(const String& _path)
{
    TRACE_BEGIN
    iResource* atlas = acquireByFactory(RT_ATLAS, _path);
    m_graphicsResources.insert(atlas);
    return atlas;
    TRACE_END("iResource* cResourceManager::getAtlas(const String& _path)")
}

iResource* cResourceManager::getTexture(const String& _path)
{
    TRACE_BEGIN
    iResource* texture = acquireByFactory(RT_TEXTURE, _path);
    // Runs for cached textures too, so a recording also lists those loaded before it began.
    if (cResourceGroupRecorder* recorder = cResourceGroupRecorder::getInstance())
        recorder->addResource(texture);
    m_graphicsResources.insert(texture);
    return texture;
    TRACE_END("iResource* cResourceManager::getTexture(const String& _path)")
}

// Fonts, like sounds and animations, are not put into m_graphicsResources, so a graphics reset
// does not visit them.
iResource* cResourceManager::getFont(const String& _path)
{
    TRACE_BEGIN
    return acquireByFactory(RT_FONT, _path);
    TRACE_END("iResource* cResourceManager::getFont(const String& _path)")
}

iResource* cResourceManager::getSound(const String& _path)
{
    TRACE_BEGIN
    return acquireByFactory(RT_SOUND, _path);
    TRACE_END("iResource* cResourceManager::getSound(const String& _path)")
}

iResource* cResourceManager::getMesh(const String& _path)
{
    TRACE_BEGIN
    Bool created = false;
    iResource* mesh = acquireByFactory(RT_MESH, _path, &created);
    if (created)
        m_graphicsResources.insert(mesh);
    return mesh;
    TRACE_END("iResource* cResourceManager::getMesh(const String& _path)")
}

iResource* cResourceManager::getAnimation(const String& _path)
{
    TRACE_BEGIN
    return acquireByFactory(RT_ANIMATION, _path);
    TRACE_END("iResource* cResourceManager::getAnimation(const String& _path)")
}

iResource* cResourceManager::getShader(const String& _path)
{
    TRACE_BEGIN
    iResource* shader = acquireByFactory(RT_SHADER, _path);
    m_graphicsResources.insert(shader);
    return shader;
    TRACE_END("iResource* cResourceManager::getShader(const String& _path)")
}

iXML* cResourceManager::getXML(const String& _path)
{
    TRACE_BEGIN
    iResource* resource = acquireByFactory(RT_XML, _path);
    iXML* document = dynamic_cast<iXML*>(resource);
    if (!document)
        throw "Wrong resource type.";
    return document;
    TRACE_END("iXML* cResourceManager::getXML(const String& _path)")
}

namespace
{
// Searches depth first and compares addresses, not contents; the root counts as part of its own
// tree. The loop ends when get finds no child at index i.
Bool holds(const iXML* _tree, const iXML* _node)
{
    if (_tree == _node)
        return true;
    iXML* child = nullptr;
    for (UInt i = 0; _tree->get(i, child); ++i)
        if (holds(child, _node))
            return true;
    return false;
}
} // namespace

// Returns the lower-cased key, not the spelling the caller loaded the document with.
String cResourceManager::findDocumentOf(const iXML* _node) const
{
    for (const auto& [path, resource] : m_resources)
        if (const iXML* document = dynamic_cast<const iXML*>(resource); document && holds(document, _node))
            return path;
    return String();
}

iResource* cResourceManager::getLoadedResource(const String& _path)
{
    const auto found = m_resources.find(lowered(_path));
    return found == m_resources.end() ? nullptr : found->second;
}

Bool cResourceManager::isLoaded(const String& _path)
{
    // Unlike getLoadedResource this does not lower the path: with "ui/a.png" loaded, "UI/A.png"
    // gives false.
    return m_resources.count(_path) != 0;
}

iResource* cResourceManager::getResourceByExt(const String& _path)
{
    TRACE_BEGIN
    return getByType(getResourceType(cFileManager::getFileExt(_path)), _path);
    TRACE_END("iResource* cResourceManager::getResourceByExt(const String& _path)")
}

iResource* cResourceManager::getByType(Int _type, const String& _path)
{
    switch (_type)
    {
    case RT_TEXTURE:
        return getTexture(_path);
    case RT_XML:
        // getXML returns the document interface, so the cast goes back to the resource part of the
        // same object.
        return dynamic_cast<iResource*>(getXML(_path));
    case RT_FONT:
        return getFont(_path);
    case RT_SHADER:
        return getShader(_path);
    case RT_SOUND:
        return getSound(_path);
    case RT_MESH:
        return getMesh(_path);
    case RT_ANIMATION:
        return getAnimation(_path);
    case RT_ATLAS:
        return getAtlas(_path);
    default:
        return nullptr;
    }
}

// The object is not destroyed, and if it is queued for the sweep it stays queued. The pointer is
// read before the erase, which ends the iterator.
void cResourceManager::removeResourceFromList(const String& _path)
{
    const auto found = m_resources.find(_path);
    if (found == m_resources.end())
        return;
    iResource* resource = found->second;
    m_resources.erase(found);
    m_resourceNames.erase(resource);
    m_graphicsResources.erase(resource);
}

void cResourceManager::removeResourceFromList(iResource* _resource)
{
    // Only a dying resource forgets itself this way: it must not stay queued for the sweep either.
    m_uselessResources.erase(_resource);
    forget(_resource);
}

// Does nothing for a resource that is not registered, so forgetting twice is harmless.
void cResourceManager::forget(iResource* _resource)
{
    const auto found = m_resourceNames.find(_resource);
    if (found == m_resourceNames.end())
        return;
    // The path is read from the reverse entry, so that entry has to be erased second.
    m_resources.erase(found->second);
    m_resourceNames.erase(found);
    m_graphicsResources.erase(_resource);
}

// The reference points into m_resourceNames and ends when the resource is forgotten; copy the name
// to keep it longer.
const String& cResourceManager::getResourceName(const iResource* _resource)
{
    TRACE_BEGIN
    const auto found = m_resourceNames.find(_resource);
    if (found == m_resourceNames.end())
        throw "Unknown resource.";
    return found->second;
    TRACE_END("const String& cResourceManager::getResourceName(const iResource* _resource)")
}

void cResourceManager::getResourcePaths(std::set<String>& _out)
{
    _out.clear();
    for (const auto& entry : m_resources)
        _out.insert(entry.first);
}

void cResourceManager::addUselessResource(iResource* _resource)
{
    // Documents are turned away here, which keeps them cached without users. Queuing a resource
    // twice leaves one entry.
    if (_resource && _resource->getType() != RT_XML)
        m_uselessResources.insert(_resource);
}

void cResourceManager::freeUselessResources()
{
    TRACE_BEGIN
    // Dying resources release others (a texture its atlas), which queue themselves again: repeat
    // until the queue stays empty, so a whole chain dies in one sweep.
    while (!m_uselessResources.empty())
    {
        RESOURCE_SET batch;
        // The swap leaves the member set free to take new entries while the batch is worked off.
        // For a texture holding the last reference on an atlas, the first round destroys the
        // texture, which queues the atlas, and the second destroys the atlas.
        batch.swap(m_uselessResources);
        try
        {
            while (!batch.empty())
            {
                iResource* resource = *batch.begin();
                // Taken out while the object is alive, since the set's ordering reads it; after a
                // throw this one is not queued again.
                batch.erase(batch.begin());
                // A resource that was fetched again after it was queued has a reference and is
                // only dropped from the queue.
                if (!resource->isReferenced())
                    resource->destroy();
            }
        }
        catch (...)
        {
            // The part of the batch not yet reached goes back into the queue for the next sweep.
            m_uselessResources.merge(batch);
            throw;
        }
    }
    TRACE_END("void cResourceManager::freeUselessResources()")
}

// Gives back one reference, for a path in its lower-cased form. The test keeps the count from
// being released below zero.
void cResourceManager::unloadUselessResource(const String& _path)
{
    const auto found = m_resources.find(_path);
    if (found != m_resources.end() && found->second->isReferenced())
        found->second->release();
}

void cResourceManager::preResetGraphics()
{
    // Walks a copy, so preUpdate may add or remove set entries without breaking the loop.
    // Resources added meanwhile are not visited, and those in the copy must outlive it.
    TRACE_BEGIN
    const std::vector<iResource*> resources(m_graphicsResources.begin(), m_graphicsResources.end());
    for (iResource* resource : resources)
        resource->preUpdate();
    TRACE_END("void cResourceManager::preResetGraphics()")
}

// The second half of the pair: preResetGraphics comes before the reset and this after it, in the
// same serial order.
void cResourceManager::restoreGraphics()
{
    TRACE_BEGIN
    const std::vector<iResource*> resources(m_graphicsResources.begin(), m_graphicsResources.end());
    for (iResource* resource : resources)
        resource->update();
    TRACE_END("void cResourceManager::restoreGraphics()")
}

void cResourceManager::refresh()
{
    TRACE_BEGIN
    // Reloading an atlas may fetch its document again, so walk a list made beforehand.
    std::vector<iResource*> atlases;
    for (const auto& entry : m_resources)
        if (entry.second->getType() == RT_ATLAS)
            atlases.push_back(entry.second);
    for (iResource* atlas : atlases)
    {
        // Both steps finish for one atlas before the next begins, unlike the reset pair, which
        // runs each step over the whole set.
        atlas->preUpdate();
        atlas->update();
    }
    TRACE_END("void cResourceManager::refresh()")
}
} // namespace Engine
