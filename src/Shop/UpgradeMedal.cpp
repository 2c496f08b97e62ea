/*
 * Builds an upgrade medal from its layout, shows which sockets hold a gem, and scales the medal
 * with its decorations as one piece. loadXML makes the child views and records the size and offset
 * of each scaled control; setScale works from those records, so it needs a loaded medal.
 * setUpgrade puts the sockets into their resting state and sets m_shown, from which openGem goes
 * on with bursts. openMedal runs a copy of the prototype animation, which feeds its value back
 * through setScale. A click passes from the socket through its parent medal to one callback.
 */
#include "src/Shop/UpgradeMedal.h"

#include "engine/base/Trace.h"
#include "engine/files/XML.h"
#include "engine/UI/Border.h"
#include "engine/UI/PyroEffect.h"
#include "src/Shop/Shop.h"

#include <cmath>

using namespace Engine;

namespace
{
void startEffect(cPyroEffect* _effect)
{
    _effect->start(0.0f, false, nullptr, nullptr);
}
} // namespace

// The gem.

cUpgradeMedal::cGem::cGem(cView* _parent)
    : cPicture(_parent), m_effect(new cPyroEffect(this, String())), m_openEffect(new cPyroEffect(this, String()))
{
}

void cUpgradeMedal::cGem::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cPicture::loadXML(_xml);
    iXML* node = nullptr;
    if (_xml->get("Effect", node) && node)
        m_effect->loadXML(node);
    // Started once at load, also when the layout has no Effect node; showGem and hideGem then only
    // switch the gem's visibility.
    startEffect(m_effect);
    if (_xml->get("OpenEffect", node) && node)
        m_openEffect->loadXML(node);
    TRACE_END("virtual void cUpgradeMedal::cGem::loadXML(iXML* _xml)")
}

void cUpgradeMedal::cGem::openGem()
{
    TRACE_BEGIN
    show();
    // Each opening plays on its own copy, so the loaded settings stay ready for the next one.
    auto* burst = new cPyroEffect(*m_openEffect);
    if (cShop* shop = cShop::getInstance())
        burst->setParent(shop);
    burst->show();
    burst->enable();
    burst->start(0.0f, true, nullptr, nullptr);
    TRACE_END("virtual void cUpgradeMedal::cGem::openGem()")
}

// The socket.

cUpgradeMedal::cSocket::cSocket(cView* _parent)
    : cAnimButton(_parent), m_empty(nullptr), m_gem(new cGem(this)), m_lock(nullptr)
{
    // Made in the body so that the children come in the order gem, empty effect, lock. In the
    // initialiser list m_empty would come before the gem, as members are initialised in the order
    // of their declaration.
    m_empty = new cPyroEffect(this, String());
    m_lock = new cPicture(this);
}

void cUpgradeMedal::cSocket::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cAnimButton::loadXML(_xml);
    iXML* node = nullptr;
    if (_xml->get("Gem", node) && node)
        m_gem->loadXML(node);
    if (_xml->get("EmptyEffect", node) && node)
        m_empty->loadXML(node);
    if (_xml->get("LockPicture", node) && node)
        m_lock->loadXML(node);
    // After the lock's own loadXML, so that it starts hidden whatever the layout says.
    m_lock->hide();
    startEffect(m_empty);
    TRACE_END("virtual void cUpgradeMedal::cSocket::loadXML(iXML* _xml)")
}

void cUpgradeMedal::cSocket::showGem()
{
    m_gem->show();
    m_empty->hide();
}

void cUpgradeMedal::cSocket::hideGem()
{
    m_gem->hide();
    m_empty->show();
}

void cUpgradeMedal::cSocket::openGem()
{
    TRACE_BEGIN
    m_empty->hide();
    // The gem shows itself here, so this method has only the empty effect to switch.
    m_gem->openGem();
    TRACE_END("virtual void cUpgradeMedal::cSocket::openGem()")
}

// The open animation.

void cUpgradeMedal::cSinusScaleAnimation::change(Float& _value, Float _dt)
{
    (void)_dt;
    // The task does not own the medal, which may be gone before the animation ends.
    if (cView::isValid(m_medal))
        m_medal->setScale(_value);
}

// The medal.

cUpgradeMedal::cUpgradeMedal(cView* _parent)
    : cAnimatedControl<cAnimButton>(_parent), m_openAnimation(new cSinusScaleAnimation(this))
{
}

cUpgradeMedal::~cUpgradeMedal() noexcept(false)
{
    // The prototype is a task and not a child view, so the medal deletes it itself.
    delete m_openAnimation;
}

// Records the control as it stands now, so it must already have its size and position. A control
// at (130, 90) on a medal at (100, 100) gets the offset (30, -10).
void cUpgradeMedal::addScaled(cControl* _control)
{
    m_scaled.push_back({_control, _control->getSize(), _control->getPosition() - getPosition()});
}

