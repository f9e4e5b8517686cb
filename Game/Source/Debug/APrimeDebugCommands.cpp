// The game's own console commands (money, cheats, the teleport and its
// hold, the network editor, closing the debug menu) and the layout of the
// game's debug menu.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ACheatActivator.h"
#include "Debug/ADebugMenuState.h"
#include "Debug/APrimeDebug.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Plugins/PDebug/PDebugMenu.h"
#include "Terrain/ATerrainInterface.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TUtil.h"
#include "Win32/Win32Window.h"

using namespace Vorlen;

// Registers the game's console commands, lays out the debug menu and carries out what either of
// them asks for. RegisterCommands fills the static command table from a local list, and several
// menu rows simply run the same command lines a user could type. Handlers that need a running
// world pass their arguments to QueueLine before the first update, and actions that belong to the
// open menu go to ADebugMenuState as requests. A teleport lasts longer than its command:
// StartTeleportHold keeps the target in the static fields, and UpdateTeleportHold writes it again
// until the time runs out or the player unit changes.
constinit crCFunc APrimeDebug::ms_aoCommands[APrimeDebug::NUM_COMMANDS] = {};
TVector4 APrimeDebug::ms_vTeleportPosition = {};
// StartTeleportHold leaves this flat and of unit length, with y and w at zero.
TVector4 APrimeDebug::ms_vTeleportFacing = {};
// Seconds of hold left. Zero or less means nothing is held, so ending a hold early only takes
// setting this to zero.
TFLOAT APrimeDebug::ms_fTeleportSeconds = 0.0f;
TINT32 APrimeDebug::ms_iTeleportUnitId = -1;

namespace {

// Indexed by cheat number, so the order must match the numbers in the game.cheat description: 0 is
// Mud Jump, 7 is Money, 10 is Antics.
constexpr const char* kCheatLabels[APrimeDebug::NUM_CHEATS] = {
    "Unlock Mud Jump",   "Unlock Barn Pool", "Unlock Bike Race", "Unlock Chasing Chicks", "Unlock Veggie Patch", "Unlock Cow Tipping",
    "Unlock Barntender", "Money",            "Items",            "Unlock Bonus Items",    "Unlock Antics"};

struct CommandRecord
{
  const char* szName;
  const char* szUsage;
  // Counts the arguments after the command name. The commands with optional arguments use -1, and
  // PlayerTeleport then checks the count itself.
  TINT32 iNumArgs;
  const char* szDescription;
  crCFuncCallback pfnCallback;
};

// Folds a missing profile manager into a null result, so ChangeMoney needs only one test.
APlayerSimProfile* CommandsMainProfile()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  return pProfiles ? pProfiles->GetMainProfile() : TNULL;
}

// Puts the text on the clipboard as plain text; nothing when it can't be
// opened.
void CommandsCopyToClipboard(const char* a_szText)
{
  if (!OpenClipboard(TNULL)) return;
  EmptyClipboard();
  // The closing zero is copied too, because CF_TEXT data ends at it.
  const size_t uiSize = strlen(a_szText) + 1;
  // SetClipboardData wants movable memory, which is why the block has to be locked to get a
  // pointer for the copy.
  HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, uiSize);
  if (hBlock)
  {
    memcpy(GlobalLock(hBlock), a_szText, uiSize);
    GlobalUnlock(hBlock);
    // Once this succeeds the system owns the block and it must not be freed here. Only after a
    // failure is it still ours to free.
    if (!SetClipboardData(CF_TEXT, hBlock)) GlobalFree(hBlock);
  }
  CloseClipboard();
}

}  // namespace

// The list exists only during this call, while the entries of ms_aoCommands stay registered. It is
// sized by NUM_COMMANDS, so a new row needs that constant raised as well. If the constant is
// larger than the list, the extra rows are registered with null names.
void APrimeDebug::RegisterCommands()
{
  const CommandRecord aCommands[NUM_COMMANDS] = {
      {"money.add", "money.add <count>", 1, "Adds pick ups to the player's money.", &APrimeDebug::MoneyAdd},
      {"money.set", "money.set <count>", 1, "Sets the player's money.", &APrimeDebug::MoneySet},
      {"game.cheat", "game.cheat <index|WORD>", 1,
       "Enters a cheat (0 Mud Jump, 1 Barn Pool, 2 Bike Race, 3 Chasing Chicks, 4 Veggie Patch, 5 Cow Tipping, 6 Barntender, 7 Money, 8 "
       "Items, 9 Bonus Items, 10 Antics) or types its code word. From the command line it waits for the world.",
       &APrimeDebug::GameCheat},
      {"player.teleport", "player.teleport <x> <y> <z> {facing} | player.teleport @<locator>", -1,
       "Puts the player at a position (facing in degrees, 0 = +Z) or at a terrain locator. From the command line it waits for the world.",
       &APrimeDebug::PlayerTeleport},
      {"player.pos.copy", "player.pos.copy", 0, "Logs the player.teleport line of the player's position and copies it to the clipboard.",
       &APrimeDebug::PlayerPosCopy},
      {"tools.network_editor", "tools.network_editor", 0, "Opens the interior network editor (Escape quits it).", &APrimeDebug::OpenNetworkEditor},
      {"debug.menu.close", "debug.menu.close", 0, "Closes the debug menu.", &APrimeDebug::DebugMenuClose},
      {"screenshot", "screenshot {path}", -1,
       "Saves the next frame as a PNG file (dev.screenshot_dir/dev.screenshot_tag_<seconds>.png by default).", &APrimeDebug::Screenshot},
  };
  for (TINT32 i = 0; i < NUM_COMMANDS; i++)
    crCFunc_Create(&ms_aoCommands[i], aCommands[i].szName, aCommands[i].szDescription, aCommands[i].szUsage, aCommands[i].pfnCallback,
                   aCommands[i].iNumArgs, 0);
}

