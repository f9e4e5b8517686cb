// The debug tools' common entry points: start-up with the host's debug
// renderer, the frame update, the world drawing's flush, the overlay pass
// and shutdown, each calling the tools in a fixed order.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"
#include "Plugins/PDebug/PDebugRenderer.h"

// Glyphs of the debug text: 393,216 / 6.
constexpr Vorlen::TINT32 PDEBUG_TEXT_BUDGET = 0x60000;

void PDebug_Initialise(PDebugRenderer* a_pRenderer);
void PDebug_Shutdown();
// Once a frame after the debug key states are stored: bindings, menu, keys
// rolled over, profiler frame ended, frame counted.
void PDebug_Update(Vorlen::TFLOAT a_fDeltaTime);
// The world-space debug drawing.
void PDebug_FlushDrawing();
// The overlay pass: screen lines, windows, menu, statistics, then the
// frame's text. The camera position may be null.
void PDebug_Render(const Vorlen::TVector4* a_pCameraPosition);
// "debug.stats" is registered and on.
Vorlen::TBOOL PDebug_IsStatsShown();
