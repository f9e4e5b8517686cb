/*
 * Ties console lines to combinations of debug keys and runs a line through the executor when its
 * combination becomes held. The table is packed: the first s_iNumBindings entries are in use, and
 * the console handlers edit it while PDebugBindings_Update scans it. Since a line that is run can
 * itself add or remove bindings, the scan holds no entry across the call. The executor must be
 * running before the commands are registered.
 */
#include "Plugins/PDebug/PDebugBindings.h"

#include <cstring>

#include "Plugins/PDebug/PDebugKeys.h"
#include "Plugins/PDebug/crExecutor.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace PDebugBindingsState {

// Removal moves the last entry into the gap, so an index does not identify a binding for long.
PDebugBinding s_aBindings[PDEBUGBINDINGS_MAX_BINDINGS];
TINT32 s_iNumBindings = 0;
crCFunc s_oAdd;
crCFunc s_oRemove;
crCFunc s_oList;

// The key indices of the names; false at the first unknown name, which
// a_rpUnknown then names.
TBOOL FindKeys(char** a_ppNames, TINT32 a_iCount, TINT32* a_pKeys, const char*& a_rpUnknown)
{
  // Clears all four slots, not just the requested ones, so the unused entries of a stored binding
  // are 0.
  for (TINT32 i = 0; i < PDEBUGBINDINGS_MAX_KEYS; i++) a_pKeys[i] = 0;
  for (TINT32 i = 0; i < a_iCount; i++)
  {
    if (PDebugKeys_FindByName(&a_pKeys[i], a_ppNames[i])) continue;
    a_rpUnknown = a_ppNames[i];
    return TFALSE;
  }
  return TTRUE;
}

// The first binding of the same keys in the same order, or -1.
TINT32 FindBinding(const TINT32* a_pKeys, TINT32 a_iCount)
{
  for (TINT32 i = 0; i < s_iNumBindings; i++)
  {
    const PDebugBinding& rBinding = s_aBindings[i];
    // The count is compared first, so a two-key binding does not match the start of a three-key
    // one. As order matters, "a b" and "b a" can both be bound, and both fire when the two keys
    // are held.
    if (rBinding.m_iNumKeys == a_iCount && memcmp(rBinding.m_aiKeys, a_pKeys, sizeof(TINT32) * size_t(a_iCount)) == 0) return i;
  }
  return -1;
}

// The line is argument 1 and the keys start at argument 2, so a line with two keys arrives as four
// arguments. False is returned for a wrong count, a full table or a failed copy; an unknown key or
// a combination already in use is logged and returns true.
TBOOL Add(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (a_iArgc < 3 || a_iArgc > 2 + PDEBUGBINDINGS_MAX_KEYS || s_iNumBindings >= PDEBUGBINDINGS_MAX_BINDINGS) return TFALSE;
  const TINT32 iNumKeys = a_iArgc - 2;
  TINT32 aiKeys[PDEBUGBINDINGS_MAX_KEYS];
  const char* szUnknown = TNULL;
  if (!FindKeys(a_ppArgv + 2, iNumKeys, aiKeys, szUnknown))
  {
    TUtil::Log(TUtil::LogType_Info, "Failed to bind command '%s': unknown key name '%s'.\n", a_ppArgv[1], szUnknown);
    return TTRUE;
  }
  if (FindBinding(aiKeys, iNumKeys) >= 0)
  {
    TUtil::Log(TUtil::LogType_Info, "Failed to bind command '%s': the same key combination is already used.\n", a_ppArgv[1]);
    return TTRUE;
  }
  // The entry is filled past the end of the used range and the count is raised last, so a failed
  // copy leaves no half-written binding in the table.
  PDebugBinding& rBinding = s_aBindings[s_iNumBindings];
  if (!crExecutor_StrCopy(rBinding.m_acCommand, sizeof(rBinding.m_acCommand), a_ppArgv[1])) return TFALSE;
  memcpy(rBinding.m_aiKeys, aiKeys, sizeof(aiKeys));
  // Starts as not fired, so if the keys are already held the line runs at the binding's first
  // check.
  rBinding.m_bFired = TFALSE;
  rBinding.m_iNumKeys = TINT8(iNumKeys);
  s_iNumBindings++;
  TUtil::Log(TUtil::LogType_Info, "Command '%s' was bound successfully.\n", a_ppArgv[1]);
  return TTRUE;
}

