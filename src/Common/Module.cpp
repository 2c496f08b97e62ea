/*
 * Drives a screen through its statuses. setStatus calls the hook of the new status, and process,
 * called repeatedly, moves loading and creating forward a little at a time. Loading walks a queue
 * of paths with a cursor and remembers the resources it fetched; creating counts up to the number
 * of unions. Both stages share m_step and one progress scale. The finish hooks call setStatus
 * again, which leads from loading through creating to prepared, where the application is told.
 * Hibernating hides the screen and gives the fetched resources back.
 */
#include "src/Common/Module.h"

#include "engine/base/Log.h"
#include "engine/base/Parse.h"
#include "engine/base/Trace.h"
#include "engine/files/FileManager.h"
#include "engine/files/Resource.h"
#include "engine/files/XML.h"
#include "engine/loop/Logic.h"
#include "engine/resources/ResourceManager.h"
#include "src/Common/Shell.h"
#include "src/Common/Preloader.h"
#include "src/Common/EffectsManager.h"

using namespace Engine;

namespace
{
// Loading is spread over frames so that the loading screen keeps moving.
constexpr UInt MAX_WALKED_PER_FRAME = 10;

void setLoadingFlag(Bool _set)
{
    if (cLogic* logic = cLogic::getInstance())
        logic->setKeepRunning(_set);
}

String readPath(iXML* _node)
{
    String path;
    return fromWString((*_node)[L"Path"], path);
}
} // namespace

// The loadXML call made here reaches cModule's own version even when a derived class overrides it,
// because the derived part does not exist yet.
cModule::cModule(const String& _xmlName) : m_name(_xmlName)
{
    TRACE_BEGIN
    if (!_xmlName.empty() && cFileManager::getInstance()->isExist(_xmlName))
    {
        // The resource manager keeps the document.
        loadXML(cResourceManager::getInstance()->getXML(_xmlName));
    }
    TRACE_END("cModule::cModule(const String& _xmlName)")
}

cModule::~cModule() noexcept(false)
{
    TRACE_BEGIN
    releaseResources();
    TRACE_END_UNLESS_UNWINDING("cModule::~cModule()")
}

void cModule::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    m_configured.clear();
    fromWString((*_xml)[L"NeedContinuousCtor"], NeedContinuousCtor);
    fromWString((*_xml)[L"NeedPreload"], NeedPreload);
    fromWString((*_xml)[L"ShowPreload"], ShowPreload);
    fromWString((*_xml)[L"ClearUnused"], ClearUnused);

    iXML* folders = nullptr;
    if (_xml->get("Folders", folders))
    {
        iXML* folder = nullptr;
        for (UInt i = 0; folders->get(i, folder); ++i)
        {
            const String path = readPath(folder);
            if (path.empty())
                continue;
            Bool recursive = false;
            fromWString((*folder)[L"Recursive"], recursive);
            cFileManager::getInstance()->getIndexedFilenames(path, m_configured, recursive);
        }
    }
    iXML* files = nullptr;
    if (_xml->get("Files", files))
    {
        iXML* file = nullptr;
        for (UInt i = 0; files->get(i, file); ++i)
        {
            const String path = readPath(file);
            if (!path.empty())
                m_configured.push_back(path);
        }
    }
    TRACE_END("void cModule::loadXML(iXML* _xml)")
}

void cModule::setStatus(const eModuleStatus _status)
{
    TRACE_BEGIN
    if (_status == m_status)
        return;
    // Stored before the hook runs, because a hook may set the next status itself. Stored
    // afterwards, it would overwrite that newer status with the older one.
    m_status = _status;
    switch (_status)
    {
    case MODULE_HIBERNATING:
        onHybernate();
        break;
    case MODULE_LOADING:
        startLoading();
        break;
    case MODULE_CREATING:
        startCreating();
        break;
    case MODULE_PREPARED:
        onPrepared();
        break;
    case MODULE_RUNNING:
        startRunning();
        break;
    case MODULE_RUN_FINISHED:
        onRunFinish();
        break;
    }
    TRACE_END("void cModule::setStatus(const eModuleStatus _status)")
}

void cModule::process()
{
    TRACE_BEGIN
    cView::process();
    // The statuses are tested as one chain, so a call handles just one of them. With NeedPreload
    // and NeedContinuousCtor both off, one call goes from loading to creating and the next from
    // creating to prepared.
    if (m_status == MODULE_LOADING)
    {
        if (NeedPreload)
            onLoading();
        else
            setStatus(MODULE_CREATING);
    }
    else if (m_status == MODULE_CREATING)
    {
        if (NeedContinuousCtor)
            onCreating();
        else
            setStatus(MODULE_PREPARED);
    }
    TRACE_END("void cModule::process()")
}

void cModule::addFolder(const String& _folder, const Bool _recursive)
{
    TRACE_BEGIN
    cFileManager::getInstance()->getIndexedFilenames(_folder, m_queue, _recursive);
    cResourceManager* resources = cResourceManager::getInstance();
    // The filter covers the whole queue, including paths queued earlier. It may erase the entry
    // the cursor stands on, so folders have to be added before startLoading takes the cursor and
    // the total.
    m_queue.remove_if([resources](const String& _path) { return resources->getLoadedResource(_path) != nullptr; });
    TRACE_END("void cModule::addFolder(const String& _folder, const Bool _recursive)")
}