void APrimeDebug::UnregisterCommands()
{
  for (TINT32 i = NUM_COMMANDS - 1; i >= 0; i--) crCFunc_Destroy(&ms_aoCommands[i]);
  // Ends a running hold, so a later UpdateTeleportHold has nothing left to write.
  ms_fTeleportSeconds = 0.0f;
}

void APrimeDebug::BuildDebugMenu()
{
  PDebugMenu_AddVar("./debug", "debug.stats");
  PDebugMenu_AddSubmenu(".", "Display");
  PDebugMenu_AddVar("./Display", "debug.overlay");
  PDebugMenu_AddVar("./Display", "world.draw.*");
  PDebugMenu_AddSubmenu(".", "Tools");
  PDebugMenu_AddCommandLine("./Tools", "Network Editor", "tools.network_editor");
  PDebugMenu_AddSubmenu(".", "Render");
  PDebugMenu_AddVar("./Render", "game.fps_limit");
  PDebugMenu_AddVar("./Render", "render.*");
  RegisterStoryTools();
  PDebugMenu_AddSubmenu(".", "Cheats");
  // The loop index travels with the label and comes back to OnCheatMenuItem as a_iIndex.
  for (TINT32 i = 0; i < NUM_CHEATS; i++) PDebugMenu_AddLabel("./Cheats", kCheatLabels[i], &APrimeDebug::OnCheatMenuItem, i);
  PDebugMenu_AddSubmenu(".", "Money");
  PDebugMenu_AddCommandLine("./Money", "Add 1000", "money.add 1000");
  PDebugMenu_AddCommandLine("./Money", "Set to 9999", "money.set 9999");
  PDebugMenu_AddCommandLine("./Money", "Set to 0", "money.set 0");
  PDebugMenu_AddSubmenu(".", "Time");
  PDebugMenu_AddVar("./Time", "game.day_phase");
  PDebugMenu_AddVar("./Time", "game.time_scale");
  PDebugMenu_AddSubmenu(".", "Weather");
  PDebugMenu_AddVar("./Weather", "game.weather");
  PDebugMenu_AddSubmenu(".", "Player");
  PDebugMenu_AddVar("./Player", "player.pos");
  PDebugMenu_AddCommandLine("./Player", "Copy position", "player.pos.copy");
  PDebugMenu_AddSubmenu(".", "Front End");
  PDebugMenu_AddVar("./Front End", "frontend.antics");
  PDebugMenu_AddVar("./Front End", "minigame.variant");
  PDebugMenu_AddVar("./Front End", "minigame.player_floats");
  PDebugMenu_AddVar("./Front End", "minigame.players");
  RegisterFsmTools();
  PDebugMenu_AddCommandLine(".", "Close", "debug.menu.close");
}

// Stores a command to be run later, either when the world is running or, without a_bWaitForWorld,
// after the debug menu has closed. The arguments still begin with the command name here, whereas
// FsmCall leaves it out and passes TFALSE as the last flag.
TBOOL APrimeDebug::QueueLine(TINT32 a_iArgc, char** a_ppArgv, TBOOL a_bWaitForWorld)
{
  if (!PushQueuedLine(a_iArgc, a_ppArgv, a_bWaitForWorld, TTRUE)) return TFALSE;
  // The push has just succeeded, so the new line is the last one in the queue, at count - 1.
  if (a_bWaitForWorld) TUtil::Log(TUtil::LogType_Info, "[primedebug] %s waits for the world\n", ms_aoQueue[ms_iQueueCount - 1].acText);
  else if (!ADebugMenuState::RequestAction(ADebugMenuAction_Close)) PDebugMenu_SetVisible(TFALSE);
  return TTRUE;
}

