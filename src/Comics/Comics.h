#pragma once
#include "engine/base/Singleton.h"
#include "engine/base/Types.h"
#include "engine/UI/View.h"

/// The comics player for one comic (0 the intro, 1 the ending). Waits for cComics: no scene is loaded
/// yet, so a comic is never found and finishing goes straight on as after the comic.
class cComics : public Engine::cView, public Engine::cSingleton<cComics>
{
public:
    using Engine::cSingleton<cComics>::getInstance;

    explicit cComics(Engine::UInt _index) : m_index(_index) {}
    ~cComics() noexcept(false) override = default;

    Engine::UInt getComicsIndex() const { return m_index; }
    /// Whether the comic's scenes were found.
    Engine::Bool isLoaded() const { return false; }
    /// Ends the comic and hands over to the application; the player is deleted at the frame's end.
    void finishComics();

private:
    Engine::UInt m_index;
};
