// "fsm.call" and "fsm.list": the script natives of the function tables called
// and listed from the console, with their arguments typed as text.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "Debug/ADebugMenuState.h"
#include "Debug/APrimeDebug.h"
#include "FSM/AFunctionTable.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "Helpers/AGateManager.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ATreasureManager.h"
#include "Player/APlayerManager.h"
#include "Plugins/PDebug/PDebugMenu.h"
#include "Plugins/PPropertyParser/PPropertyValueArray.h"
#include "Presentation/Scripts/AMiscFunctions.h"
#include "Services/AReplayService.h"
#include "Sound/ASoundManager.h"
#include "UnitMovement/PathfindingNetworks/AInteriorNetworkManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitType.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Turns a typed class, native name and text arguments into a call on a live engine object. FsmCall
// picks the moment: at once, after the debug menu closes, or when the world runs.
// CallScriptFunction then finds the table and the native, and CallNative goes through argument
// count, instance, guards, argument parsing, the call and the printed result, in that order. These
// steps share one result code: 0 for success, 1 for failure and 2 for "not yet", which is given
// only to a waiting call. BuildFsmMenu offers ready-made command lines from a constant table.
constinit crCFunc APrimeDebug::ms_oFsmCall = {};
constinit crCFunc APrimeDebug::ms_oFsmList = {};
// Follows only what fsm.call did with the chart. CheckCallGuards reads and changes it.
TBOOL APrimeDebug::ms_bChampionChartShown = TFALSE;