void cModule::collectResources()
{
    // The assignment replaces whatever was queued, so an override that adds folders has to do so
    // after this.
    m_queue = m_configured;
}

void cModule::discardUnions()
{
    TRACE_BEGIN
    releaseResources();
    TRACE_END("void cModule::discardUnions()")
}

void cModule::releaseResources()
{
    // With ClearUnused off, nothing below happens: the fetched resources, the queue and the
    // effects all stay.
    if (!ClearUnused)
        return;
    for (iResource* resource : m_loaded)
        resource->release();
    m_loaded.clear();
    m_queue.clear();
    // Clearing the list invalidates a cursor that pointed into it; end() is a valid position that
    // onLoading reads as finished.
    m_cursor = m_queue.end();
    if (cEffectsManager* effects = cEffectsManager::getInstance())
        effects->freeAll();
    if (cResourceManager* resources = cResourceManager::getInstance())
        resources->freeUselessResources();
}

void cModule::startCreating()
{
    m_step = 0;
}

void cModule::onCreating()
{
    TRACE_BEGIN
    const UInt unions = getUnionCount();
    // Finishing takes a call of its own: with 3 unions, three calls raise m_step to 3 and the
    // fourth moves on.
    if (m_step >= unions)
    {
        onCreateFinish();
        return;
    }
    ++m_step;
    // Loaded entries count as already done, so the bar continues where loading stopped. With 6
    // resources and 2 unions, loading ends at 6/8 = 0.75, and the unions bring it to 7/8 and 8/8.
    if (ShowPreload && m_total > 0)
        reportProgress(static_cast<Float>(m_step + m_total) / static_cast<Float>(unions + m_total));
    TRACE_END("void cModule::onCreating()")
}

void cModule::onCreateFinish()
{
    setStatus(MODULE_PREPARED);
}

void cModule::startLoading()
{
    TRACE_BEGIN
    collectResources();
    setLoadingFlag(true);
    // The total and the cursor are taken from the finished queue, so collectResources has to come
    // first.
    m_total = static_cast<UInt>(m_queue.size());
    m_cursor = m_queue.begin();
    m_step = 0;
    enable();
    show();
    if (cPreloader* preloader = cPreloader::getInstance())
    {
        if (ShowPreload && m_total > 0)
        {
            preloader->setCurrent(0.0f);
            preloader->show();
        }
        else
            preloader->hide();
    }
    TRACE_END("void cModule::startLoading()")
}

void cModule::onLoading()
{
    TRACE_BEGIN
    const Float whole = static_cast<Float>(m_total + getUnionCount());
    UInt walked = 0;
    // A call ends after one fetched resource or after the eleventh entry walked, whichever comes
    // first. If 25 queued entries are all loaded already, the calls walk 11, 11 and 3, and the
    // third also finishes.
    for (;;)
    {
        if (m_cursor == m_queue.end())
        {
            // With no entries and no unions the whole is 0, and the division has to be skipped.
            if (whole != 0.0f)
                reportProgress(static_cast<Float>(m_step) / whole);
            onLoadFinish();
            return;
        }
        Bool stop = false;
        cResourceManager* resources = cResourceManager::getInstance();
        const String& path = *m_cursor;
        if (!resources->isLoaded(path) && cFileManager::getInstance()->isExist(path))
        {
            if (iResource* resource = resources->getResourceByExt(path))
            {
                // Entries that were loaded already are not recorded, so releaseResources gives
                // back just what this module fetched.
                m_loaded.push_back(resource);
                stop = true;
            }
        }
        ++m_cursor;
        ++m_step;
        if (++walked > MAX_WALKED_PER_FRAME)
            stop = true;
        if (ShowPreload && m_total > 0 && stop)
            reportProgress(static_cast<Float>(m_step) / whole);
        if (stop)
            return;
    }
    TRACE_END("void cModule::onLoading()")
}

void cModule::onLoadFinish()
{
    setStatus(MODULE_CREATING);
}

void cModule::startRunning()
{
    TRACE_BEGIN
    setLoadingFlag(false);
    if (ClearUnused)
        cResourceManager::getInstance()->freeUselessResources();
    logToSyslog("Module \"" + m_name + "\" running");
    TRACE_END("void cModule::startRunning()")
}

void cModule::onRunFinish()
{
    disable();
}

void cModule::onPrepared()
{
    TRACE_BEGIN
    if (ShowPreload)
    {
        if (cPreloader* preloader = cPreloader::getInstance())
            preloader->hide();
    }
    if (iShell* application = iShell::getInstance())
        application->onModuleLoaded(this);
    TRACE_END("void cModule::onPrepared()")
}

void cModule::onHybernate()
{
    TRACE_BEGIN
    hide();
    // The virtual call lets a derived module drop its own parts; the screen is hidden before that.
    discardUnions();
    TRACE_END("void cModule::onHybernate()")
}

void cModule::reportProgress(Float _fraction) const
{
    if (cPreloader* preloader = cPreloader::getInstance())
        preloader->setCurrent(_fraction);
}
