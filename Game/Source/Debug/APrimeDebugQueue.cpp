// The deferred queue of the developer tools: console lines (and later calls)
// that wait for the world or for the debug menu to close, retried each frame.
#include <cstdio>
#include <cstring>

#include "Debug/ADebugMenuState.h"
#include "Debug/APrimeDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

constinit crCVar APrimeDebug::ms_oFsmDelay = {};
TFLOAT APrimeDebug::ms_fFsmDelay = 3.0f;
// Grows only while there is a player unit and falls back to zero in the first update without one,
// so each new world restarts the wait.
TFLOAT APrimeDebug::ms_fTimeInWorld = 0.0f;
APrimeDebugQueuedLine APrimeDebug::ms_aoQueue[APrimeDebug::QUEUE_SIZE] = {};
TINT32 APrimeDebug::ms_iQueueCount = 0;

void APrimeDebug::RegisterFsmTools()
{
  ms_fFsmDelay = 3.0f;
  crCVar_CreateFloatPtr(&ms_oFsmDelay, "fsm.delay",
                        "Seconds the fsm.call lines of the command line / the dev config wait after the player is in the world",
                        CR_CVAR_VALIDATE_RANGE, &ms_fFsmDelay, TNULL, 0, 0.0f, 600.0f, 1.0f);
  crCFunc_Create(&ms_oFsmCall, "fsm.call",
                 "Calls an FSM script native (an AFunctionTable function, see fsm.list) like the scripts do. @unit picks the object of "
                 "unit/component/steer natives (player by default): player, nearest, nearest:<type>, a script name or a unit type, unit "
                 "arguments take the same. Bools: 1/0/true/false/on/off. Calls from the debug menu run once it has closed, calls of the "
                 "command line once the player has been in the world for fsm.delay seconds.",
                 "fsm.call [@unit] <Class> <Function> [args...]", &APrimeDebug::FsmCall, -1, 0);
  crCFunc_Create(&ms_oFsmList, "fsm.list",
                 "Lists the FSM script natives with their argument and return types. A prefix (Class or Class::Function) limits the "
                 "list, a class name lists its inherited natives too.",
                 "fsm.list [prefix]", &APrimeDebug::FsmList, -1, 0);
  BuildFsmMenu();
}

void APrimeDebug::UnregisterFsmTools()
{
  crCFunc_Destroy(&ms_oFsmList);
  crCFunc_Destroy(&ms_oFsmCall);
  crCVar_Destroy(&ms_oFsmDelay);
  // Setting the count to zero is enough to empty the queue: entries past it aren't read, and a
  // push overwrites all their fields.
  ms_iQueueCount = 0;
}

// Builds the text in a local buffer and fills the entry only once every token fits, so a refused
// call leaves the queue as it was. The tokens are copied into the entry; the caller keeps its own.
TBOOL APrimeDebug::PushQueuedLine(TINT32 a_iCount, char** a_ppTokens, TBOOL a_bWaitForWorld, TBOOL a_bConsoleLine)
{
  if (ms_iQueueCount >= QUEUE_SIZE)
  {
    TUtil::Log(TUtil::LogType_Warning, "[fsm] too many queued calls\n");
    return TFALSE;
  }
  APrimeDebugQueuedLine& rEntry = ms_aoQueue[ms_iQueueCount];
  char acText[APrimeDebugQueuedLine::TEXT_SIZE];
  size_t uiLength = 0;
  acText[0] = '\0';
  for (TINT32 i = 0; i < a_iCount; i++)
  {
    const size_t uiToken = strlen(a_ppTokens[i]);
    // The 4 covers the most a token can add to its own length: a space, two quotes and the
    // terminator. A token of 7 characters needs up to 11 bytes.
    if (uiLength + uiToken + 4 >= size_t(APrimeDebugQueuedLine::TEXT_SIZE))
    {
      TUtil::Log(TUtil::LogType_Warning, "[fsm] the call is too long\n");
      return TFALSE;
    }
    // The command's name of a console line stays plain; every other token
    // is quoted so that it is split back whole.
    const TBOOL bPlain = a_bConsoleLine && i == 0;
    // As a console line, the tokens set, fsm.delay and 5 become: set "fsm.delay" "5". Otherwise
    // the first token is quoted too.
    uiLength += size_t(snprintf(acText + uiLength, sizeof(acText) - uiLength, bPlain ? "%s%s" : "%s\"%s\"", i ? " " : "", a_ppTokens[i]));
  }
  memcpy(rEntry.acText, acText, uiLength + 1);
  rEntry.uiConsoleLine = a_bConsoleLine ? 1 : 0;
  rEntry.uiWaitForWorld = a_bWaitForWorld ? 1 : 0;
  rEntry.fSecondsWaited = 0.0f;
  ms_iQueueCount++;
  return TTRUE;
}

