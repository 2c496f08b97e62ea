/*
 * Runs the upgrade scroll: it opens over the medal of one item colour, shows that colour's levels
 * and steps, sells the next step for stars and fades out. Opening is a chain of tasks that scale
 * the two scroll halves and then draw them apart; closing is a fade that ends in
 * closeImmediately(). The chosen colour, level and step are shared by the methods, and update()
 * derives medals, locks, texts and the buy button from them together with the player, the balance
 * and the shop's house counts. Loading fills the tables that the rest indexes, so it throws when a
 * needed part of the layout is absent.
 */
#include "src/Shop/Scroll.h"

#include "engine/base/Text.h"
#include "engine/base/Timer.h"
#include "engine/base/Trace.h"
#include "engine/files/StringManager.h"
#include "engine/files/XML.h"
#include "engine/resources/ResourceManager.h"
#include "engine/UI/Border.h"
#include "engine/UI/Button.h"
#include "engine/UI/MultilineTextBox.h"
#include "engine/UI/Picture.h"
#include "engine/UI/Progress.h"
#include "engine/UI/PyroEffect.h"
#include "engine/UI/TextButton.h"
#include "engine/UI/TextLine.h"
#include "src/Common/Balance.h"
#include "src/Common/GameSounds.h"
#include "src/Common/Player.h"
#include "src/Effects/AlphaRecursive.h"
#include "src/Shop/House.h"
#include "src/Shop/Shop.h"
#include "src/Shop/UpgradeMedal.h"
#include "src/Tutorial/Tutorials.h"

#include <cmath>

using namespace Engine;

namespace
{
// Being noreturn, this lets callers use a pointer straight after checking it.
[[noreturn]] void refuse(const String& _text)
{
    throw cString(_text);
}

// Returns a child that exists or throws, so the result needs no null check.
iXML* required(iXML* _node, const String& _name)
{
    iXML* child = nullptr;
    if (!_node->get(_name, child) || !child)
        refuse(_name + " not found!");
    return child;
}

void playSound(const char* _name)
{
    if (cGameSounds* sounds = cGameSounds::getInstance())
        sounds->playSoundOnce(_name);
}

WString translated(iXML* _node, const char* _name)
{
    iXML* child = nullptr;
    if (!_node->get(_name, child) || !child)
        return WString();
    // The element's value serves as the key for the string manager; without a manager the key
    // itself is shown.
    const WString text = child->getValue();
    const cStringManager* strings = cStringManager::getInstance();
    return strings ? strings->getString(text) : text;
}

Float length(const Vector2& _v)
{
    return std::sqrt(_v.x * _v.x + _v.y * _v.y);
}

void doNothingOnSocket(UInt, UInt) {}
} // namespace

void playUpgradeErrorSound()
{
    playSound("UpgradeError");
}

void playUpgradeClickSound()
{
    playSound("UpgradeClick");
}

void playStarsSpendSound()
{
    playSound("StarsSpend");
}

namespace
{
/// A step's video attributes.
void loadVideoState(iXML* _xml, cVideoState& _video)
{
    readAttribute(_xml, L"Picture", _video.Picture);
    readAttribute(_xml, L"anim_rows", _video.anim_rows);
    readAttribute(_xml, L"anim_columns", _video.anim_columns);
    readAttribute(_xml, L"frames_count", _video.frames_count);
    readAttribute(_xml, L"anim_length", _video.anim_length);
}
} // namespace

cScroll::cScroll(cView* _parent) : iScroll(_parent)
{
    TRACE_BEGIN
    m_left.view = new cPicture(this);
    m_right.view = new cButtonPrototype(this);
    m_scrollBack = new cProgressFloat(this);
    m_video = new cVideoTutorial(this);
    m_backButton = new cAnimButton(this);
    m_buyButton = new cTextAnimButton(this);
    m_scheme = new cPicture(this);
    m_captionText = new cTextLine(this);
    m_infoText = new cMultilineText(this);
    m_buildButtonText = new cMultilineText(this);
    m_cursor = new cPyroEffect(this, String());
    m_backButton->setOnClick(&cScroll::onButton);
    m_buyButton->setOnClick(&cScroll::onButton);
    // Loading comes last because it works on the child views created above.
    loadXML(cResourceManager::getInstance()->getXML("Shop/Scroll.xml"));
    TRACE_END("cScroll::cScroll(cView* _parent) reading Shop/Scroll.xml")
}

cScroll::~cScroll() noexcept(false) = default;