TBOOL APrimeDebug::ChangeMoney(const char* a_szCount, TBOOL a_bAdd)
{
  APlayerSimProfile* pProfile = CommandsMainProfile();
  if (!pProfile) return TFALSE;
  // Text that doesn't start with a number reads as 0, and a negative count is passed on as it is.
  const TINT32 iCount = atoi(a_szCount);
  TUtil::Log(TUtil::LogType_Info, a_bAdd ? "[primedebug] +%d pick ups\n" : "[primedebug] %d pick ups\n", iCount);
  if (a_bAdd) pProfile->AddPickups(iCount);
  else pProfile->SetPickups(iCount, TFALSE, TTRUE);
  return TTRUE;
}

TBOOL APrimeDebug::MoneyAdd(TINT32, char** a_ppArgv, crCFunc*) { return ChangeMoney(a_ppArgv[1], TTRUE); }

TBOOL APrimeDebug::MoneySet(TINT32, char** a_ppArgv, crCFunc*) { return ChangeMoney(a_ppArgv[1], TFALSE); }

// Takes either a cheat's index or its code word. Before the first update both forms wait in the
// queue, and the handler runs again from the start later.
TBOOL APrimeDebug::GameCheat(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (IsBeforeFirstUpdate()) return QueueLine(a_iArgc, a_ppArgv, TTRUE);
  const char* szArgument = a_ppArgv[1];
  // The first character alone decides: "10" is an index, while "-1" starts with a minus sign and
  // is typed as a code word.
  if (szArgument[0] >= '0' && szArgument[0] <= '9')
  {
    const TINT32 iCheat = atoi(szArgument);
    if (iCheat < 0 || iCheat >= NUM_CHEATS) return TFALSE;
    // When the menu state doesn't take the request, the cheat is activated directly.
    if (!ADebugMenuState::RequestAction(ADebugMenuAction_Cheat, iCheat)) ACheatActivator::DebugActivateCheat(iCheat);
    return TTRUE;
  }
  // A code word is typed into the game, so with the menu open it is queued and the menu is closed
  // first.
  if (ADebugMenuState::IsOpen()) return QueueLine(a_iArgc, a_ppArgv, TFALSE);
  ACheatActivator::DebugTypeCheatCode(szArgument);
  return TTRUE;
}

TBOOL APrimeDebug::PlayerTeleport(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  if (IsBeforeFirstUpdate()) return QueueLine(a_iArgc, a_ppArgv, TTRUE);
  AUnit* pPlayer = GetPlayerUnit();
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  if (!pSteer)
  {
    TUtil::Log(TUtil::LogType_Warning, "[primedebug] player.teleport: no player\n");
    return TFALSE;
  }
  TVector4 vPosition;
  TVector4 vFacing;
  // The current values are the defaults. The form with only x, y and z therefore keeps the
  // direction the player already faces.
  pSteer->GetPosition(vPosition);
  pSteer->GetFacing(vFacing);
  // The count includes the command name, so 2 means one argument, and 4 or 5 mean a position
  // without or with a facing.
  if (a_iArgc == 2 && a_ppArgv[1][0] == '@')
  {
    const char* szName = a_ppArgv[1] + 1;
    ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
    if (!pTerrain || !pTerrain->GetLocatorList() || !pTerrain->GetLocatorPosAndDir(szName, vPosition, vFacing))
    {
      TUtil::Log(TUtil::LogType_Warning, "[primedebug] player.teleport: no locator %s\n", szName);
      return TFALSE;
    }
  }
  else if (a_iArgc == 4 || a_iArgc == 5)
  {
    vPosition.x = TFLOAT(atof(a_ppArgv[1]));
    vPosition.y = TFLOAT(atof(a_ppArgv[2]));
    vPosition.z = TFLOAT(atof(a_ppArgv[3]));
    if (a_iArgc == 5)
    {
      // Degrees become radians, measured from +Z towards +X: 0 gives x = 0, z = 1, and 90 gives x
      // = 1, z = 0 (within rounding).
      const TFLOAT fAngle = TFLOAT(atof(a_ppArgv[4])) * 3.1415927f / 180.0f;
      vFacing.x = sinf(fAngle);
      vFacing.z = cosf(fAngle);
    }
  }
  else
  {
    TUtil::Log(TUtil::LogType_Warning, "[primedebug] usage: player.teleport <x> <y> <z> [facing] | player.teleport @<locator>\n");
    return TFALSE;
  }
  // Has to come before the two setters below, which read the cleaned-up copies in the static
  // fields and not the local vectors.
  StartTeleportHold(vPosition, vFacing);
  // Lets UpdateTeleportHold tell this unit from a player made later.
  ms_iTeleportUnitId = pPlayer->GetId();
  pSteer->SetPosition(ms_vTeleportPosition);
  pSteer->SetDirection(ms_vTeleportFacing);
  TUtil::Log(TUtil::LogType_Info, "[primedebug] player.teleport %.2f %.2f %.2f\n", double(vPosition.x), double(vPosition.y), double(vPosition.z));
  return TTRUE;
}