namespace {

// Handed to the log as its format string, so it must stay free of percent signs.
constexpr const char* kFsmUsage = "[fsm] usage: fsm.call [@unit] <Class> <Function> [args...]\n";

// The debug menu's "FSM" rows: submenu below "./FSM", label, command line.
struct FsmMenuRow
{
  // Slashes separate menu levels: "World/Open gates" is a submenu inside a submenu. BuildFsmMenu
  // copies the path into 64 bytes, so it has to stay short.
  const char* szPath;
  const char* szLabel;
  // A complete console line including the command name, which is why one row can run fsm.list
  // instead.
  const char* szLine;
};

// Rows with "@player" or "@nearest" name the unit to call on. The others depend on what the table
// finds by itself, or on the player as the second choice in FindCallInstance.
constexpr FsmMenuRow kFsmMenuRows[] = {
    {"World", "Open closest gate", "fsm.call AGateManager OpenClosestGate"},
    {"World", "Add gopher traps", "fsm.call ATreasureManager AddGopherTraps"},
    {"World", "Remove gopher traps", "fsm.call ATreasureManager RemoveGopherTraps"},
    {"World", "Milkweed for this area", "fsm.call ALadderBeansGame EnableMilkWeedForCurrentArea"},
    {"World/Open gates", "Barn", "fsm.call AGateManager SetGate barn 1"},
    {"World/Open gates", "South path", "fsm.call AGateManager SetGate southpath 1"},
    {"World/Open gates", "Woods", "fsm.call AGateManager SetGate woods 1"},
    {"World/Open gates", "Golf", "fsm.call AGateManager SetGate golf 1"},
    {"World/Open gates", "Honey", "fsm.call AGateManager SetGate honey 1"},
    {"World/Open gates", "Junkyard", "fsm.call AGateManager SetGate junkyard 1"},
    {"World/Open gates", "Old mill", "fsm.call AGateManager SetGate oldmill 1"},
    {"World/Open gates", "Gulch", "fsm.call AGateManager SetGate gulch 1"},
    {"World/Open gates", "Night barn", "fsm.call AGateManager SetGate nightbarn 1"},
    {"World/Open gates", "Tomato fence", "fsm.call AGateManager SetGate tomato 1"},
    {"World/Close gates", "Barn", "fsm.call AGateManager SetGate barn 0"},
    {"World/Close gates", "South path", "fsm.call AGateManager SetGate southpath 0"},
    {"World/Close gates", "Woods", "fsm.call AGateManager SetGate woods 0"},
    {"World/Close gates", "Golf", "fsm.call AGateManager SetGate golf 0"},
    {"World/Close gates", "Honey", "fsm.call AGateManager SetGate honey 0"},
    {"World/Close gates", "Junkyard", "fsm.call AGateManager SetGate junkyard 0"},
    {"World/Close gates", "Old mill", "fsm.call AGateManager SetGate oldmill 0"},
    {"World/Close gates", "Gulch", "fsm.call AGateManager SetGate gulch 0"},
    {"World/Close gates", "Night barn", "fsm.call AGateManager SetGate nightbarn 0"},
    {"World/Close gates", "Tomato fence", "fsm.call AGateManager SetGate tomato 0"},
    {"Player", "Get on the closest bike", "fsm.call ABikeManager StartupPlayerBike"},
    {"Player", "Can get on bikes", "fsm.call AMiscFunctions PlayerCanGetOnBike 1"},
    {"Player", "Squirt on", "fsm.call AMiscFunctions EnablePlayerSquirt 1"},
    {"Player", "Squirt off", "fsm.call AMiscFunctions EnablePlayerSquirt 0"},
    {"Player", "Super squirt particles on", "fsm.call AMiscFunctions EnableSuperSquirtParticles 1"},
    {"Player", "Super squirt particles off", "fsm.call AMiscFunctions EnableSuperSquirtParticles 0"},
    {"Player", "Hide", "fsm.call @player AAnimatedUnit SetVisible 0"},
    {"Player", "Show", "fsm.call @player AAnimatedUnit SetVisible 1"},
    {"Nearest NPC", "Come to me", "fsm.call @nearest AInteriorSteer Command_SeekPlayer"},
    {"Nearest NPC", "Stand still", "fsm.call @nearest ASteer Command_StandStill"},
    {"Nearest NPC", "Cancel command", "fsm.call @nearest ASteer Command_CancelCurrentCommand"},
    {"Nearest NPC", "Face the camera", "fsm.call @nearest ASteer FaceCamera"},
    {"Nearest NPC", "Random facing", "fsm.call @nearest ASteer SetRandomFacing"},
    {"Nearest NPC", "Run", "fsm.call @nearest ACharacterUnit SetDesireRun"},
    {"Nearest NPC", "Walk", "fsm.call @nearest ACharacterUnit SetDesireWalk"},
    {"Nearest NPC", "Hide", "fsm.call @nearest AAnimatedUnit SetVisible 0"},
    {"Nearest NPC", "Show", "fsm.call @nearest AAnimatedUnit SetVisible 1"},
    {"Nearest NPC", "Look around", "fsm.call @nearest AUnitFacialComponent SetLookRandom 1"},
    {"Nearest NPC", "Look at the player", "fsm.call @nearest AUnitFacialComponent SetLookTargetByName player"},
    {"Nearest NPC", "Stop looking", "fsm.call @nearest AUnitFacialComponent StopLook"},
    {"Nearest NPC", "Blink off", "fsm.call @nearest AUnitFacialComponent SetBlink 0"},
    {"Nearest NPC", "Blink on", "fsm.call @nearest AUnitFacialComponent SetBlink 1"},
    {"Nearest NPC", "Happiness (log)", "fsm.call @nearest AAnimalAttributes GetHappiness"},
    {"Nearest NPC", "Attributes debug toggle", "fsm.call @nearest AAnimalAttributes DebugToggle"},
    {"Nearest NPC", "Activity location (log)", "fsm.call @nearest ANPCBehaviourComponent GetActivityLocationName"},
    {"Barn", "Drop the ladder", "fsm.call ABarnExploreMinigameState DropLadder"},
    {"Barn", "Music on", "fsm.call ABarnExploreMinigameState ToggleMusic 1"},
    {"Barn", "Music off", "fsm.call ABarnExploreMinigameState ToggleMusic 0"},
    {"Barn", "Next dance goal", "fsm.call ABarnExploreMinigameState IncDanceGoal"},
    {"UI", "Show champion chart", "fsm.call AMiscFunctions ShowChampionChart"},
    {"UI", "Hide champion chart", "fsm.call AMiscFunctions HideChampionChart"},
    {"Debug", "Quest tier (log)", "fsm.call AMiscFunctions GetCurAbsQuestTier"},
    {"Debug", "Is VO playing (log)", "fsm.call AMiscFunctions IsVOPlaying"},
    {"Debug", "List all natives (log)", "fsm.list"},
};
// Has to be changed together with the table, so a row can't be added or dropped unnoticed.
static_assert(sizeof(kFsmMenuRows) / sizeof(kFsmMenuRows[0]) == 58);

// The typed "@unit" of a call, its class and native names and arguments.
struct FsmCallTokens
{
  // Held without its '@'. Null means that no unit was typed, which FindCallInstance handles
  // differently from a unit that can't be found.
  const char* szSpec = TNULL;
  const char* szClass = TNULL;
  const char* szNative = TNULL;
  // Points into the caller's token array and owns nothing, so it is valid only as long as those
  // tokens are.
  char** ppArgs = TNULL;
  TINT32 iNumArgs = 0;
};

// Compares the table's own name and ignores case, so a typed "AGateManager" finds "agatemanager".
// Tables without a name are passed over. Messages show the name from FsmClassName instead.
AFunctionTable* FsmFindTable(const char* a_szName)
{
  AFunctionTable::t_TableList& rList = AFunctionTable::GetTableList();
  for (AFunctionTable* pTable = rList.Begin(); pTable != rList.End(); pTable = pTable->Next())
    if (!pTable->GetName().IsEmpty() && strcasecmp(pTable->GetName().GetString(), a_szName) == 0) return pTable;
  return TNULL;
}

// Ignores case like the table lookup. The first match wins, and null means the table has no such
// native.
AFunction* FsmFindNative(AFunctionTable* a_pTable, const char* a_szName)
{
  for (TINT32 i = 0; i < a_pTable->GetNumFunctions(); i++)
    if (strcasecmp(a_pTable->GetFunction(i)->GetName().GetString(), a_szName) == 0) return a_pTable->GetFunction(i);
  return TNULL;
}

// The "?" keeps log lines printable for a table that has no class.
const char* FsmClassName(AFunctionTable* a_pTable) { return a_pTable->GetTableClass() ? a_pTable->GetTableClass()->GetName() : "?"; }

// Case counts here, unlike in FsmFindTable, so callers must pass the name in lower case as the
// tables hold it.
TBOOL FsmTableNamed(AFunctionTable* a_pTable, const char* a_szName) { return strcmp(a_pTable->GetName().GetString(), a_szName) == 0; }

// The "not yet" answer: wait when waiting, else a failure.
TINT32 FsmNotYet(TBOOL a_bWaiting) { return a_bWaiting ? 2 : 1; }

}  // namespace