void cScroll::loadXML(iXML* _xml)
{
    TRACE_BEGIN
    cDialog::loadXML(_xml);
    readAttribute(_xml, L"LeftScrollStartOffset", m_leftStartOffset);
    readAttribute(_xml, L"RightScrollStartOffset", m_rightStartOffset);
    readAttribute(_xml, L"OpenScrollSpeed", m_openSpeed);
    // Despite its key, this value is used as a time: a larger number makes the halves grow more
    // slowly.
    readAttribute(_xml, L"ScaleScrollSpeed", m_scaleTime);
    readAttribute(_xml, L"FadeOffTime", m_fadeOffTime);
    iXML* node = nullptr;
    const Bool hasProto = _xml->get("ButtonBuildProto", node) && node;
    for (cTextAnimButton*& button : m_buildButtons)
    {
        // A button is created once, so a second load reuses it.
        if (!button)
            button = new cTextAnimButton(this);
        if (hasProto)
            button->loadXML(node);
        button->hide();
        // These buttons serve as labels for house numbers, so they take no clicks.
        button->disable();
    }
    if (_xml->get("Lock", node) && node)
    {
        readAttribute(node, L"buttonsPosition", m_buttonsPosition);
        // Start, spacing and depth of the row of house numbers that update() lays out for a locked
        // step.
        readAttribute(node, L"buttonsStep", m_buttonsStep);
        readAttribute(node, L"buttonsDeep", m_buttonsDeep);
    }
    if (_xml->get("BuildButtonText", node) && node)
        m_buildButtonText->loadXML(node);
    m_buildButtonText->hide();
    if (_xml->get("BuyButton", node) && node)
    {
        m_buyButton->loadXML(node);
        m_priceLook.loadXML(node, m_buyButton);
    }
    // Two looks for the same button, kept aside until update() copies the fitting one onto it.
    if (_xml->get("BuyButtonNormal", node) && node)
        m_buyNormal.loadXML(node);
    if (_xml->get("BuyButtonMax", node) && node)
        m_buyMax.loadXML(node);
    const std::pair<const char*, cView*> views[] = {{"BackButton", m_backButton},  {"LeftScroll", m_left.view},
                                                    {"RightScroll", m_right.view}, {"ScrollBack", m_scrollBack},
                                                    {"InfoText", m_infoText},      {"CaptionText", m_captionText},
                                                    {"Cursor", m_cursor},          {"Scheme", m_scheme}};
    // A view whose node is absent is simply left as it was created.
    for (const auto& [name, view] : views)
        if (_xml->get(name, node) && node)
            view->loadXML(node);
    if (_xml->get("Video", node) && node)
        m_video->loadXML(node);
    auto* videoBorder = new cPicture(m_video);
    if (_xml->get("VideoBorder", node) && node)
        videoBorder->loadXML(node);

    iXML* upgrades = nullptr;
    if (!_xml->get("Upgrades", upgrades) || !upgrades)
        refuse("Information about upgrades not found!");
    m_colors.assign(cBalance::ColoursCount, sColor());
    for (UInt c = 0; c < cBalance::ColoursCount; ++c)
    {
        sColor& colour = m_colors[c];
        iXML* colourNode = required(upgrades, "Color" + toString(c));
        // The medal is optional during loading, but opening the scroll asks for its position and
        // throws without it.
        if (colourNode->get("Medal", node) && node)
        {
            colour.medal = new cBorder(this);
            colour.medal->loadXML(node);
            colour.medal->hide();
        }
        colour.levels.assign(cBalance::ItemLevelsCount, sLevel());
        for (UInt l = 0; l < cBalance::ItemLevelsCount; ++l)
        {
            sLevel& level = colour.levels[l];
            iXML* levelNode = required(colourNode, "Level" + toString(l));
            readAttribute(levelNode, L"MaxUpgrade", level.maxUpgrade);
            // Every step of the level is reached through the level medal's sockets, so a level
            // without its medal, or with too few sockets, cannot be shown.
            iXML* button = required(levelNode, "Button");
            for (auto [name, medal] : {std::pair<const char*, cUpgradeMedal**>{"Button", &level.medal},
                                       std::pair<const char*, cUpgradeMedal**>{"ButtonDisable", &level.disabledMedal}})
            {
                // The enabled medal's node was already fetched as required; the disabled one is
                // optional and is skipped when absent.
                iXML* medalNode = name == String("Button") ? button : nullptr;
                if (!medalNode && (!levelNode->get(name, medalNode) || !medalNode))
                    continue;
                auto* created = new cUpgradeMedal(this);
                // The user index carries the level number, which onMedalClick() reads back.
                created->setUserIndex(l);
                created->loadXML(medalNode);
                created->setOnClick(&cScroll::onMedalClick);
                created->setOnSocketClick(&doNothingOnSocket);
                created->hide();
                *medal = created;
            }
            // Sockets are numbered 0 to maxUpgrade, so a maximum of 3 needs at least 4 of them.
            // With just 3 sockets the error names Socket3, the first one lacking.
            if (level.medal->getSocketCount() <= level.maxUpgrade)
                refuse("Socket" + toString(level.medal->getSocketCount()) + " not found!");
            // The steps must exist in the balance too: prices and house counts are read there.
            if (const cBalance* balance = cBalance::getInstance();
                balance && level.maxUpgrade > balance->getMaxUpgrade(c, l))
                refuse("Color" + toString(c) + " Level" + toString(l) + " MaxUpgrade is above the balance's");
            // The range is inclusive: step 0 is the purchase of the item itself. A maximum of 3
            // therefore gives four entries, and any step up to maxUpgrade is a valid index.
            for (UInt s = 0; s <= level.maxUpgrade; ++s)
            {
                iXML* stepNode = required(levelNode, "Upgrade" + toString(s));
                sUpgrade step;
                step.text = translated(stepNode, "Text");
                step.caption = translated(stepNode, "Caption");
                step.scheme = m_defaultScheme;
                if (stepNode->get("Scheme", node) && node)
                {
                    String picture;
                    // Keeps what stands before the first space: "plan 4" gives "plan". With no
                    // space the whole value is kept.
                    if (readAttribute(node, L"Picture", picture))
                        step.scheme = picture.substr(0, picture.find(' '));
                }
                if (stepNode->get("Video", node) && node)
                    loadVideoState(node, step.video);
                level.upgrades.push_back(step);
            }
        }
    }
    // The layout geometry is recorded before any task moves or scales the halves; the opening
    // tasks use it as their goal.
    m_left.homePosition = m_left.view->getPosition();
    m_left.homeSize = m_left.view->getSize();
    m_left.homeAngle = m_left.view->getAngle();
    m_right.homePosition = m_right.view->getPosition();
    m_right.homeSize = m_right.view->getSize();
    m_right.homeAngle = m_right.view->getAngle();
    m_buyButtonHome = m_buyButton->getPosition();
    for (cView* view : std::initializer_list<cView*>{m_backButton, m_buyButton, m_left.view, m_right.view, m_scrollBack,
                                                     m_infoText, m_captionText, m_video, m_scheme})
        view->hide();
    TRACE_END("virtual void cScroll::loadXML(iXML* _xml)")
}