TBOOL Remove(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (a_iArgc < 2 || a_iArgc > 1 + PDEBUGBINDINGS_MAX_KEYS) return TFALSE;
  const TINT32 iNumKeys = a_iArgc - 1;
  TINT32 aiKeys[PDEBUGBINDINGS_MAX_KEYS];
  const char* szUnknown = TNULL;
  if (!FindKeys(a_ppArgv + 1, iNumKeys, aiKeys, szUnknown)) return TTRUE;
  const TINT32 iFound = FindBinding(aiKeys, iNumKeys);
  if (iFound < 0)
  {
    TUtil::Log(TUtil::LogType_Info, "Failed to unbind command: no existing command is bound to specified keys.\n");
    return TTRUE;
  }
  // Logged before the move below, which may overwrite this entry's command.
  TUtil::Log(TUtil::LogType_Info, "Command '%s' was unbound successfully.\n", s_aBindings[iFound].m_acCommand);
  // The last binding takes the place of the removed one.
  if (iFound != s_iNumBindings - 1) s_aBindings[iFound] = s_aBindings[s_iNumBindings - 1];
  s_iNumBindings--;
  return TTRUE;
}

TBOOL List(TINT32, char**, crCFunc*)
{
  TUtil::Log(TUtil::LogType_Info, "Current command bindings (%d)\n", s_iNumBindings);
  for (TINT32 i = 0; i < s_iNumBindings; i++)
  {
    const PDebugBinding& rBinding = s_aBindings[i];
    char acLine[256];
    crExecutor_Format(acLine, sizeof(acLine), "  '%s'", rBinding.m_acCommand);
    for (TINT32 iKey = 0; iKey < rBinding.m_iNumKeys; iKey++)
    {
      crExecutor_StrCat(acLine, sizeof(acLine), " ");
      crExecutor_StrCat(acLine, sizeof(acLine), PDebugKeys_GetName(rBinding.m_aiKeys[iKey]));
    }
    TUtil::Log(TUtil::LogType_Info, "%s\n", acLine);
  }
  return TTRUE;
}

}  // namespace PDebugBindingsState

void PDebugBindings_Initialise()
{
  using namespace PDebugBindingsState;
  s_iNumBindings = 0;
  crCFunc_Create(&s_oAdd, "bind.add",
                 "Binds console command to given key combination.\nNote 1: Command can contain spaces if enclosed by double quotation "
                 "marks.\nNote 2: Use keys.list to list available key names.\nNote 3: Key names are not case sensitive.\nNote 4: You can "
                 "bind command to at most 4 keys.",
                 "bind.add <command> <key name list>", Add, -1, 0);
  crCFunc_Create(&s_oRemove, "bind.remove", "Unbinds console command from given key combination.", "bind.remove <key names list>", Remove,
                 -1, 0);
  crCFunc_Create(&s_oList, "bind.list", "Lists all bindings of the commands.", "bind.list", List, 0, 0);
}

// Resetting the count is enough to empty the table, because Add writes every field of an entry
// before counting it.
void PDebugBindings_Shutdown()
{
  using namespace PDebugBindingsState;
  s_iNumBindings = 0;
  crCFunc_Destroy(&s_oAdd);
  crCFunc_Destroy(&s_oRemove);
  crCFunc_Destroy(&s_oList);
}

// Fires on the change from not held to held: keys held for ten frames run the line once, and
// letting go of one of them arms the binding again.
void PDebugBindings_Update()
{
  using namespace PDebugBindingsState;
  // The count is read again at each step. A binding added by a line is therefore still checked in
  // this pass, while one moved into a slot already visited waits for the next.
  for (TINT32 i = 0; i < s_iNumBindings; i++)
  {
    PDebugBinding& rBinding = s_aBindings[i];
    TBOOL bAll = TTRUE;
    for (TINT32 iKey = 0; iKey < rBinding.m_iNumKeys; iKey++) bAll = bAll && PDebugKeys_IsDown(rBinding.m_aiKeys[iKey]);
    const TBOOL bFire = bAll && !rBinding.m_bFired;
    // Marked before the line runs: the line may change the table.
    rBinding.m_bFired = bAll;
    if (!bFire) continue;
    char acCommand[sizeof(rBinding.m_acCommand)];
    // The line runs from a local copy, because a bind.remove inside it can overwrite this entry
    // while the line is being executed.
    memcpy(acCommand, rBinding.m_acCommand, sizeof(acCommand));
    crExecutor_ExecuteLine(acCommand);
  }
}

TINT32 PDebugBindings_GetCount()
{
  return PDebugBindingsState::s_iNumBindings;
}

// The pointer refers to a table slot, which may hold another binding after a removal, so it should
// not be kept.
const PDebugBinding* PDebugBindings_Get(TINT32 a_iIndex)
{
  if (a_iIndex < 0 || a_iIndex >= PDebugBindingsState::s_iNumBindings) return TNULL;
  return &PDebugBindingsState::s_aBindings[a_iIndex];
}