// Accepts the text only if all of it is a number, and leaves a_riValue alone otherwise: "12abc"
// stops at the 'a' and is refused, and so is an empty text.
TBOOL APrimeDebug::ParseInt(const char* a_szText, TINT32& a_riValue)
{
  char* pEnd = TNULL;
  // Base 0 lets the prefix choose the base: "0x10" is 16, "010" is octal 8 and "10" is ten.
  const long iValue = strtol(a_szText, &pEnd, 0);
  if (pEnd == a_szText || *pEnd != '\0') return TFALSE;
  a_riValue = TINT32(iValue);
  return TTRUE;
}

// Same rule as ParseInt, the whole text or nothing: "1e3" gives 1000, "1.5x" is refused.
TBOOL APrimeDebug::ParseFloat(const char* a_szText, TFLOAT& a_rfValue)
{
  char* pEnd = TNULL;
  const double dValue = strtod(a_szText, &pEnd);
  if (pEnd == a_szText || *pEnd != '\0') return TFALSE;
  a_rfValue = TFLOAT(dValue);
  return TTRUE;
}

// The result says whether the text was understood, and a_rbValue says what it meant. "off"
// therefore returns TTRUE with a_rbValue set to TFALSE.
TBOOL APrimeDebug::ParseBool(const char* a_szText, TBOOL& a_rbValue)
{
  static const char* const s_aszTrue[] = {"1", "true", "on", "yes"};
  static const char* const s_aszFalse[] = {"0", "false", "off", "no"};
  for (TINT32 i = 0; i < 4; i++)
  {
    // The comma assigns first and then returns TTRUE. Returning the assignment itself would make
    // each false word below look like a parse failure.
    if (strcasecmp(a_szText, s_aszTrue[i]) == 0) return a_rbValue = TTRUE, TTRUE;
    if (strcasecmp(a_szText, s_aszFalse[i]) == 0) return a_rbValue = TFALSE, TTRUE;
  }
  return TFALSE;
}

// The value types are told apart by the address of their static type objects. A null type stands
// for an argument of any type; for results, where null means there is none, FormatSignature writes
// "void" itself.
const char* APrimeDebug::GetTypeName(TClass* a_pType)
{
  if (!a_pType) return "any";
  if (a_pType == &PPropertyValue::TYPE_INT) return "int";
  if (a_pType == &PPropertyValue::TYPE_UINT32) return "uint";
  if (a_pType == &PPropertyValue::TYPE_FLOAT) return "float";
  if (a_pType == &PPropertyValue::TYPE_BOOL) return "bool";
  if (a_pType == &PPropertyValue::TYPE_TPSTRING8) return "string";
  return a_pType->GetName();
}

// Writes lines such as "Class::Name( string, bool ) -> void", or "Class::Name() -> void" without
// arguments, and adds "(static)" for natives that aren't methods.
void APrimeDebug::FormatSignature(char* a_pBuffer, TINT32 a_iSize, AFunctionTable* a_pTable, AFunction* a_pNative)
{
  TClass* pResult = TNULL;
  TArray<TClass*> aArgs;
  a_pNative->GetSignature(pResult, aArgs);
  // snprintf returns the length the text would have needed, so iLength can go past a_iSize when
  // the text is cut. Each later append is therefore guarded by iLength < a_iSize; without that the
  // remaining size would turn negative and become huge as a size_t.
  TINT32 iLength = snprintf(a_pBuffer, size_t(a_iSize), "%s::%s(", FsmClassName(a_pTable), a_pNative->GetName().GetString());
  for (TINT32 i = 0; i < aArgs.Size() && iLength < a_iSize; i++)
    iLength += snprintf(a_pBuffer + iLength, size_t(a_iSize - iLength), "%s%s", i ? ", " : " ", GetTypeName(aArgs[i]));
  if (iLength < a_iSize)
    snprintf(a_pBuffer + iLength, size_t(a_iSize - iLength), "%s) -> %s%s", aArgs.Size() ? " " : "", pResult ? GetTypeName(pResult) : "void",
             a_pNative->IsMethod() ? "" : " (static)");
}

// Tells whether a table may be asked for its instance. With no game state on the stack the answer
// is no for every table. The tables named here also need their manager or service to exist, and
// all other named tables count as ready.
TBOOL APrimeDebug::IsFunctionTableReady(AFunctionTable* a_pTable)
{
  AGameStateController* pController = AGameStateController::GetSingleton();
  if (!pController || pController->GetNumStates() == 0 || a_pTable->GetName().IsEmpty()) return TFALSE;
  if (FsmTableNamed(a_pTable, "amiscfunctions")) return AMiscFunctions::GetSingleton() != TNULL;
  if (FsmTableNamed(a_pTable, "agatemanager")) return AGateManager::GetSingleton() != TNULL;
  if (FsmTableNamed(a_pTable, "aregrowthmanager")) return ARegrowthManager::GetSingleton() != TNULL;
  if (FsmTableNamed(a_pTable, "areplaymanager")) return AReplayService::IsRegistered();
  if (FsmTableNamed(a_pTable, "atreasuremanager")) return ATreasureManager::GetSingleton() != TNULL;
  if (FsmTableNamed(a_pTable, "aplayermanager")) return APlayerManager::GetSingleton() != TNULL;
  if (FsmTableNamed(a_pTable, "asoundmanager")) return ASoundManager::GetSingleton() != TNULL;
  return TTRUE;
}