void cScroll::process()
{
    // Two base classes have per-frame work of their own, so each is called by name.
    TRACE_BEGIN
    cDialog::process();
    cPersonage::process();
    TRACE_END("virtual void cScroll::process()")
}

const Vector2& cScroll::getMedalPosition() const
{
    // Needs a valid current colour. The opening tasks start from this position, so a colour
    // without a medal throws here.
    const cBorder* medal = m_colors.empty() ? nullptr : m_colors[m_color].medal;
    if (!medal)
        refuse("Medal's position is incorrect!");
    return medal->getPosition();
}

const Vector2& cScroll::getMedalSize() const
{
    const cBorder* medal = m_colors.empty() ? nullptr : m_colors[m_color].medal;
    if (!medal)
        refuse("Medal's size is incorrect!");
    return medal->getSize();
}

cScroll::sColor* cScroll::getColorInfo(const cBasicItem::eItemColor& _color)
{
    return _color < m_colors.size() ? &m_colors[_color] : nullptr;
}

// Finds the level whose next step is cheapest, among the owned levels and the first one not owned.
// With next prices of 50, 30 and 80 for levels 0 to 2 it returns 1; on equal prices the lower
// level stays.
UInt cScroll::preselectLevel(cBasicItem::eItemColor _color) const
{
    UInt best = 0;
    Long bestPrice = -1;
    const cPlayer* player = cPlayer::getInstance();
    const cBalance* balance = cBalance::getInstance();
    if (!player || !balance || _color >= m_colors.size())
        return best;
    for (UInt j = 0; j < cBalance::ItemLevelsCount; ++j)
    {
        const Bool owned = player->getItemAvailable(_color, j);
        // An unowned level is entered at step 0; an owned one continues after its present step.
        const UInt next = owned ? player->getItemUpgrade(_color, j) + 1 : 0;
        // A fully upgraded level has no next price and borrows the best so far, so it cannot beat
        // a level with a real price.
        Long price = bestPrice;
        if (next <= m_colors[_color].levels[j].maxUpgrade)
            price = static_cast<Long>(balance->getUpgrade(_color, j, next).Price);
        // While no price above 0 has been found, the current level becomes the choice for now. If
        // every level is fully upgraded, the last one is therefore returned.
        if (bestPrice <= 0 || price < bestPrice)
        {
            best = j;
            bestPrice = price;
        }
        // Levels beyond the first unowned one cannot be bought yet, so the search ends.
        if (!owned)
            break;
    }
    return best;
}

void cScroll::showModal(cBasicItem::eItemColor _color)
{
    TRACE_BEGIN
    if (_color >= m_colors.size())
        return;
    m_color = _color;
    m_currentLevel = 0;
    // A step of -1 asks for the level's next step to buy. Colour and level are settled before the
    // dialog opens, because the overload called below reads the colour's medal.
    selectLevel(preselectLevel(_color), -1);
    showModal(static_cast<cView*>(nullptr));
    TRACE_END("virtual void cScroll::showModal(cBasicItem::eItemColor _color)")
}

