#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Trace.h"
#include "engine/base/Types.h"
#include "engine/files/Resource.h"
#include "engine/files/ResourceCache.h"

#include <map>
#include <set>

namespace Engine
{
class iFile;
class iXML;

/// The type number of a file extension (already lower-case): "png" gives RT_TEXTURE, "PNG" and
/// unknown or empty extensions RT_UNKNOWN.
Int getResourceType(const String& _extension);

/// The cache of every resource loaded by path. A getter returns the resource already registered
/// under the lower-cased path (with one more reference) or makes, registers and returns it; users
/// give their reference back with release. Resources whose count falls to 0 wait for the sweep
/// (freeUselessResources) at the end of the frame, so a release and a get within one frame never
/// reload. XML documents stay cached until the manager ends or someone deletes them.
///
/// Each resource type is made by a factory that its subsystem registers (setResourceFactory); the
/// manager registers the XML document itself. Getters never return null: a failed load throws and
/// registers nothing.
class cResourceManager : public cSingleton<cResourceManager>, public iResourceCache
{
public:
    using cSingleton<cResourceManager>::getInstance;

    /// Makes a resource of one type from its lower-cased path; throws when it cannot load.
    using fResourceFactory = iResource* (*)(const String& _path);

    cResourceManager();
    /// Frees the queued resources, destroys the rest (atlases die with their last texture) and
    /// deletes the XML documents last.
    ~cResourceManager() noexcept(false) override;

    virtual iResource* getAtlas(const String& _path);
    /// Also feeds the resource-group recorder.
    virtual iResource* getTexture(const String& _path);
    virtual iResource* getFont(const String& _path);
    virtual iResource* getSound(const String& _path);
    virtual iResource* getMesh(const String& _path);
    virtual iResource* getAnimation(const String& _path);
    /// The resource registered under the lower-cased path, or null; takes no reference.
    virtual iResource* getLoadedResource(const String& _path);
    iXML* getXML(const String& _path) override;
    /// Forgets the path (exactly as given): the object lives on for its holders and the next get
    /// loads afresh.
    void removeResourceFromList(const String& _path) override;
    void removeResourceFromList(iResource* _resource) override;
    virtual void preResetGraphics();
    virtual void restoreGraphics();
    /// Reloads every atlas.
    virtual void refresh();
    /// Throws "Unknown resource." for an object that is not registered.
    virtual const String& getResourceName(const iResource* _resource);
    /// Writes the list of loaded resources (atlases left out) into the per-user folder.
    virtual void resourcesToLog(const String& _path);
    /// Loads the Tag entries _first to _end - 1 of a resource log read back as a document.
    virtual void logToResources(iXML* _list, UInt _first, UInt _end);
    void addUselessResource(iResource* _resource) override;
    /// Destroys every queued resource that is still unreferenced, including those that others
    /// release while dying.
    virtual void freeUselessResources();
    virtual void getResourcePaths(std::set<String>& _out);
    /// The resource of the type the path's extension names, or null for an unknown extension.
    virtual iResource* getResourceByExt(const String& _path);
    virtual void unloadUselessResource(const String& _path);
    /// Atlases by size and the resource counts, into _file as UTF-16 or, when null, into "syslog".
    virtual void logMemoryReport(iFile* _file);
    /// Whether the path, exactly as given, is registered.
    virtual Bool isLoaded(const String& _path);
    virtual iResource* getShader(const String& _path);
    /// The path of the cached document that holds _node, or an empty text; for error texts, since it
    /// walks every document.
    String findDocumentOf(const iXML* _node) const;

    /// Gets a resource of class T (which names its type number as T::resourceType and loads in its
    /// constructor from the path).
    template <class T> iResource* getResource(const String& _path)
    {
        TRACE_BEGIN
        return acquire(T::resourceType, _path, [](const String& _key) -> iResource* { return new T(_key); });
        TRACE_END("iResource* cResourceManager::getResource(const String& _path)")
    }

    /// Registers how resources of _type are made; a later registration replaces the earlier.
    void setResourceFactory(Int _type, fResourceFactory _factory);

private:
    struct sBySerial
    {
        bool operator()(const iResource* _a, const iResource* _b) const { return _a->getSerial() < _b->getSerial(); }
    };
    using RESOURCE_SET = std::set<iResource*, sBySerial>;

    /// The registered resource of the lower-cased path with one more reference, or a new one made by
    /// _make. _created tells which.
    iResource* acquire(Int _type, const String& _path, fResourceFactory _make, Bool* _created = nullptr);
    iResource* acquireByFactory(Int _type, const String& _path, Bool* _created = nullptr);
    /// The getter of the type's class (the document's resource part for XML); null for other types.
    iResource* getByType(Int _type, const String& _path);
    /// Takes the resource out of the path maps and the graphics set; the sweep queue stays.
    void forget(iResource* _resource);

    std::map<String, iResource*> m_resources;
    std::map<const iResource*, String> m_resourceNames;
    RESOURCE_SET m_graphicsResources;
    RESOURCE_SET m_uselessResources;
    std::map<Int, fResourceFactory> m_factories;
};
} // namespace Engine