// Null covers three cases: the table isn't ready, its getter found nothing for the context, or the
// object is of another class. Callers treat them alike.
void* APrimeDebug::GetCallInstance(AFunctionTable* a_pTable, ATaggedObjectRef* a_pContext)
{
  if (!IsFunctionTableReady(a_pTable)) return TNULL;
  void* pInstance = a_pTable->GetInstance(a_pContext);
  // The getters answer engine objects: one of another class is dropped.
  if (pInstance && a_pTable->GetTableClass() && !static_cast<TObject*>(pInstance)->IsA(a_pTable->GetTableClass())) return TNULL;
  return pInstance;
}

// The class and the table are optional tests, and null skips either one. The null and deletion
// tests come first because the later ones use the unit.
TBOOL APrimeDebug::IsUsableUnit(AUnit* a_pUnit, TClass* a_pClass, AFunctionTable* a_pTable)
{
  if (!a_pUnit || a_pUnit->IsMarkedForDeletion()) return TFALSE;
  if (a_pClass && !a_pUnit->IsA(a_pClass)) return TFALSE;
  if (!a_pTable) return TTRUE;
  // Asks the table itself whether this unit leads to an instance. That makes "@nearest
  // AAnimalAttributes" choose the closest unit that has such an object, not just the closest unit.
  ATaggedObjectRef oContext(ATaggedObjectRef::Tag_Unit, a_pUnit);
  return GetCallInstance(a_pTable, &oContext) != TNULL;
}

// Returns the closest unit to the player that passes all filters, or null when none does or the
// player has no position to measure from. A null a_szType accepts units of any type.
AUnit* APrimeDebug::FindNearestUnit(const char* a_szType, TClass* a_pClass, AFunctionTable* a_pTable)
{
  AUnit* pPlayer = GetPlayerUnit();
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (!pPlayer || !pPlayer->GetSteer() || !pUnits) return TNULL;
  const TVector4& rFrom = pPlayer->GetSteer()->GetPositionRef();
  AUnit* pBest = TNULL;
  // The largest float, so the first unit that passes the filters becomes the best one so far.
  TFLOAT fBest = 3.4028235e38f;
  for (AUnitManager::UnitIterator it = pUnits->GetUnitListBegin(); it != pUnits->GetUnitListEnd(); ++it)
  {
    AUnit* pUnit = &*it;
    // The player would otherwise win at distance zero, and a unit without a steer has no position
    // to compare.
    if (pUnit == pPlayer || !pUnit->GetSteer()) continue;
    if (a_szType && (!pUnit->GetUnitType() || strcasecmp(pUnit->GetUnitType()->GetName().GetString(), a_szType) != 0)) continue;
    if (!IsUsableUnit(pUnit, a_pClass, a_pTable)) continue;
    const TVector4& rAt = pUnit->GetSteer()->GetPositionRef();
    const TFLOAT fX = rAt.x - rFrom.x, fY = rAt.y - rFrom.y, fZ = rAt.z - rFrom.z;
    // The squared distance is enough for comparing and saves the root: offsets of (3, 0, 4) give
    // 25, which beats 26. On a tie the earlier unit in the list stays.
    const TFLOAT fDistance = fX * fX + fY * fY + fZ * fZ;
    if (fDistance < fBest) fBest = fDistance, pBest = pUnit;
  }
  return pBest;
}

// Tries the meanings of a unit spec in a fixed order: the player, the nearest unit, the nearest of
// a type, then a unit or type known to the name manager. What is left is taken as a type name for
// a last nearest search. Each way applies the class and table filters, so the unit returned has
// passed them.
AUnit* APrimeDebug::ResolveUnit(const char* a_szSpec, TClass* a_pClass, AFunctionTable* a_pTable)
{
  if (strcasecmp(a_szSpec, "player") == 0)
  {
    AUnit* pPlayer = GetPlayerUnit();
    return IsUsableUnit(pPlayer, a_pClass, a_pTable) ? pPlayer : TNULL;
  }
  if (strcmp(a_szSpec, "nearest") == 0) return FindNearestUnit(TNULL, a_pClass, a_pTable);
  // The prefix is 8 characters long, so the type name starts right after the colon.
  if (strncasecmp(a_szSpec, "nearest:", 8) == 0) return FindNearestUnit(a_szSpec + 8, a_pClass, a_pTable);
  if (AUnitNameManager* pNames = AUnitNameManager::GetSingleton())
  {
    AUnit* pUnit = pNames->FindUnit(TPString8(a_szSpec));
    if (!pUnit) pUnit = pNames->FindUnitOfType(TPString8(a_szSpec));
    // A unit that is found but not usable doesn't end the search. The spec then goes on to the
    // nearest search below.
    if (IsUsableUnit(pUnit, a_pClass, a_pTable)) return pUnit;
  }
  return FindNearestUnit(a_szSpec, a_pClass, a_pTable);
}