void cScroll::startTask(Bool (*_process)(void*), void (*_end)(void*), void (*_start)(void*))
{
    auto* task = new cTask();
    task->onStart = _start;
    task->onProcess = _process;
    task->onFinish = _end;
    // The callbacks are static and get the scroll back from this pointer.
    task->data = this;
    setTask(task);
}

void cScroll::showModal(cView* _owner)
{
    TRACE_BEGIN
    cDialog::showModal(_owner, nullptr, nullptr);
    enable();
    // Clears what an earlier showing left visible, so that the opening starts with the colour's
    // medal and the two halves alone.
    for (cView* view : std::initializer_list<cView*>{m_backButton, m_buyButton, m_left.view, m_right.view, m_scrollBack,
                                                     m_infoText, m_captionText, m_video, m_scheme})
        view->hide();
    sColor& colour = m_colors[m_color];
    for (sLevel& level : colour.levels)
    {
        if (level.medal)
        {
            level.medal->setSelected(false);
            level.medal->hide();
        }
        if (level.disabledMedal)
            level.disabledMedal->hide();
    }
    if (colour.medal)
        colour.medal->show();
    for (sScrollPart* part : {&m_left, &m_right})
    {
        part->view->setPosition(getMedalPosition());
        part->view->setSize(Vector2(1.0f, 1.0f));
        part->view->show();
        // A duration above 0 marks a half as still in motion; the tasks set it to 0 when the half
        // arrives.
        part->duration = m_scaleTime;
        part->elapsed = 0.0f;
    }
    startTask(&cScroll::taskScaleScrollsProc, &cScroll::taskScaleScrollsEnd);
    TRACE_END("virtual void cScroll::showModal(cView* _owner)")
}

Bool cScroll::taskScaleScrollsProc(void* _data)
{
    TRACE_BEGIN
    auto* scroll = static_cast<cScroll*>(_data);
    const Float dt = cTimer::getInstance()->getFrameTime();
    for (auto [part, offset] : {std::pair{&scroll->m_left, scroll->m_leftStartOffset},
                                std::pair{&scroll->m_right, scroll->m_rightStartOffset}})
    {
        // Skips a half that has finished, which also avoids a division by zero.
        if (!(part->duration > 0.0f))
            continue;
        part->elapsed += dt;
        // Growth starts at half size and not at nothing: with a duration of 0.4 and 0.2 elapsed,
        // the factor is 0.75.
        const Float t = part->elapsed / part->duration * 0.5f + 0.5f;
        if (t < 1.0f)
            part->view->setSize(part->homeSize * t);
        else
        {
            part->view->setSize(part->homeSize);
            part->duration = 0.0f;
        }
        part->view->setPosition(scroll->getMedalPosition() + offset);
    }
    // The task is done once both halves have come to rest.
    return !(scroll->m_left.duration > 0.0f) && !(scroll->m_right.duration > 0.0f);
    TRACE_END("static Bool cScroll::taskScaleScrollsProc(void* _data)")
}

void cScroll::taskScaleScrollsEnd(void* _data)
{
    TRACE_BEGIN
    auto* scroll = static_cast<cScroll*>(_data);
    for (sScrollPart* part : {&scroll->m_right, &scroll->m_left})
    {
        part->startPosition = part->view->getPosition();
        part->move = part->homePosition - part->startPosition;
        // Distance over speed gives the time, so 300 units at speed 600 take 0.5 seconds.
        part->duration = length(part->move) / scroll->m_openSpeed;
        // The left half moves at a fifth of the speed: a path that takes 0.5 seconds on the right
        // takes 2.5 on the left.
        if (part == &scroll->m_left)
            part->duration /= 0.2f;
        part->elapsed = 0.0f;
    }
    scroll->m_scrollBack->current = 0.0f;
    scroll->m_scrollBack->progressChanged();
    scroll->m_scrollBack->show();
    for (cView* view : std::initializer_list<cView*>{scroll->m_buyButton, scroll->m_infoText, scroll->m_captionText,
                                                     scroll->m_backButton, scroll->m_scheme})
        view->show();
    for (sLevel& level : scroll->m_colors[scroll->m_color].levels)
        for (cUpgradeMedal* medal : {level.medal, level.disabledMedal})
            if (medal)
                medal->show();
    // This has to follow the show() calls above, since it hides what does not apply, such as the
    // buy button of a step already owned.
    scroll->update();
    scroll->startTask(&cScroll::taskOpenScrollProc, &cScroll::taskOpenScrollEnd);
    TRACE_END("static void cScroll::taskScaleScrollsEnd(void* _data)")
}

