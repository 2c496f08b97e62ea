#pragma once
#include "platform/win/Types.h"

struct SDL_Window;
union SDL_Event;

// For the platform layer only: the SDL objects behind the window layer.
namespace Platform::detail
{
/// The SDL window of a window made by the SDL backend; null for any other handle. The caller may draw on
/// it: from then on the window layer keeps that SDL window for the handle's whole life.
SDL_Window* getSdlWindow(HWND _hwnd);
/// The samples a pixel of the drawing surface of the OpenGL window made last (0: none, or no such window).
unsigned madeSurfaceSamples();
/// Starts SDL's video subsystem once; false when no video driver can start (the backend's displayError says why).
bool initSdlVideo();
/// SDL turns SIGTERM and SIGINT into a quit event that the loop reads between frames. A frame that does
/// not end would hold that event for ever: after this, the handler that was there still runs, and a
/// program still running _grace_seconds after the signal ends with code 1 and a line on stderr.
void watchQuitSignals(unsigned _grace_seconds);
/// The loop has read the quit event: the frame the grace time waited for has ended, and the program ends on its
/// own path, however long a loaded machine takes to save and shut down.
void quitReached();

/// Sees every SDL event the message queue takes from SDL (keyboard, mouse, joystick ...), before it is
/// turned into messages. The input devices read their events this way; SDL's queue is polled in one
/// place only.
using fSdlEventObserver = void (*)(const SDL_Event& _event, void* _data);
void addSdlEventObserver(fSdlEventObserver _observer, void* _data);
void removeSdlEventObserver(fSdlEventObserver _observer, void* _data);
} // namespace Platform::detail