// Splits the tokens and finds the table and the native. For "@player AAnimatedUnit SetVisible 0"
// there are 4 tokens and iNext becomes 1, so the class is token 1, the native token 2, and 4 - 1 -
// 2 = 1 argument remains.
TINT32 APrimeDebug::CallScriptFunction(TINT32 a_iCount, char** a_ppTokens, TBOOL a_bWaiting)
{
  FsmCallTokens oCall;
  TINT32 iNext = 0;
  if (a_iCount > 0 && a_ppTokens[0][0] == '@') oCall.szSpec = a_ppTokens[iNext++] + 1;
  if (a_iCount - iNext < 2)
  {
    TUtil::Log(TUtil::LogType_Warning, kFsmUsage);
    return 1;
  }
  oCall.szClass = a_ppTokens[iNext];
  oCall.szNative = a_ppTokens[iNext + 1];
  oCall.ppArgs = a_ppTokens + iNext + 2;
  oCall.iNumArgs = a_iCount - iNext - 2;
  // Must come before the lookups. While the tables aren't registered, an unknown name can't be
  // told from one that will still appear, so a waiting call gets "not yet" here.
  if (AFunctionTable::GetTableList().IsEmpty() || !AGameStateController::GetSingleton())
  {
    if (!a_bWaiting) TUtil::Log(TUtil::LogType_Warning, "[fsm] the FSM natives aren't registered yet\n");
    return FsmNotYet(a_bWaiting);
  }
  AFunctionTable* pTable = FsmFindTable(oCall.szClass);
  // The tables are registered by now, so waiting wouldn't help. A wrong class name fails at once
  // even for a waiting call, and a wrong native name below does the same.
  if (!pTable)
  {
    TUtil::Log(TUtil::LogType_Warning, "[fsm] no FSM class '%s' (fsm.list lists them)\n", oCall.szClass);
    return 1;
  }
  AFunction* pNative = FsmFindNative(pTable, oCall.szNative);
  if (!pNative)
  {
    TUtil::Log(TUtil::LogType_Warning, "[fsm] %s has no native '%s' (fsm.list %s)\n", FsmClassName(pTable), oCall.szNative, FsmClassName(pTable));
    return 1;
  }
  return CallNative(pTable, pNative, oCall.szSpec, oCall.ppArgs, oCall.iNumArgs, a_bWaiting);
}

// Runs the checks and then the call. Any nonzero code from a step ends it there and goes back to
// the caller unchanged, so the native runs only after every step has returned 0.
TINT32 APrimeDebug::CallNative(AFunctionTable* a_pTable, AFunction* a_pNative, const char* a_szSpec, char** a_ppArgs, TINT32 a_iNumArgs,
                               TBOOL a_bWaiting)
{
  char acSignature[256];
  FormatSignature(acSignature, sizeof(acSignature), a_pTable, a_pNative);
  TClass* pResultType = TNULL;
  TArray<TClass*> aArgTypes;
  a_pNative->GetSignature(pResultType, aArgTypes);
  // The count must match exactly, since there are no default values. It also makes the shared
  // index into types and texts in the parse loop valid.
  if (aArgTypes.Size() != a_iNumArgs)
  {
    TUtil::Log(TUtil::LogType_Warning, "[fsm] %s takes %d argument(s), %d given\n", acSignature, aArgTypes.Size(), a_iNumArgs);
    return 1;
  }
  // Declared here because FindCallInstance fills it in for the instance getter and it should
  // outlive the call.
  ATaggedObjectRef oContext;
  void* pInstance = TNULL;
  const TINT32 iInstance = FindCallInstance(a_pTable, a_pNative, a_szSpec, oContext, pInstance, a_bWaiting);
  if (iInstance != 0) return iInstance;
  const TINT32 iGuard = CheckCallGuards(a_pTable, a_pNative, acSignature, a_bWaiting);
  if (iGuard != 0) return iGuard;
  PProperties::PPropertyValueArray oArgs;
  TINT32 iResult = 0;
  // Stops at the first argument that can't be used, so oArgs is complete only when iResult is
  // still 0.
  for (TINT32 i = 0; i < a_iNumArgs && iResult == 0; i++) iResult = ParseArgument(aArgTypes[i], a_ppArgs[i], i, acSignature, oArgs, a_bWaiting);
  if (iResult == 0)
  {
    PPropertyValue oResult;
    // pInstance may be null here, but only for a static native; FindCallInstance turns away a
    // method without an object.
    a_pNative->Call(pInstance, &oResult, oArgs);
    char acCall[128];
    snprintf(acCall, sizeof(acCall), "%s::%s%s%s", FsmClassName(a_pTable), a_pNative->GetName().GetString(), a_szSpec ? " @" : "",
             a_szSpec ? a_szSpec : "");
    PrintCallResult(acCall, pResultType, oResult);
  }
  return iResult;
}