Bool cScroll::taskOpenScrollProc(void* _data)
{
    TRACE_BEGIN
    auto* scroll = static_cast<cScroll*>(_data);
    const Float dt = cTimer::getInstance()->getFrameTime();
    for (sScrollPart* part : {&scroll->m_right, &scroll->m_left})
    {
        if (!(part->duration > 0.0f))
            continue;
        part->elapsed += dt;
        const Float t = part->elapsed / part->duration;
        if (t < 1.0f)
            part->view->setPosition(part->startPosition + part->move * t);
        else
        {
            // The last position is set exactly, because the frame that finishes the move usually
            // overshoots it.
            part->view->setPosition(part->startPosition + part->move);
            part->duration = 0.0f;
        }
        // The backing unrolls with the right half: halfway along its path the progress stands at
        // 50.
        if (part == &scroll->m_right)
        {
            scroll->m_scrollBack->current = t * 100.0f;
            scroll->m_scrollBack->progressChanged();
        }
    }
    return !(scroll->m_left.duration > 0.0f) && !(scroll->m_right.duration > 0.0f);
    TRACE_END("static Bool cScroll::taskOpenScrollProc(void* _data)")
}

void cScroll::taskOpenScrollEnd(void* _data)
{
    TRACE_BEGIN
    auto* scroll = static_cast<cScroll*>(_data);
    // The video waits until the halves have stopped moving.
    scroll->m_video->show();
    scroll->update();
    scroll->updateTutorial();
    TRACE_END("static void cScroll::taskOpenScrollEnd(void* _data)")
}

// Turns a request into a valid step index. A negative step means the next one to buy: owned at
// step 2 gives 3, and an unowned level at step 0 gives 0. The cap keeps an item at its maximum of
// 3 on step 3 instead of 4.
UInt cScroll::resolveStep(UInt _level, Int _step) const
{
    const cPlayer* player = cPlayer::getInstance();
    UInt step = _step < 0 ? 0 : static_cast<UInt>(_step);
    if (_step < 0 && player)
        step = player->getItemUpgrade(m_color, _level) + (player->getItemAvailable(m_color, _level) ? 1 : 0);
    return std::min(step, m_colors[m_color].levels[_level].maxUpgrade);
}

void cScroll::selectLevel(UInt _level, Int _step)
{
    TRACE_BEGIN
    if (_level >= cBalance::ItemLevelsCount || m_colors.empty())
        return;
    if (_level == m_currentLevel && _step == m_currentStep)
        return;
    const Int step = static_cast<Int>(resolveStep(_level, _step));
    // A request of -1 can resolve to the step already shown. Checking again after resolving keeps
    // the cursor effect from restarting for nothing.
    if (_level == m_currentLevel && step == m_currentStep)
        return;
    m_currentLevel = _level;
    m_currentStep = step;
    const sLevel& level = m_colors[m_color].levels[_level];
    cControl* target = level.medal ? level.medal : level.disabledMedal;
    if (level.medal)
        level.medal->setSelected(true);
    if (target)
    {
        // The cursor is one effect shared by the levels, so it is reset and restarted at the newly
        // chosen medal.
        m_cursor->resetParticles();
        m_cursor->start(0.0f, false, nullptr, nullptr);
        if (!level.medal)
            m_cursor->show();
        m_cursor->setPosition(target->getPosition());
    }
    else
    {
        m_cursor->setRunning(false);
        m_cursor->hide();
    }
    // This also settles the selection mark of the other medals.
    update();
    TRACE_END("virtual void cScroll::selectLevel(UInt _level, Int _step)")
}

void cScroll::onMedalClick(cView* _self)
{
    TRACE_BEGIN
    auto* scroll = static_cast<cScroll*>(iScroll::getInstance());
    auto* medal = dynamic_cast<cUpgradeMedal*>(_self);
    if (!scroll || !medal)
        return;
    // The medal supplies the level alone, so a click goes to that level's next step.
    scroll->selectLevel(medal->getUserIndex(), -1);
    scroll->updateTutorial();
    TRACE_END("static void cScroll::onMedalClick(cView* _self)")
}

UInt cScroll::builtHouses(UInt _level, UInt _step) const
{
    const cShop* shop = cShop::getInstance();
    // Without a shop no house counts, so steps that need houses stay locked.
    return shop ? shop->countBuiltHouses(m_color, _level, _step) : 0;
}

