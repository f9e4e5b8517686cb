// The debug tools' keys: a table of 111 named keyboard keys, their state in
// the current and the previous frame, and the debug frame counter.
//
// The game stores every key's state early in each frame; the debug tools'
// frame update reads them (bindings, menu) and then rolls them over.
#pragma once

#include "Core/Types.h"

constexpr Vorlen::TINT32 PDEBUGKEYS_NUM_KEYS = 111;

void PDebugKeys_SetDown(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bDown);
Vorlen::TBOOL PDebugKeys_IsDown(Vorlen::TINT32 a_iIndex);
// Down now and up in the previous frame.
Vorlen::TBOOL PDebugKeys_WasPressed(Vorlen::TINT32 a_iIndex);
// Up now and down in the previous frame.
Vorlen::TBOOL PDebugKeys_WasReleased(Vorlen::TINT32 a_iIndex);
// The current states become the previous ones.
void PDebugKeys_EndFrame();
// Every key up, now and before.
void PDebugKeys_Reset();
// The first key of the name (any letter case).
Vorlen::TBOOL PDebugKeys_FindByName(Vorlen::TINT32* a_pIndex, const char* a_szName);
// Null outside the table.
const char* PDebugKeys_GetName(Vorlen::TINT32 a_iIndex);
// The keyboard doodad the game polls for the key; 0 outside the table.
Vorlen::TINT32 PDebugKeys_GetDoodad(Vorlen::TINT32 a_iIndex);

void PDebug_CountFrame();
Vorlen::TINT32 PDebug_GetFrameCount();
