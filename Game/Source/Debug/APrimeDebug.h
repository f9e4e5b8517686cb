// The developer tools: console variables and commands, debug menus and
// overlays. So far: the console executor with the frame-rate cap's
// variable, the command line's console lines, the debug keys and their
// bindings.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Plugins/PDebug/crExecutor.h"

class APrimeDebug
{
public:
  // First thing of the application's creation: the executor, the early
  // console variables ("game.fps_limit" keeps its value in
  // AApplication::ms_fFpsLimit) and the command line's early lines.
  static void Initialise();
  // Reads the names of the registered classes once, before the
  // application is created.
  static void WarmUpClassNames() {}
  // Once a frame, from the input handler: the debug keys' states, then the
  // bindings fire and the keys roll over to the next frame.
  static void Update(Vorlen::TFLOAT a_fDeltaTime);
  // The rest of the start-up, once the renderer has made its display (key
  // bindings, every console line of the command line), and the shutdown,
  // when the renderer goes.
  static void OnRendererCreated();
  static void OnRendererDestroyed();
  // The world's debug drawing, in the renderer's main scene.
  static void FlushDrawing() {}
  // The frame's developer overlays, after the GUI.
  static void Render() {}

  // The console lines of the process's command line: a token beginning with
  // '+' starts one, an option ('-' and a letter) ends it; each line is
  // logged and run, through the filter when one is given.
  static void ExecuteCommandLine(crLineFilter a_pfnFilter);
  // A line that sets one of the early variables (by its name or with
  // "set"); a lone name is a query, never early.
  static Vorlen::TBOOL IsEarlyLine(const char* a_szLine);

private:
  static void RegisterEarlyVariables();
  static void UnregisterEarlyVariables();
  static void UpdateDebugKeys();
  // Ends the console line being collected: logged and run when it holds
  // text (and the filter takes it).
  static void EndCommandLineLine(char* a_pLine, Vorlen::TINT32& a_riLength, crLineFilter a_pfnFilter);

  static crCVar ms_oFpsLimit;
};
