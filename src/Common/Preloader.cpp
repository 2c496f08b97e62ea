/*
 * Builds the loading screen's progress bar and turns its lid so that it seems to roll along as the
 * bar grows. The constructor creates the bar before it reads the layout, because loadXML hands the
 * bar its own node and then measures the lid. The circumference fixed there is what setCurrent
 * later uses to turn progress into an angle.
 */
#include "src/Common/Preloader.h"

#include "engine/base/Parse.h"
#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Progress.h"

using namespace Engine;

namespace
{
constexpr Float TWO_PI = 6.2831855f;
}

cPreloader::cPreloader() : cBack(nullptr), m_bar(nullptr)
{
    TRACE_BEGIN
    m_bar = new cProgressFloat(this);
    loadXML(cResourceManager::getInstance()->getXML("Preloader.xml"));
    TRACE_END("cPreloader::cPreloader()")
}

cPreloader::~cPreloader() noexcept(false) = default;

void cPreloader::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cBack::loadXML(_xml);
    iXML* progress = nullptr;
    if (m_bar && _xml->get("Progress", progress))
        m_bar->loadXML(progress);
    fromWString((*_xml)[L"LidRadius"], m_lidRadius);
    const cPicture* lid = m_bar ? m_bar->getLid() : nullptr;
    // With neither a positive radius nor a lid the value stays as given; 0 then leads to
    // circumference 0, which lidAngle answers without dividing.
    m_lidRadius = lidRadius(m_lidRadius, lid ? &lid->getSize() : nullptr);
    m_lidCircumference = m_lidRadius * TWO_PI;
    TRACE_END("void cPreloader::loadXML(iXML* _xml)")
}

void cPreloader::setMaximum(const Float& _maximum)
{
    TRACE_BEGIN
    m_bar->maximum = _maximum;
    m_bar->progressChanged();
    TRACE_END("void cPreloader::setMaximum(const Float& _maximum)")
}

void cPreloader::setCurrent(const Float& _value)
{
    TRACE_BEGIN
    m_current = _value;
    m_bar->current = _value;
    m_bar->progressChanged();
    if (cPicture* lid = m_bar->getLid())
        lid->setAngle(lidAngle(_value, m_bar->getSize().x, m_lidCircumference, static_cast<Int>(m_bar->getSide())));
    TRACE_END("void cPreloader::setCurrent(const Float& _value)")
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
    // Value 0.5, width 400 and circumference 100 give two turns: 720 degrees, or -720 for side 1.
    const Float angle = _value * _barWidth / _circumference * 360.0f;
    return _side == 1 ? -angle : angle;
}
