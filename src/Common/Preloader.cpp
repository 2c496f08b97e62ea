#include "src/Common/Preloader.h"

#include "engine/base/Parse.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"

using namespace Engine;

namespace
{
constexpr Float TWO_PI = 6.2831855f;
}

cPreloader::cPreloader() : cControl(nullptr)
{
    TRACE_BEGIN
    loadXML(cResourceManager::getInstance()->getXML("Preloader.xml"));
    TRACE_END("cPreloader::cPreloader()")
}

cPreloader::~cPreloader() noexcept(false) = default;

void cPreloader::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cControl::loadXML(_xml);
    fromWString((*_xml)[L"LidRadius"], m_lidRadius);
    // The progress bar with its lid comes with the progress controls; until then no lid size is known.
    m_lidRadius = lidRadius(m_lidRadius, nullptr);
    m_lidCircumference = m_lidRadius * TWO_PI;
    TRACE_END("void cPreloader::loadXML(iXML* _xml)")
}

void cPreloader::setMaximum(const Float& _maximum)
{
    m_maximum = _maximum;
}

void cPreloader::setCurrent(const Float& _value)
{
    m_current = _value;
}

Float cPreloader::lidRadius(Float _given, const Vector2* _lidSize)
{
    if (_given > 0.0f || !_lidSize)
        return _given;
    return _lidSize->x > _lidSize->y ? _lidSize->x : _lidSize->y;
}

Float cPreloader::lidAngle(Float _value, Float _barWidth, Float _circumference, Int _side)
{
    if (_circumference == 0.0f)
        return 0.0f;
    const Float angle = _value * _barWidth / _circumference * 360.0f;
    return _side == 1 ? -angle : angle;
}
