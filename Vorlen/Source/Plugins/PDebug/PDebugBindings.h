// Key bindings: a console line run whenever a combination of one to four
// debug keys (PDebugKeys.h) becomes held, made with the commands bind.add,
// bind.remove and bind.list. They live until shutdown and are not saved.
#pragma once

#include "Core/Types.h"

constexpr Vorlen::TINT32 PDEBUGBINDINGS_MAX_BINDINGS = 256;
constexpr Vorlen::TINT32 PDEBUGBINDINGS_MAX_KEYS = 4;

struct PDebugBinding
{
  char m_acCommand[128];
  Vorlen::TINT8 m_iNumKeys;
  Vorlen::TINT32 m_aiKeys[PDEBUGBINDINGS_MAX_KEYS];  // entries past the count are 0
  Vorlen::TBOOL m_bFired;  // fully held at the last check
};

// No bindings; the three commands registered.
void PDebugBindings_Initialise();
void PDebugBindings_Shutdown();
// Runs the line of every binding whose keys are all down now and were not
// all down at its last check. First in the debug tools' frame update.
void PDebugBindings_Update();

Vorlen::TINT32 PDebugBindings_GetCount();
// Null outside the table.
const PDebugBinding* PDebugBindings_Get(Vorlen::TINT32 a_iIndex);