// Finds the object to call on and the context it came from. Returns 0 when the call can go on,
// which for a static native includes having no instance.
TINT32 APrimeDebug::FindCallInstance(AFunctionTable* a_pTable, AFunction* a_pNative, const char* a_szSpec, ATaggedObjectRef& a_rContext,
                                     void*& a_rpInstance, TBOOL a_bWaiting)
{
  if (a_szSpec)
  {
    // A method needs a unit that leads to an instance of the table's class, so the table goes
    // along as a filter. A static native takes any unit that matches the spec.
    AUnit* pUnit = ResolveUnit(a_szSpec, TNULL, a_pNative->IsMethod() ? a_pTable : TNULL);
    if (!pUnit)
    {
      if (!a_bWaiting) TUtil::Log(TUtil::LogType_Warning, "[fsm] no unit '%s' with a %s\n", a_szSpec, FsmClassName(a_pTable));
      return FsmNotYet(a_bWaiting);
    }
    a_rContext = ATaggedObjectRef(ATaggedObjectRef::Tag_Unit, pUnit);
    a_rpInstance = GetCallInstance(a_pTable, &a_rContext);
  }
  else
  {
    // With no unit typed, the empty context is tried first, which suits tables that find their
    // object without one. Only if that gives nothing is a method tried again with the player as
    // its context.
    a_rpInstance = GetCallInstance(a_pTable, &a_rContext);
    AUnit* pPlayer = GetPlayerUnit();
    if (!a_rpInstance && a_pNative->IsMethod() && pPlayer)
    {
      a_rContext = ATaggedObjectRef(ATaggedObjectRef::Tag_Unit, pPlayer);
      a_rpInstance = GetCallInstance(a_pTable, &a_rContext);
    }
  }
  if (a_pNative->IsMethod() && !a_rpInstance)
  {
    if (!a_bWaiting)
      TUtil::Log(TUtil::LogType_Warning, "[fsm] no %s object to call %s on here\n", FsmClassName(a_pTable), a_pNative->GetName().GetString());
    return FsmNotYet(a_bWaiting);
  }
  return 0;
}

// Holds the conditions that single natives need before they may run. Table and native names are
// compared in lower case, exactly as the tables store them. Something that may still appear gives
// "not yet" to a waiting call.
TINT32 APrimeDebug::CheckCallGuards(AFunctionTable* a_pTable, AFunction* a_pNative, const char* a_szSignature, TBOOL a_bWaiting)
{
  const char* szNative = a_pNative->GetName().GetString();
  if (FsmTableNamed(a_pTable, "atreasuremanager") && (strcmp(szNative, "addgophertraps") == 0 || strcmp(szNative, "removegophertraps") == 0))
  {
    AInteriorNetworkManager* pNetworks = AInteriorNetworkManager::GetSingleton();
    // The network is looked up by name on each call, because having a network manager doesn't mean
    // that this network is loaded.
    if (!pNetworks || !pNetworks->FindNetwork(TPString8("traps")))
    {
      if (!a_bWaiting) TUtil::Log(TUtil::LogType_Warning, "[fsm] %s needs the 'traps' network of the main world\n", a_szSignature);
      return FsmNotYet(a_bWaiting);
    }
  }
  // Showing and hiding must alternate. At the start nothing is shown, so a first HideChampionChart
  // wants TFALSE, finds TFALSE and is refused. This returns 1 even for a waiting call, because
  // time alone wouldn't change the answer.
  if (FsmTableNamed(a_pTable, "amiscfunctions") && (strcmp(szNative, "showchampionchart") == 0 || strcmp(szNative, "hidechampionchart") == 0))
  {
    const TBOOL bWanted = strcmp(szNative, "showchampionchart") == 0;
    if (bWanted == ms_bChampionChartShown)
    {
      TUtil::Log(TUtil::LogType_Warning, "[fsm] the champion chart is %s\n", bWanted ? "already shown" : "not shown by fsm.call");
      return 1;
    }
    ms_bChampionChartShown = bWanted;
  }
  if (FsmTableNamed(a_pTable, "abikemanager") && strcmp(szNative, "startupplayerbike") == 0)
  {
    AGameStateController* pController = AGameStateController::GetSingleton();
    // Needs the sim state on the stack, at any depth, as well as a player unit.
    if (!pController || !pController->FindGameStateOnStack(TPString8("ASimState")) || !GetPlayerUnit())
    {
      if (!a_bWaiting) TUtil::Log(TUtil::LogType_Warning, "[fsm] %s needs the sim\n", a_szSignature);
      return FsmNotYet(a_bWaiting);
    }
  }
  return 0;
}

