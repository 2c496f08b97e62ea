// The resource manager's reports: the resource log (written and read back) and the memory report.
#include "engine/resources/ResourceManager.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/base/Trace.h"
#include "engine/files/File.h"
#include "engine/files/FileManager.h"
#include "engine/files/TextFile.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceInfo.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Engine
{
namespace
{
void writeWhole(iFile* _file, const WString& _text, const String& _path)
{
    const ULong expected = 2 * toUtf16(_text).size();
    if (writeWStringAsRaw(_file, _text.data(), _text.size()) != expected)
        throw cString("Can't write \"" + _path + "\".");
}

struct sAtlasLine
{
    const iResource* atlas;
    UInt width = 0;
    UInt height = 0;
    UInt memory = 0;
};

sAtlasLine describeAtlas(const iResource* _atlas)
{
    sAtlasLine line{_atlas};
    if (const auto* info = dynamic_cast<const iAtlasInfo*>(_atlas))
    {
        line.width = info->getTextureWidth();
        line.height = info->getTextureHeight();
        line.memory = info->getMemory();
    }
    return line;
}

/// The atlas of a texture when that atlas is a document, else null.
const iResource* documentAtlasOf(const iResource* _texture)
{
    const auto* texture = iTextureInfo::of(_texture);
    const iResource* atlas = texture ? texture->getAtlasResource() : nullptr;
    const auto* info = dynamic_cast<const iAtlasInfo*>(atlas);
    return info && info->hasDocument() ? atlas : nullptr;
}
} // namespace

void cResourceManager::resourcesToLog(const String& _path)
{
    TRACE_BEGIN
    WString text = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ResourceLog>\n";
    for (const auto& [path, resource] : m_resources)
    {
        // Loading a texture loads its atlas again.
        if (resource->getType() == RT_ATLAS)
            continue;
        text += L"<Tag Path=\"" + escapeXml(toWide(path)) + L"\" Type=\"" + toWString(resource->getType()) + L"\" />\n";
    }
    text += L"</ResourceLog>";
    const std::unique_ptr<iFile> file = cFileManager::getInstance()->create(_path, true);
    writeWhole(file.get(), text, _path);
    TRACE_END("void cResourceManager::resourcesToLog(const String& _path)")
}

void cResourceManager::logToResources(iXML* _list, UInt _first, UInt _end)
{
    TRACE_BEGIN
    _end = std::min(_end, _list->getChildCount()); // indexes past the children hold no entry
    for (UInt i = _first; i < _end; ++i)
    {
        iXML* entry = nullptr;
        if (!_list->get(i, entry, nullptr))
            continue;
        const String path = toNarrow((*entry)[L"Path"]);
        Int type = RT_UNKNOWN;
        fromWString((*entry)[L"Type"], type);
        // Atlases are not listed: loading a texture loads its atlas. Each resource is given back at
        // once and stays only if someone takes it before the sweep; releasing a document does nothing.
        if (type >= RT_TEXTURE && type <= RT_ANIMATION)
            getByType(type, path)->release();
    }
    TRACE_END("void cResourceManager::logToResources(iXML* _list, UInt _first, UInt _end)")
}

void cResourceManager::logMemoryReport(iFile* _file)
{
    TRACE_BEGIN
    std::vector<sAtlasLine> atlases;
    const auto addAtlas = [&atlases](const iResource* _atlas)
    {
        if (std::none_of(atlases.begin(), atlases.end(),
                         [_atlas](const sAtlasLine& _line) { return _line.atlas == _atlas; }))
            atlases.push_back(describeAtlas(_atlas));
    };
    ULong textures = 0, meshes = 0, fonts = 0, sounds = 0, documents = 0;
    for (const auto& entry : m_resources)
    {
        const iResource* resource = entry.second;
        switch (resource->getType())
        {
        case RT_ATLAS:
            addAtlas(resource);
            break;
        case RT_TEXTURE:
            ++textures;
            if (const iResource* atlas = documentAtlasOf(resource))
                addAtlas(atlas);
            break;
        case RT_MESH:
            ++meshes;
            break;
        case RT_FONT:
            ++fonts;
            break;
        case RT_SOUND:
            ++sounds;
            break;
        case RT_XML:
            ++documents;
            break;
        default:
            break;
        }
    }
    // Largest texture first; atlases of equal area keep the order they were met in.
    std::stable_sort(atlases.begin(), atlases.end(),
                     [](const sAtlasLine& _a, const sAtlasLine& _b)
                     { return ULong(_a.width) * _a.height > ULong(_b.width) * _b.height; });

    std::vector<std::pair<WString, const wchar_t*>> lines; // text and its terminator in the file
    lines.emplace_back(L"=============== ATLAS LIST", L"\r\n");
    ULong memory = 0;
    for (const sAtlasLine& atlas : atlases)
    {
        WString line = L" " + toWString(atlas.width) + L"x" + toWString(atlas.height);
        if (line.size() <= 7)
            line += L"\t";
        line += L"\t" + toWide(atlas.atlas->getName()) + L" (" + toWString(atlas.memory / 1024) + L" KiB)";
        lines.emplace_back(line, L"\r\n");
        memory += atlas.memory;
    }
    lines.emplace_back(L"Atlas count = " + toWString(ULong(atlases.size())) + L", memory = " + toWString(memory),
                       L"\r\n\r\n");
    lines.emplace_back(L"Texture count = " + toWString(textures), L"\r\n\r\n");
    // What a mesh's vertex and bone totals should add up to is not settled: the report gives 0.
    lines.emplace_back(L"Mesh count = " + toWString(meshes) + L", vertex_count=0, anim_vertex_count=0, bone_count=0",
                       L"\r\n\r\n");
    lines.emplace_back(L"Font count = " + toWString(fonts) + L"\r\nSound count = " + toWString(sounds) +
                           L"\r\nXml count = " + toWString(documents) + L"\r\nDone.",
                       L"");

    for (const auto& [text, terminator] : lines)
    {
        if (_file)
            writeWhole(_file, text + terminator, "memory report");
        else
            logToSyslog(toNarrow(text));
    }
    TRACE_END("void cResourceManager::logMemoryReport(iFile* _file)")
}
} // namespace Engine