TBOOL APrimeDebug::HasWorldWaiters()
{
  for (TINT32 i = 0; i < ms_iQueueCount; i++)
    if (ms_aoQueue[i].uiWaitForWorld) return TTRUE;
  return TFALSE;
}

// Shifts the later entries down to keep their order. A reference to the removed slot then names
// the entry that followed it.
void APrimeDebug::RemoveQueuedLine(TINT32 a_iIndex)
{
  for (TINT32 i = a_iIndex + 1; i < ms_iQueueCount; i++) ms_aoQueue[i - 1] = ms_aoQueue[i];
  ms_iQueueCount--;
}

void APrimeDebug::UpdateQueue(TFLOAT a_fDeltaTime)
{
  ms_bFirstUpdateDone = TTRUE;
  // This stands before the early return, so the time in the world goes on counting while the menu
  // is open or the queue is empty.
  ms_fTimeInWorld = GetPlayerUnit() ? ms_fTimeInWorld + a_fDeltaTime : 0.0f;
  if (ms_iQueueCount == 0 || ADebugMenuState::IsOpen()) return;
  TINT32 i = 0;
  while (i < ms_iQueueCount)
  {
    APrimeDebugQueuedLine& rEntry = ms_aoQueue[i];
    char acText[APrimeDebugQueuedLine::TEXT_SIZE];
    // Work on a copy: removing the entry moves its neighbour into this slot, and splitting into
    // tokens cuts the text.
    memcpy(acText, rEntry.acText, sizeof(acText));
    // With a delay of 3, an entry still waits at 2.5 seconds in the world and runs at 3.0.
    const TBOOL bWaiting = rEntry.uiWaitForWorld && ms_fFsmDelay > ms_fTimeInWorld;
    if (!bWaiting && rEntry.uiConsoleLine)
    {
      // Removed before it runs, so a console line gets one try, whether it succeeds or fails, and
      // a command that pushes lines itself finds the queue consistent. The index stays, as the
      // next entry is now in this slot.
      RemoveQueuedLine(i);
      TUtil::Log(TUtil::LogType_Info, "[primedebug] running %s\n", acText);
      if (!crExecutor_ExecuteLine(acText)) TUtil::Log(TUtil::LogType_Warning, "[primedebug] '%s' failed\n", acText);
      continue;
    }
    // 2 means "try again next frame"; every other result ends the entry. A text that can't be
    // split gets 1, since a retry wouldn't change it.
    TINT32 iResult = 2;
    if (!bWaiting)
    {
      char* apTokens[16];
      TINT32 iCount = 0;
      iResult = crExecutor_Tokenize(acText, apTokens, 16, &iCount) ? CallScriptFunction(iCount, apTokens, rEntry.uiWaitForWorld != 0) : 1;
      // The split cut the copy: the messages below show the whole text.
      memcpy(acText, rEntry.acText, sizeof(acText));
    }
    rEntry.fSecondsWaited += a_fDeltaTime;
    // The limit counts the frames in which the queue was processed, not the time the menu was
    // open.
    if (iResult == 2 && rEntry.fSecondsWaited < 600.0f)
    {
      i++;
      continue;
    }
    if (iResult == 2)
      TUtil::Log(TUtil::LogType_Warning, rEntry.uiConsoleLine ? "[primedebug] gave up waiting for: %s\n" : "[fsm] gave up waiting for: fsm.call %s\n",
                 acText);
    RemoveQueuedLine(i);
  }
}

// Turns the variable's present value into a "set" line that runs again once the world is there. It
// does so only before the first queue update; afterwards it returns TFALSE and queues nothing.
TBOOL APrimeDebug::DeferSetUntilWorld(crCVar* a_pVar)
{
  if (!IsBeforeFirstUpdate()) return TFALSE;
  // The longest 32-bit value, -2147483648, takes 11 characters and the terminator.
  char acValue[16];
  FormatString(acValue, sizeof(acValue), "%d", a_pVar->GetInt());
  char acSet[] = "set";
  char* apTokens[3] = {acSet, const_cast<char*>(a_pVar->m_szName), acValue};
  if (PushQueuedLine(3, apTokens, TTRUE, TTRUE))
    TUtil::Log(TUtil::LogType_Info, "[primedebug] %s waits for the world\n", ms_aoQueue[ms_iQueueCount - 1].acText);
  return TTRUE;
}