// Converts one typed text to the type the native declares and appends it to a_rArgs. Nothing is
// appended on failure.
TINT32 APrimeDebug::ParseArgument(TClass* a_pType, const char* a_szText, TINT32 a_iIndex, const char* a_szSignature,
                                  PProperties::PPropertyValueArray& a_rArgs, TBOOL a_bWaiting)
{
  PPropertyValue oValue;
  TINT32 iInt = 0;
  TFLOAT fFloat = 0.0f;
  TBOOL bBool = TFALSE;
  TBOOL bAccepted = TTRUE;
  // The right side of each && runs only when the text was parsed, so a refused text sets no value.
  // Unsigned arguments go through ParseInt too, so "-1" arrives as 4294967295.
  if (a_pType == &PPropertyValue::TYPE_INT) (bAccepted = ParseInt(a_szText, iInt)) && oValue.SetInteger(iInt);
  else if (a_pType == &PPropertyValue::TYPE_UINT32) (bAccepted = ParseInt(a_szText, iInt)) && oValue.SetUINT32(TUINT32(iInt));
  else if (a_pType == &PPropertyValue::TYPE_FLOAT) (bAccepted = ParseFloat(a_szText, fFloat)) && oValue.SetFloat(fFloat);
  else if (a_pType == &PPropertyValue::TYPE_BOOL) (bAccepted = ParseBool(a_szText, bBool)) && oValue.SetBoolean(bBool);
  else if (a_pType == &PPropertyValue::TYPE_TPSTRING8) oValue.SetTPString8(TPString8(a_szText));
  else if (!a_pType)
  {
    // With no declared type, the text decides. Integers are tried first because "5" would parse as
    // a float as well: "5" becomes an integer, "5.0" a float and "barn" a string.
    if (ParseInt(a_szText, iInt)) oValue.SetInteger(iInt);
    else if (ParseFloat(a_szText, fFloat)) oValue.SetFloat(fFloat);
    else oValue.SetTPString8(TPString8(a_szText));
  }
  else return ParseObjectArgument(a_pType, a_szText, a_iIndex, a_szSignature, a_rArgs, a_bWaiting);
  // Only the four number and bool cases can clear bAccepted. Strings and untyped arguments take
  // any text.
  if (!bAccepted)
  {
    TUtil::Log(TUtil::LogType_Warning, "[fsm] argument %d of %s: '%s' isn't a %s\n", a_iIndex + 1, a_szSignature, a_szText, GetTypeName(a_pType));
    return 1;
  }
  a_rArgs.PushBack(oValue);
  return 0;
}

// Handles arguments whose type is an engine class. Only units can be named in text, so other
// classes are refused for good, while a unit that isn't there yet may be waited for.
TINT32 APrimeDebug::ParseObjectArgument(TClass* a_pType, const char* a_szText, TINT32 a_iIndex, const char* a_szSignature,
                                        PProperties::PPropertyValueArray& a_rArgs, TBOOL a_bWaiting)
{
  if (!a_pType->IsA(AUnit::GetClassStatic()))
  {
    TUtil::Log(TUtil::LogType_Warning, "[fsm] argument %d of %s: %s arguments can't be typed in\n", a_iIndex + 1, a_szSignature, a_pType->GetName());
    return 1;
  }
  AUnit* pUnit = TNULL;
  // The word "null" passes no unit on purpose, which is different from a name that finds none.
  if (strcasecmp(a_szText, "null") != 0)
  {
    // The declared class is the filter, so "nearest" means the nearest unit the native can take.
    // No table is given, since this unit is an argument and not the object called on.
    pUnit = ResolveUnit(a_szText, a_pType, TNULL);
    if (!pUnit)
    {
      if (!a_bWaiting)
        TUtil::Log(TUtil::LogType_Warning, "[fsm] argument %d of %s: no %s '%s'\n", a_iIndex + 1, a_szSignature, a_pType->GetName(), a_szText);
      return FsmNotYet(a_bWaiting);
    }
  }
  PPropertyValue oValue;
  // A null pointer carries no class, so an empty argument gets the declared type with a payload of
  // zero.
  if (pUnit) oValue.SetObject(pUnit);
  else oValue.SetTypeAndPayload(a_pType, 0);
  a_rArgs.PushBack(oValue);
  return 0;
}

// The declared result type, not the value's own, chooses the getter and the format. A null type
// means the native returns nothing, and "done" is logged.
void APrimeDebug::PrintCallResult(const char* a_szCall, TClass* a_pType, const PPropertyValue& a_rValue)
{
  if (!a_pType) TUtil::Log(TUtil::LogType_Info, "[fsm] %s done\n", a_szCall);
  else if (a_pType == &PPropertyValue::TYPE_INT) TUtil::Log(TUtil::LogType_Info, "[fsm] %s = %d\n", a_szCall, a_rValue.GetInteger());
  else if (a_pType == &PPropertyValue::TYPE_UINT32) TUtil::Log(TUtil::LogType_Info, "[fsm] %s = %u\n", a_szCall, a_rValue.GetUINT32());
  else if (a_pType == &PPropertyValue::TYPE_FLOAT) TUtil::Log(TUtil::LogType_Info, "[fsm] %s = %f\n", a_szCall, double(a_rValue.GetFloat()));
  else if (a_pType == &PPropertyValue::TYPE_BOOL)
    TUtil::Log(TUtil::LogType_Info, "[fsm] %s = %s\n", a_szCall, a_rValue.GetBoolean() ? "true" : "false");
  else if (a_pType == &PPropertyValue::TYPE_TPSTRING8)
    TUtil::Log(TUtil::LogType_Info, "[fsm] %s = \"%s\"\n", a_szCall, a_rValue.GetTPString8().GetString());
  else
  {
    // An object was promised but the value may have no type or hold a plain integer. Both count as
    // a null object, so a number is not used as a pointer, and the line then shows the declared
    // class name.
    TObject* pObject = a_rValue.GetType() && a_rValue.GetType() != &PPropertyValue::TYPE_INT ? static_cast<TObject*>(a_rValue.GetPointer()) : TNULL;
    if (pObject && pObject->IsA(AUnit::GetClassStatic()))
    {
      AUnit* pUnit = static_cast<AUnit*>(pObject);
      TUtil::Log(TUtil::LogType_Info, "[fsm] %s = %s %p (unit %d, type %s)\n", a_szCall, pObject->GetClass()->GetName(), static_cast<void*>(pObject),
                 pUnit->GetId(), pUnit->GetUnitType() ? pUnit->GetUnitType()->GetName().GetString() : "?");
    }
    else
      TUtil::Log(TUtil::LogType_Info, "[fsm] %s = %s %p\n", a_szCall, pObject ? pObject->GetClass()->GetName() : a_pType->GetName(),
                 static_cast<void*>(pObject));
  }
}