void APrimeDebug::StartTeleportHold(const TVector4& a_rPosition, const TVector4& a_rFacing)
{
  ms_vTeleportPosition = a_rPosition;
  ms_vTeleportPosition.w = 1.0f;
  ms_vTeleportFacing = a_rFacing;
  ms_vTeleportFacing.y = 0.0f;
  ms_vTeleportFacing.w = 0.0f;
  // Still the squared length here, so the limit of 0.0001 below stands for a length of 0.01. A
  // facing of (3, 5, 4) loses its y, gives 25, then 5 after the root, and ends as (0.6, 0, 0.8).
  TFLOAT fLength = ms_vTeleportFacing.x * ms_vTeleportFacing.x + ms_vTeleportFacing.z * ms_vTeleportFacing.z;
  // A facing that points almost straight up or down has no usable direction on the ground. It
  // falls back to +Z, which also avoids a division by zero.
  if (fLength < 0.0001f)
  {
    ms_vTeleportFacing.x = 0.0f;
    ms_vTeleportFacing.z = 1.0f;
    fLength = 1.0f;
  }
  fLength = sqrtf(fLength);
  ms_vTeleportFacing.x /= fLength;
  ms_vTeleportFacing.z /= fLength;
  ms_fTeleportSeconds = TELEPORT_HOLD_SECONDS;
}

// Writes the stored position and direction again on each call, so whatever moves the player in
// between is undone while the hold lasts.
void APrimeDebug::UpdateTeleportHold(TFLOAT a_fDeltaTime)
{
  if (ms_fTeleportSeconds <= 0.0f) return;
  AUnit* pPlayer = GetPlayerUnit();
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  // A player made since (the world was left) is not held where the old one
  // was put.
  if (!pSteer || pPlayer->GetId() != ms_iTeleportUnitId)
  {
    ms_fTeleportSeconds = 0.0f;
    return;
  }
  pSteer->SetPosition(ms_vTeleportPosition);
  pSteer->SetDirection(ms_vTeleportFacing);
  // Time only counts while the menu is closed, so a teleport made from the open menu still has its
  // whole hold left afterwards.
  if (!ADebugMenuState::IsOpen()) ms_fTeleportSeconds -= a_fDeltaTime;
}

TBOOL APrimeDebug::PlayerPosCopy(TINT32, char**, crCFunc*)
{
  if (!GetPlayerUnit()) return TFALSE;
  // Rounded as printed, so a value a hair below zero gives "0.00", not "-0.00".
  const auto Printed = [](TFLOAT a_fValue, double a_dScale) {
    // For example -0.004 becomes -0.4, rounds to -0 and stays -0 after the division. The test
    // below treats it as equal to 0.0 and returns the positive zero.
    const double dValue = std::round(double(a_fValue) * a_dScale) / a_dScale;
    return dValue == 0.0 ? 0.0 : dValue;
  };
  char acLine[128];
  // The fourth number goes where player.teleport reads its facing, so the copied line can be
  // pasted back as a command.
  FormatString(acLine, sizeof(acLine), "player.teleport %.2f %.2f %.2f %.0f", Printed(ms_afPlayerPos[0], 100.0),
               Printed(ms_afPlayerPos[1], 100.0), Printed(ms_afPlayerPos[2], 100.0), Printed(ms_afPlayerPos[3], 1.0));
  TUtil::Log(TUtil::LogType_Info, "[primedebug] %s\n", acLine);
  CommandsCopyToClipboard(acLine);
  return TTRUE;
}

// The editor is started as an action of the debug menu state, so that state must be open before
// the request is made.
TBOOL APrimeDebug::OpenNetworkEditor(TINT32, char**, crCFunc*)
{
  if (!ADebugMenuState::IsOpen() && !ADebugMenuState::Open()) return TFALSE;
  ADebugMenuState::RequestAction(ADebugMenuAction_NetworkEditor);
  return TTRUE;
}

TBOOL APrimeDebug::DebugMenuClose(TINT32, char**, crCFunc*)
{
  // If the menu state doesn't take the request, hiding the menu is all that is left to do.
  if (!ADebugMenuState::RequestAction(ADebugMenuAction_Close)) PDebugMenu_SetVisible(TFALSE);
  return TTRUE;
}

void APrimeDebug::OnCheatMenuItem(TINT32, TINT32 a_iIndex)
{
  if (a_iIndex < 0 || a_iIndex >= NUM_CHEATS) return;
  TUtil::Log(TUtil::LogType_Info, "[primedebug] cheat %s\n", kCheatLabels[a_iIndex]);
  ADebugMenuState::RequestAction(ADebugMenuAction_Cheat, a_iIndex);
}