// Redraws the scroll from the present state and may be called at any time after loading. First
// come medals and locks for all levels of the colour, then texts and buy button for the selected
// step.
void cScroll::update()
{
    TRACE_BEGIN
    const cPlayer* player = cPlayer::getInstance();
    const cBalance* balance = cBalance::getInstance();
    if (!player || !balance || m_colors.empty())
        return;
    sColor& colour = m_colors[m_color];
    const UInt L = m_currentLevel;
    for (UInt j = 0; j < colour.levels.size(); ++j)
    {
        sLevel& level = colour.levels[j];
        // A level is open when owned, or when the level before it is owned and it can therefore be
        // bought next.
        const Bool open = player->getItemAvailable(m_color, j) || (j > 0 && player->getItemAvailable(m_color, j - 1));
        if (open)
        {
            if (level.medal)
            {
                level.medal->setSelected(j == L);
                level.medal->show();
            }
        }
        else
        {
            if (level.medal)
                level.medal->setSelected(false);
            if (level.disabledMedal)
                level.disabledMedal->show();
        }
        if (!level.medal)
            continue;
        // The medal receives a count of steps, with step 0 included: an unowned item gives 0 and
        // one at step 2 gives 3.
        level.medal->setUpgrade(player->getItemAvailable(m_color, j) ? player->getItemUpgrade(m_color, j) + 1 : 0);
        for (UInt s = 0; s <= level.maxUpgrade; ++s)
        {
            const UInt need = balance->getUpgrade(m_color, j, s).NeedHouseCount;
            cPicture* lock = level.medal->getSocket(s)->getLockPicture();
            // The lock shows while houses are short, for instance with 2 built of 3 needed.
            if (need > 0 && need > builtHouses(j, s))
                lock->show();
            else
                lock->hide();
        }
    }
    // The house numbers are cleared first, so those of an earlier selection do not remain when
    // this step needs none.
    for (cTextAnimButton* button : m_buildButtons)
        button->hide();
    m_buildButtonText->hide();

    sLevel& level = colour.levels[L];
    // The result stays within maxUpgrade and can index the step list directly.
    const UInt U = m_currentStep < 0 ? resolveStep(L, m_currentStep)
                                     : std::min(static_cast<UInt>(m_currentStep), level.maxUpgrade);
    const Bool owned = player->getItemAvailable(m_color, L);
    const UInt cur = player->getItemUpgrade(m_color, L);
    const sUpgrade& step = level.upgrades[U];
    const ULong P = balance->getUpgrade(m_color, L, U).Price;
    const UInt N = balance->getUpgrade(m_color, L, U).NeedHouseCount;
    const UInt B = builtHouses(L, U);
    m_infoText->setText(step.text);
    m_captionText->setText(step.caption);
    m_video->setVideoState(step.video);
    m_scheme->setPicture(step.scheme);
    m_scheme->setDirty();

    cPicture* lock = level.medal->getSocket(U)->getLockPicture();
    // The selected step is the one the item already has, so there is nothing to sell. With
    // automatic selection this happens once the item is at its maximum.
    if (owned && U == cur)
    {
        m_buyButton->hide();
        return;
    }
    // Two purchases are possible: the next step of an owned level, or step 0 of a level whose
    // predecessor is owned. Level 0 has no predecessor and is not sold here.
    const Bool buyable =
        (owned && U == cur + 1) || (!owned && L > 0 && player->getItemAvailable(m_color, L - 1) && U == 0);
    auto placeBuyButton = [&](const cState& _look)
    {
        // Assigning through the base reference replaces the state part of the button and leaves
        // the rest of it, such as its click handler. The price and position follow because they
        // belong on top of the new look.
        static_cast<cState&>(*m_buyButton) = _look;
        m_priceLook.show(m_buyButton, P, player->getStars());
        m_buyButton->setPosition(m_buyButtonHome);
        m_buyButton->setDirty();
        // A price of 0 means there is nothing to charge, so the button is not offered.
        if (P == 0)
            m_buyButton->hide();
        else
            m_buyButton->show();
    };
    if (buyable && N <= B)
    {
        lock->hide();
        placeBuyButton(m_buyNormal);
        m_buyButton->enable();
        return;
    }
    // Reached when houses are short or when the step is not the next in order.
    placeBuyButton(m_buyMax);
    m_buyButton->disable();
    if (N > 0 && N > B)
    {
        lock->show();
        // Only a house the shop offers now shows its number there: naming one of a later group sends the
        // player looking for a number the screen does not have.
        UInt k = 0;
        if (const cShop* shop = cShop::getInstance())
            for (const cHouse* house : shop->getHouses())
            {
                if (k >= BuildButtonsCount)
                    break;
                // The house must match the displayed step in colour, level and upgrade as well as
                // being on offer.
                if (house->isOffered() && house->getColour() == m_color && house->getLevel() == L &&
                    house->getUpgrade() == U)
                    m_buildButtons[k++]->setText(house->getNumberString());
            }
        for (UInt i = 0; i < k; ++i)
        {
            cTextAnimButton* button = m_buildButtons[i];
            // The numbers form a row: the third button, at index 2, stands two steps from the
            // start.
            button->setPosition(m_buttonsPosition + m_buttonsStep * static_cast<Float>(i));
            button->setDeep(m_buttonsDeep);
            button->show();
            button->disable();
        }
        if (k > 0)
            m_buildButtonText->show();
        // The button is enabled again when houses are lacking, so that a click reaches onButton(),
        // which then explains the lock with a tip instead of selling.
        if (m_buyButton->isVisible())
            m_buyButton->enable();
    }
    else
        lock->hide();
    TRACE_END("virtual void cScroll::update()")
}