void cUpgradeMedal::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cAnimButton::loadXML(_xml);
    m_scaled.clear();
    // The medal's own offset is zero: scaling resizes it and leaves it in place.
    addScaled(this);
    readAttribute(_xml, L"frame_selected", m_frameSelected);
    iXML* node = nullptr;
    if (_xml->get("OpenAnimation", node) && node)
        m_openAnimation->loadXML(node);
    iXML* group = nullptr;
    if (_xml->get("Background", group) && group)
        for (UInt i = 0; group->get(i, node); ++i)
        {
            UInt columns = 0, rows = 0;
            Vector2 topLeft, bottomRight;
            readAttribute(node, L"anim_columns", columns);
            readAttribute(node, L"anim_rows", rows);
            readAttribute(node, L"sliceTopLeft", topLeft);
            readAttribute(node, L"sliceBottomRight", bottomRight);
            // Slices count in whole numbers, so 0.6 is no slice. A grid of 4 columns by 2 rows
            // makes a picture even when slices are given; a border needs a whole slice and no
            // complete grid.
            const Bool noSlices = std::trunc(topLeft.x) == 0.0f && std::trunc(topLeft.y) == 0.0f &&
                                  std::trunc(bottomRight.x) == 0.0f && std::trunc(bottomRight.y) == 0.0f;
            cPicture* view = (columns != 0 && rows != 0) || noSlices ? new cPicture(this) : new cBorder(this);
            view->loadXML(node);
            addScaled(view);
        }
    if (_xml->get("BackPyro", group) && group)
        for (UInt i = 0; group->get(i, node); ++i)
        {
            auto* effect = new cPyroEffect(this, String());
            effect->loadXML(node);
            startEffect(effect);
            addScaled(effect);
        }
    if (_xml->get("Sockets", group) && group)
        for (UInt i = 0; group->get(i, node); ++i)
        {
            auto* socket = new cSocket(this);
            socket->setOnClick(&cUpgradeMedal::onSocketClick);
            socket->setUserIndex(i);
            socket->setIndex(i);
            // Copied once, so the medal's user index must be set before loadXML.
            socket->setLevel(getUserIndex());
            socket->loadXML(node);
            m_sockets.push_back(socket);
            addScaled(socket);
        }
    TRACE_END("virtual void cUpgradeMedal::loadXML(iXML* _xml)")
}

void cUpgradeMedal::setStatePicture(eButtonState _state)
{
    if (!m_selected)
    {
        cAnimButton::setStatePicture(_state);
        return;
    }
    setAnimFrame(m_frameSelected);
    setDirty();
}

void cUpgradeMedal::setSelected(const Bool& _selected)
{
    m_selected = _selected;
    // Applies the present button state again, so the picture changes at once both when selecting
    // and when deselecting.
    setStatePicture(getState());
}

cUpgradeMedal::cSocket* cUpgradeMedal::getSocket(const UInt& _index) const
{
    return _index < m_sockets.size() ? m_sockets[_index] : nullptr;
}

// Fills the first _upgrade sockets and empties the rest, without bursts. With 5 sockets, 2 fills
// sockets 0 and 1, 5 fills them all, and 6 is ignored and leaves m_shown as it was.
void cUpgradeMedal::setUpgrade(const UInt& _upgrade)
{
    TRACE_BEGIN
    if (_upgrade > m_sockets.size())
        return;
    m_shown = _upgrade;
    for (UInt j = 0; j < m_sockets.size(); ++j)
        if (j < _upgrade)
            m_sockets[j]->showGem();
        else
            m_sockets[j]->hideGem();
    TRACE_END("virtual void cUpgradeMedal::setUpgrade(const UInt& _upgrade)")
}

// Opens the sockets from m_shown up to _upgrade: with 1 shown, 3 opens sockets 1 and 2. A value
// not above m_shown opens nothing. m_shown does not move here; setUpgrade sets it.
void cUpgradeMedal::openGem(const UInt& _upgrade)
{
    TRACE_BEGIN
    if (_upgrade > m_sockets.size())
        return;
    for (UInt j = m_shown; j < _upgrade; ++j)
        m_sockets[j]->openGem();
    TRACE_END("virtual void cUpgradeMedal::openGem(const UInt& _upgrade)")
}

void cUpgradeMedal::openMedal()
{
    TRACE_BEGIN
    show();
    startAnimation(new cSinusScaleAnimation(*m_openAnimation));
    TRACE_END("virtual void cUpgradeMedal::openMedal()")
}

// Scales from the recorded values, not the present ones, so calls do not add up: 0.5 and then 1
// brings the loaded sizes back. At 0.5 an offset of (30, -10) becomes (15, -5).
void cUpgradeMedal::setScale(const Float& _scale)
{
    TRACE_BEGIN
    const Vector2 centre = getPosition();
    for (const sScaled& record : m_scaled)
    {
        cControl* control = record.view;
        control->setSize(record.size * _scale);
        control->setPosition(centre + record.offset * _scale);
    }
    TRACE_END("virtual void cUpgradeMedal::setScale(const Float& _scale)")
}

// A medal 100 wide has a radius of 35; its height plays no part.
Bool cUpgradeMedal::pointInMedal(const Vector2& _point)
{
    const Vector2 d = _point - getPosition();
    return std::sqrt(d.x * d.x + d.y * d.y) <= getSize().x * 0.35f;
}

void cUpgradeMedal::onSocketClick(cView* _sender)
{
    // A static callback has no medal of its own, so it takes the sender's parent. A null sender or
    // one of another type fails the casts and nothing is called.
    TRACE_BEGIN
    auto* medal = dynamic_cast<cUpgradeMedal*>(_sender ? _sender->getParent() : nullptr);
    auto* socket = dynamic_cast<cSocket*>(_sender);
    if (medal && socket && medal->m_onSocketClick)
        medal->m_onSocketClick(medal->getUserIndex(), socket->getUserIndex());
    TRACE_END("static void cUpgradeMedal::onSocketClick(cView* _sender)")
}
