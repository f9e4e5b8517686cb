// The developer tools: console variables and commands, debug menus and
// overlays.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"

class APrimeDebug
{
public:
  // First thing of the application's creation: the early console variables
  // ("game.fps_limit" keeps its value in AApplication::ms_fFpsLimit).
  static void Initialise() {}
  // Reads the names of the registered classes once, before the
  // application is created.
  static void WarmUpClassNames() {}
  // Once a frame, from the input handler.
  static void Update(Vorlen::TFLOAT a_fDeltaTime) {}
  // The rest of the start-up, once the renderer has made its display, and
  // the shutdown, when the renderer goes.
  static void OnRendererCreated() {}
  static void OnRendererDestroyed() {}
  // The world's debug drawing, in the renderer's main scene.
  static void FlushDrawing() {}
  // The frame's developer overlays, after the GUI.
  static void Render() {}
};