void cScroll::updateTutorial()
{
    if (cPlayer::getInstance())
        cShop::clearTips();
}

// Buys the next step of the selected level, or the level itself if it is not owned yet, and
// returns whether stars were paid. The need for houses is not checked here; onButton() does that
// before calling.
Bool cScroll::upgradeItem()
{
    TRACE_BEGIN
    cPlayer* player = cPlayer::getInstance();
    const cBalance* balance = cBalance::getInstance();
    cShop* shop = cShop::getInstance();
    if (!player || !balance || m_colors.empty())
        return false;
    const UInt L = m_currentLevel;
    sLevel& level = m_colors[m_color].levels[L];
    Bool paid = false;
    auto notEnough = [&]
    {
        if (shop)
            shop->playNotEnoughStarsAnimation();
    };
    if (player->getItemAvailable(m_color, L))
    {
        const UInt next = player->getItemUpgrade(m_color, L) + 1;
        if (next <= level.maxUpgrade)
        {
            const ULong price = balance->getUpgrade(m_color, L, next).Price;
            // The comparison comes before the subtraction because the amounts are unsigned and
            // would wrap below 0.
            if (player->getStars() < price)
                notEnough();
            else
            {
                playStarsSpendSound();
                player->setStars(player->getStars() - price);
                if (shop)
                    shop->update();
                player->setItemUpgrade(m_color, L, next);
                // Uses the same count as setUpgrade(), with step 0 included, so reaching step 2
                // passes 3.
                level.medal->openGem(next + 1);
                if (next == level.maxUpgrade)
                    player->setItemUpgraded(m_color, L, true);
                paid = true;
            }
        }
    }
    else if (L > 0 && player->getItemAvailable(m_color, L - 1))
    {
        const ULong price = balance->getUpgrade(m_color, L, 0).Price;
        if (player->getStars() < price)
            notEnough();
        else
        {
            player->setStars(player->getStars() - price);
            if (shop)
                shop->update();
            player->setItemAvailable(m_color, L, true);
            player->setItemUpgrade(m_color, L, 0);
            level.medal->openGem(1);
            // A level whose only step is step 0 is complete as soon as it is bought.
            if (level.maxUpgrade == 0)
                player->setItemUpgraded(m_color, L, true);
            // Owning this level makes the one above it available, so its disabled medal gives way
            // to the opening one.
            if (L + 1 < m_colors[m_color].levels.size())
            {
                sLevel& nextLevel = m_colors[m_color].levels[L + 1];
                if (nextLevel.disabledMedal)
                    nextLevel.disabledMedal->hide();
                if (nextLevel.medal)
                    nextLevel.medal->openMedal();
            }
            paid = true;
        }
    }
    if (paid)
    {
        Bool all = true;
        // Looks for anything still unfinished in every colour, counting levels up to and including
        // lastLevel; higher levels do not matter for the overall goal.
        for (UInt c = 0; c < m_colors.size(); ++c)
            for (UInt l = 0; l <= m_colors[c].lastLevel && l < m_colors[c].levels.size(); ++l)
                if (!player->getItemAvailable(c, l) || player->getItemUpgrade(c, l) != m_colors[c].levels[l].maxUpgrade)
                    all = false;
        // The flag is written once, when the last upgrade is bought.
        if (all && !player->getAllItemsUpgraded())
            player->setAllItemsUpgraded(true);
    }
    // Runs after a refused purchase as well, so the display matches the player either way.
    update();
    return paid;
    TRACE_END("virtual Bool cScroll::upgradeItem()")
}