// Chooses when the call runs. In a running world with the menu closed it runs at once, and the
// command's result tells whether it worked. Otherwise the line is queued, and the result only
// tells whether there was room for it.
TBOOL APrimeDebug::FsmCall(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  // The count includes the command name, so 3 is the least for a class and a native. "fsm.call
  // @player X" passes here, but CallScriptFunction refuses it because the '@' token takes one of
  // the places.
  if (a_iArgc < 3)
  {
    TUtil::Log(TUtil::LogType_Warning, kFsmUsage);
    return TFALSE;
  }
  if (!IsBeforeFirstUpdate() && !ADebugMenuState::IsOpen()) return CallScriptFunction(a_iArgc - 1, a_ppArgv + 1, TFALSE) == 0;
  if (!IsBeforeFirstUpdate())
  {
    // The command name is left out, because the queued tokens are meant for CallScriptFunction.
    // The line is pushed before the menu is asked to close, so a failed push leaves the menu open.
    if (!PushQueuedLine(a_iArgc - 1, a_ppArgv + 1, TFALSE, TFALSE)) return TFALSE;
    if (!ADebugMenuState::RequestAction(ADebugMenuAction_Close)) PDebugMenu_SetVisible(TFALSE);
    return TTRUE;
  }
  // The third argument marks the line as waiting for the world, unlike the push above, which only
  // has to wait for the menu.
  if (!PushQueuedLine(a_iArgc - 1, a_ppArgv + 1, TTRUE, TFALSE)) return TFALSE;
  TUtil::Log(TUtil::LogType_Info, "[fsm] fsm.call %s waits for the world\n", ms_aoQueue[ms_iQueueCount - 1].acText);
  return TTRUE;
}

// Lists native signatures, narrowed by an optional prefix. An exact class name shows everything
// its table holds; any other prefix leaves out what the parent table has as well.
TBOOL APrimeDebug::FsmList(TINT32 a_iArgc, char** a_ppArgv, crCFunc*)
{
  const char* szPrefix = a_iArgc > 1 ? a_ppArgv[1] : "";
  const size_t uiPrefix = strlen(szPrefix);
  TINT32 iCount = 0;
  AFunctionTable::t_TableList& rList = AFunctionTable::GetTableList();
  for (AFunctionTable* pTable = rList.Begin(); pTable != rList.End(); pTable = pTable->Next())
  {
    const TBOOL bExact = strcasecmp(FsmClassName(pTable), szPrefix) == 0;
    AFunctionTable* pParent = pTable->GetParent();
    for (TINT32 i = 0; i < pTable->GetNumFunctions(); i++)
    {
      AFunction* pNative = pTable->GetFunction(i);
      // A native that the parent table has too is listed there, so without this it would appear
      // again under each derived class.
      if (!bExact && pParent && FsmFindNative(pParent, pNative->GetName().GetString())) continue;
      char acSignature[256];
      FormatSignature(acSignature, sizeof(acSignature), pTable, pNative);
      // The prefix is compared with the whole signature, so "AGateManager::Set" narrows the list
      // to the natives of that class starting with "Set".
      if (!bExact && strncasecmp(acSignature, szPrefix, uiPrefix) != 0) continue;
      TUtil::Log(TUtil::LogType_Info, "[fsm] %s\n", acSignature);
      iCount++;
    }
  }
  TUtil::Log(TUtil::LogType_Info, "[fsm] %d native(s)\n", iCount);
  return TTRUE;
}

// Adds the rows in table order and builds the submenus on the way, so a new path in the table
// needs no other change.
void APrimeDebug::BuildFsmMenu()
{
  PDebugMenu_AddSubmenu(".", "FSM");
  for (const FsmMenuRow& rRow : kFsmMenuRows)
  {
    char acPath[64];
    // strtok writes zeros into the text it splits, so it works on a copy and the constant table
    // stays as it is.
    CopyString(acPath, sizeof(acPath), rRow.szPath);
    char acSoFar[80] = "./FSM";
    // For "World/Open gates" this adds "World" below "./FSM", then "Open gates" below
    // "./FSM/World". The path then ends as "./FSM/World/Open gates", where the row goes. strtok
    // keeps its place between calls, so nothing inside the loop may start another split.
    for (char* pSegment = strtok(acPath, "/"); pSegment; pSegment = strtok(TNULL, "/"))
    {
      // Asked for again by each row with the same path, so this relies on PDebugMenu_AddSubmenu
      // accepting a submenu that already exists.
      PDebugMenu_AddSubmenu(acSoFar, pSegment);
      const size_t uiLength = strlen(acSoFar);
      // Appended only after the submenu was added, because the call above needs the path of the
      // parent.
      snprintf(acSoFar + uiLength, sizeof(acSoFar) - uiLength, "/%s", pSegment);
    }
    PDebugMenu_AddCommandLine(acSoFar, rRow.szLabel, rRow.szLine);
  }
}
