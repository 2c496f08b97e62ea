/*
 * Gathers resource names in memory and touches the disk only in endGroup, which writes them as one
 * XML file in the order they came. The names are stored as copies, so a resource may die before
 * the group is written.
 */
#include "engine/resources/ResourceGroupRecorder.h"

#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/Resource.h"

#include <fstream>

namespace Engine
{
namespace
{
// Group files are XML: names are escaped like every other attribute value.
String escaped(const String& _name)
{
    return toNarrow(escapeXml(toWide(_name)));
}
} // namespace

cResourceGroupRecorder::cResourceGroupRecorder() = default;

cResourceGroupRecorder::~cResourceGroupRecorder() noexcept(false) = default;

void cResourceGroupRecorder::beginGroup(const String& _path)
{
    // A second call changes nothing: the first path and its names stay.
    if (m_recording)
        return;
    m_recording = true;
    m_names.clear();
    m_path = _path;
}

void cResourceGroupRecorder::addResource(iResource* _resource)
{
    if (m_recording && _resource)
        m_names.push_back(_resource->getName());
}

void cResourceGroupRecorder::endGroup()
{
    TRACE_BEGIN
    if (!m_recording)
        return;
    // The state is moved out and reset before any file work, so a throw below still leaves the
    // recorder idle.
    const String path = std::move(m_path);
    const std::vector<String> names = std::move(m_names);
    m_recording = false;
    m_path.clear();
    m_names.clear();

    // The file keeps the CR LF line ends it has always had.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw cString("Can't create resource group file \"" + path + "\".");
    file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Group>\r\n";
    for (const String& name : names)
        file << "   <Res path=\"" << escaped(name) << "\"/>\r\n";
    file << "</Group>\r\n";
    // Closing flushes the buffer, so a late write error shows only in the test after it.
    file.close();
    if (!file)
        throw cString("Can't write resource group file \"" + path + "\".");
    TRACE_END("void cResourceGroupRecorder::endGroup()")
}
} // namespace Engine