void cScroll::onButton(cView* _self)
{
    TRACE_BEGIN
    auto* scroll = dynamic_cast<cScroll*>(_self ? _self->getParent() : nullptr);
    if (!scroll)
        return;
    // Both buttons share this handler and are told apart by pointer.
    if (_self == scroll->m_backButton)
    {
        scroll->close();
        return;
    }
    if (_self != scroll->m_buyButton)
        return;
    const cPlayer* player = cPlayer::getInstance();
    const cBalance* balance = cBalance::getInstance();
    if (!player || !balance)
        return;
    const UInt L = scroll->m_currentLevel;
    const sLevel& level = scroll->m_colors[scroll->m_color].levels[L];
    // The step is worked out from the player and not from the one on display, matching what
    // upgradeItem() will buy.
    const UInt target =
        player->getItemUpgrade(scroll->m_color, L) + (player->getItemAvailable(scroll->m_color, L) ? 1 : 0);
    // The range check comes first, because an item at its maximum has no further entry to look up.
    // When houses are short the click ends in a tip, with neither a purchase nor the error sound.
    if (target <= level.maxUpgrade &&
        balance->getUpgrade(scroll->m_color, L, target).NeedHouseCount > scroll->builtHouses(L, target))
    {
        cShop::requestTip(Tip_UPGRADE_LOCKED, true, Vector2(-1.0f, -1.0f), nullptr, scroll);
        return;
    }
    if (scroll->upgradeItem())
    {
        if (cShop* shop = cShop::getInstance())
            shop->updateTutorial();
        scroll->updateTutorial();
        // A purchase shows that the player has understood the shop, so tips still pending from the
        // introduction are completed together. Once Tip_SUN_RISED is complete this is skipped.
        if (cTutorials* tutorials = cTutorials::getInstance(); tutorials && !tutorials->isTipCompleted(Tip_SUN_RISED))
        {
            tutorials->clear();
            for (eTip tip : {Tip_SHOP_SECOND, Tip_SUN_RISE, Tip_SUN_RISED, Tip_SHOP_AVAILABLE})
                tutorials->complete(tip);
        }
        playUpgradeClickSound();
        // The player's step has just risen, so -1 resolves to the one after it. At the maximum it
        // resolves to the step already shown and nothing restarts.
        scroll->selectLevel(L, -1);
    }
    else
        playUpgradeErrorSound();
    TRACE_END("static void cScroll::onButton(cView* _self)")
}

// The fade and closeImmediately() share this list, so whatever is faded also gets its alpha back.
// The video is left out because it is hidden when the fade starts.
std::vector<cControl*> cScroll::fadingControls() const
{
    return {m_left.view, m_right.view, m_infoText, m_captionText, m_backButton, m_buyButton, m_scheme};
}

void cScroll::close()
{
    TRACE_BEGIN
    if (getTask() && isLocked())
        return;
    startTask(&cScroll::taskFadeOffProc, &cScroll::taskFadeOffEnd, &cScroll::taskFadeOffStart);
    playSound("UpgradeEnd");
    TRACE_END("virtual void cScroll::close()")
}

void cScroll::taskFadeOffStart(void* _data)
{
    TRACE_BEGIN
    auto* scroll = static_cast<cScroll*>(_data);
    scroll->m_fadeTime = 0.0f;
    scroll->m_video->hide();
    // Held until closeImmediately() unlocks the scroll.
    scroll->lock();
    TRACE_END("static void cScroll::taskFadeOffStart(void* _data)")
}

Bool cScroll::taskFadeOffProc(void* _data)
{
    TRACE_BEGIN
    auto* scroll = static_cast<cScroll*>(_data);
    scroll->m_fadeTime += cTimer::getInstance()->getFrameTime();
    // The alpha falls in a straight line: 0.2 seconds into a fade of 0.5 it is 0.6.
    const Float alpha = 1.0f - scroll->m_fadeTime / scroll->m_fadeOffTime;
    // Written as a negation so that an undefined result also ends the task, as 0 divided by 0
    // would give with no fade time.
    if (!(alpha > 0.0f))
        return true;
    for (cControl* control : scroll->fadingControls())
        control->setAlpha(alpha);
    // The backing and the medals are faded together with their child views.
    setAlphaRecursive(scroll->m_scrollBack, alpha);
    for (sLevel& level : scroll->m_colors[scroll->m_color].levels)
        for (cUpgradeMedal* medal : {level.medal, level.disabledMedal})
            if (medal)
                setAlphaRecursive(medal, alpha);
    return false;
    TRACE_END("static Bool cScroll::taskFadeOffProc(void* _data)")
}

void cScroll::taskFadeOffEnd(void* _data)
{
    TRACE_BEGIN
    auto* scroll = static_cast<cScroll*>(_data);
    scroll->closeImmediately();
    // The colour stays set after closing, so the shop can still be told which medal to animate.
    if (cShop* shop = cShop::getInstance())
        shop->playMedalCloseEffect(scroll->m_color);
    TRACE_END("static void cScroll::taskFadeOffEnd(void* _data)")
}

// Ends the scroll without a fade; the fade also finishes here. The views are reused at the next
// opening, so their alpha is restored before they are hidden, or they would come back transparent.
void cScroll::closeImmediately()
{
    TRACE_BEGIN
    for (cControl* control : fadingControls())
    {
        control->setAlpha(1.0f);
        control->hide();
    }
    setAlphaRecursive(m_scrollBack, 1.0f);
    m_scrollBack->hide();
    if (!m_colors.empty())
    {
        sColor& colour = m_colors[m_color];
        for (sLevel& level : colour.levels)
            for (cUpgradeMedal* medal : {level.medal, level.disabledMedal})
                if (medal)
                {
                    setAlphaRecursive(medal, 1.0f);
                    medal->hide();
                }
        if (colour.medal)
            colour.medal->hide();
    }
    unlock();
    // The base version is named because a plain close() would begin another fade.
    cDialog::close();
    TRACE_END("virtual void cScroll::closeImmediately()")
}
