#pragma once
#include "engine/base/Math.h"
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/Back.h"

namespace Engine
{
class cProgressFloat;
}

/// The loading screen: a background with one progress bar whose end piece, the lid, rolls like a
/// wheel as the bar fills. Modules show it and feed it their progress while they load and build.
class cPreloader : public Engine::cBack, public Engine::cSingleton<cPreloader>
{
public:
    using Engine::cSingleton<cPreloader>::getInstance;

    /// Reads "Preloader.xml".
    cPreloader();
    ~cPreloader() noexcept(false) override;

    void loadXML(Engine::iXML* _xml) override;

    virtual void setMaximum(const Engine::Float& _maximum);
    /// Shows a progress fraction (0 to 1) and turns the lid by the distance the bar grew.
    virtual void setCurrent(const Engine::Float& _value);

    Engine::cProgressFloat* getBar() const { return m_bar; }
    Engine::Float getCurrent() const { return m_current; }
    Engine::Float getLidRadius() const { return m_lidRadius; }
    Engine::Float getLidCircumference() const { return m_lidCircumference; }

    /// The lid's wheel radius: the given one, or, when that is 0 or less, the larger side of the lid.
    static Engine::Float lidRadius(Engine::Float _given, const Engine::Vector2* _lidSize);
    /// The lid's angle in degrees after rolling _value times the bar's width; side 1 turns the other way.
    /// A lid of no circumference does not turn.
    static Engine::Float lidAngle(Engine::Float _value, Engine::Float _barWidth, Engine::Float _circumference,
                                  Engine::Int _side);

private:
    Engine::cProgressFloat* m_bar; // a child: the tree deletes it
    Engine::Float m_lidRadius = 0.0f;
    Engine::Float m_lidCircumference = 1.0f;
    Engine::Float m_current = 0.0f;
};
