/*
 * Brings the debug tools up and down and drives them once a frame, holding just two things of its
 * own: the renderer pointer and the variable that turns the statistics on. Drawing code fetches
 * the renderer through PDebug_GetRenderer, which gives null before start-up and after shutdown, so
 * callers have to test it. PDebug_Update reads input and closes the frame, while
 * PDebug_FlushDrawing and PDebug_Render send out what was queued.
 */
#include "Plugins/PDebug/PDebug.h"

#include "Plugins/PDebug/PDebugBindings.h"
#include "Plugins/PDebug/PDebugDraw.h"
#include "Plugins/PDebug/PDebugKeys.h"
#include "Plugins/PDebug/PDebugMenu.h"
#include "Plugins/PDebug/PDebugProfileSample.h"
#include "Plugins/PDebug/PDebugStats.h"
#include "Plugins/PDebug/PDebugText.h"
#include "Plugins/PDebug/PDebugWindows.h"
#include "Plugins/PDebug/crExecutor.h"

using namespace Vorlen;

namespace PDebugEntryPoints {

PDebugRenderer* s_pRenderer = TNULL;
crCVar s_oStats;

}  // namespace PDebugEntryPoints

void PDebug_SetRenderer(PDebugRenderer* a_pRenderer) { PDebugEntryPoints::s_pRenderer = a_pRenderer; }

PDebugRenderer* PDebug_GetRenderer() { return PDebugEntryPoints::s_pRenderer; }

void PDebug_Initialise(PDebugRenderer* a_pRenderer)
{
  PDebugKeys_Reset();
  crExecutor_Initialise();
  PDebug_SetRenderer(a_pRenderer);
  PDebugBindings_Initialise();
  PDebugText_Initialise(PDEBUG_TEXT_BUDGET);
  PDebugWindows_Initialise();
  PDebugMenu_Initialise();
  PDebugDrawSettings oSettings;
  oSettings.m_iLineVertices = 16384;
  oSettings.m_iTriangles = 8192;
  PDebugDraw_Initialise(oSettings, 12, 8, 12, 12);
  PDebugEntryPoints::s_oStats = crCVar();
  crCVar_CreateInt(&PDebugEntryPoints::s_oStats, "debug.stats", "Shows the frame and CPU times (averaged over two seconds)", CR_CVAR_BOOLEAN | CR_CVAR_VALIDATE_RANGE, 0,
                   TNULL, 0, 0, 1, 1);
}

void PDebug_Shutdown()
{
  crCVar_Destroy(&PDebugEntryPoints::s_oStats);
  PDebugEntryPoints::s_oStats = crCVar();
  PDebugDraw_Shutdown();
  PDebugMenu_Shutdown();
  PDebugWindows_Shutdown();
  PDebugText_Shutdown();
  PDebugBindings_Shutdown();
  PDebug_SetRenderer(TNULL);
  // Stopped last, after the bindings and the statistics variable have destroyed what they
  // registered; start-up creates the executor before either of them.
  crExecutor_Shutdown();
}

void PDebug_Update(TFLOAT a_fDeltaTime)
{
  PDebugBindings_Update();
  PDebugMenu_Update(a_fDeltaTime);
  PDebugKeys_EndFrame();
  PDebugProfile_EndFrame();
  PDebug_CountFrame();
}

void PDebug_FlushDrawing() { PDebugDraw_Flush3D(); }

// The tests run left to right and stop at the first failure, so the value is not read before the
// variable exists.
TBOOL PDebug_IsStatsShown() { return PDebugEntryPoints::s_oStats.GetType() != CR_CVAR_NONE && PDebugEntryPoints::s_oStats.m_pValue && PDebugEntryPoints::s_oStats.GetBool(); }

void PDebug_Render(const TVector4* a_pCameraPosition)
{
  PDebugDraw_Flush2D();
  PDebugWindows_DrawAll(a_pCameraPosition);
  PDebugMenu_Render();
  if (PDebug_IsStatsShown()) PDebugStats_DrawText();
  // Comes last so that text queued by the steps above still appears in this frame.
  PDebugText_Flush();
}
