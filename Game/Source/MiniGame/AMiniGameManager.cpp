/*
 * Holds the list of registered mini-games and the choice of the one being played, and passes
 * starts and results on. OnCreate fills the list from the games' table, and a game's place in it
 * is the index used throughout. A request by name first fades the screen to black, counts down in
 * OnUpdate and then goes through StartMiniGame to the loader service. Scripts reach StartMiniGame
 * directly through the function table, without the fade. Starts and results are also told to the
 * quest manager.
 */
#include "MiniGame/AMiniGameManager.h"

#include "FSM/AFunctionTable.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "GUI/AFadeManager.h"
#include "GUI/AGUISlideshow.h"
#include "MiniGame/AReplayableGame.h"
#include "Player/APlayerManager.h"
#include "Quests/AQuestManager.h"
#include "Services/AGameLoaderService.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TClass.h"
#include "Vorlen/TDebug.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AMiniGameManager::ms_oFunctionTable(&TGetClass(AMiniGameManager), TNULL);

TDEFINE_CLASS_CREATE(AMiniGameManager)
TDEFINE_CLASS_RECORD(AMiniGameManager, TTask, 1, 0)

static_assert(AMiniGameService::ReplayOffer::MAX_LEVELS == AReplayableGame::NUM_LEVELS, "one offer level per replay level");

AMiniGameService::ReplayOffer AMiniGameService::GetReplayOffer(const AReplayableGame* a_pGame)
{
  ReplayOffer oOffer;
  if (!a_pGame) return oOffer;
  oOffer.m_iMiniGame = a_pGame->GetMiniGameIndex();
  oOffer.m_pName = &a_pGame->GetMiniGameName();
  // Packs the flagged levels to the front: flags on levels 0 and 2 give the list 0, 2 and a count
  // of 2. The list cannot overflow, as the assertion above ties its size to NUM_LEVELS.
  for (TINT32 i = 0; i < AReplayableGame::NUM_LEVELS; i++)
    if (a_pGame->GetLevelFlag(i) == 1) oOffer.m_aiLevels[oOffer.m_iNumLevels++] = i;
  return oOffer;
}

void AMiniGameManager::FindReplayMiniGame(AReplayableGame* a_pGame) const
{
  // An unknown name stores -1, which FindMiniGame gives for no match.
  if (a_pGame) a_pGame->SetMiniGameIndex(FindMiniGame(a_pGame->GetMiniGameName().GetCString()));
}

void AMiniGameManager::InitialiseClass()
{
  ms_oFunctionTable.Initialise(&AMiniGameManager::GetScriptInstance);
  ms_oFunctionTable.AddFunction(
      new AMethodPointerNArgsRT<TBOOL, AMiniGameManager, TPString8, TINT32>("StartMiniGame", &AMiniGameManager::StartMiniGame));
}

void AMiniGameManager::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

// Looks the manager up at each call, so the function table holds no pointer to it.
void* AMiniGameManager::GetScriptInstance(AFunctionTable*, void*)
{
  return GetSingleton();
}

AFunctionTable* AMiniGameManager::GetFunctionTable()
{
  return &ms_oFunctionTable;
}

TBOOL AMiniGameManager::OnCreate()
{
  // The list is filled before the base class's creation runs, so that look-ups by name or index
  // work from then on.
  RegisterMiniGames();
  return TTask::OnCreate();
}

TBOOL AMiniGameManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_bQuitRequested)
  {
    // The flag goes down before the loader is called, so one request leaves the game once and a
    // new one made during the call is kept.
    m_bQuitRequested = TFALSE;
    AGameLoaderService::Get().LeaveMiniGame(TFALSE);
  }
  UpdateRequest(a_fDeltaTime);
  return TTask::OnUpdate(a_fDeltaTime);
}

// Registration

TINT32 AMiniGameManager::AddMiniGame(const AMiniGame* a_pMiniGame)
{
  // A full list refuses the game with -1 and leaves the entries as they are. Otherwise the old
  // count becomes the new game's index.
  if (!a_pMiniGame || !TVERIFY_TEXT(m_iNumMiniGames < MAX_MINIGAMES, "m_vecMiniGames.Size() < MAX_MINIGAMES", "TASSERT")) return -1;
  m_apMiniGames[m_iNumMiniGames] = a_pMiniGame;
  return m_iNumMiniGames++;
}

void AMiniGameManager::RegisterMiniGames()
{
  TINT32 iCount = 0;
  const AMiniGame* pTable = AMiniGame::GetTable(iCount);
  for (TINT32 i = 0; i < iCount; i++) AddMiniGame(&pTable[i]);
}

void AMiniGameManager::RemoveAllMiniGames()
{
  for (const AMiniGame*& rpMiniGame : m_apMiniGames) rpMiniGame = TNULL;
  m_iNumMiniGames = 0;
  // The current index would point at an emptied entry, so the current game is cleared too.
  ClearCurrentMiniGame();
}

// Look-ups

const AMiniGame* AMiniGameManager::GetMiniGame(TINT32 a_iIndex) const
{
  TVERIFY_TEXT(a_iIndex < m_iNumMiniGames, "a_iIndex < m_vecMiniGames.Size()", "TASSERT");
  return Find(a_iIndex);
}

TINT32 AMiniGameManager::FindMiniGame(const char* a_szName) const
{
  // A null name ends the loop at once and gives -1. Case is ignored, and of two games with the
  // same name the first registered is found.
  for (TINT32 i = 0; a_szName && i < m_iNumMiniGames; i++)
    if (T2String8::CompareNoCase(m_apMiniGames[i]->GetName(), a_szName) == 0) return i;
  return -1;
}

const AMiniGame* AMiniGameManager::FindMiniGameByTitle(TINT32 a_iTitleId) const
{
  for (TINT32 i = 0; i < m_iNumMiniGames; i++)
    if (m_apMiniGames[i]->GetTitleId() == a_iTitleId) return m_apMiniGames[i];
  return TNULL;
}

const char* AMiniGameManager::GetMiniGameLibraryName(TINT32 a_iIndex) const
{
  const AMiniGame* pMiniGame = Find(a_iIndex);
  if (!pMiniGame) return "";
  // The level is the manager's own, set by the last request, whichever game is asked about. A null
  // entry falls back to the game's name.
  if (m_iLevelIndex >= 0 && m_iLevelIndex < AMiniGame::MAX_LEVELS && pMiniGame->m_aszLibraries[m_iLevelIndex])
    return pMiniGame->m_aszLibraries[m_iLevelIndex];
  return pMiniGame->GetName();
}

const char* AMiniGameManager::GetMiniGameClassName(TINT32 a_iIndex) const
{
  const AMiniGame* pMiniGame = Find(a_iIndex);
  return pMiniGame && pMiniGame->HasStateClass() ? pMiniGame->GetStateClassName() : "";
}

TClass* AMiniGameManager::GetMiniGameStateClass(TINT32 a_iIndex) const
{
  const char* szClass = GetMiniGameClassName(a_iIndex);
  return szClass[0] ? TClass::Find(szClass, TNULL) : TNULL;
}

void AMiniGameManager::GetMiniGameTitle(TPString8& a_rOut, TINT32 a_iIndex) const
{
  const AMiniGame* pMiniGame = Find(a_iIndex);
  const char* szPicture = pMiniGame ? pMiniGame->m_szLoadingPicture : TNULL;
  // A level's entry replaces the game's picture whenever it is not null, even if it is empty, and
  // an empty one leaves the result empty.
  if (pMiniGame && m_iLevelIndex >= 0 && m_iLevelIndex < AMiniGame::MAX_LEVELS && pMiniGame->m_aszLevelLoadingPictures[m_iLevelIndex])
    szPicture = pMiniGame->m_aszLevelLoadingPictures[m_iLevelIndex];
  if (!szPicture || !szPicture[0])
  {
    a_rOut = TPString8();
    return;
  }
  AGUISlideshow::LocaliseName(a_rOut, TPString8(szPicture));
}

const char* AMiniGameManager::GetInstructionPictureName(TINT32 a_iIndex) const
{
  const AMiniGame* pMiniGame = Find(a_iIndex);
  return pMiniGame && pMiniGame->m_szInstructionPicture ? pMiniGame->m_szInstructionPicture : "";
}

TINT32 AMiniGameManager::GetNumAnticsMiniGames() const
{
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < m_iNumMiniGames; i++) iCount += m_apMiniGames[i]->GetPartyVariant() != -1 ? 1 : 0;
  return iCount;
}

TINT32 AMiniGameManager::GetAnticsMiniGameIndex(TINT32 a_iIndex) const
{
  // Counts only the games with a party variant: if the variants are -1, 0, -1, 2, list index 1
  // gives game 3. A negative index, or one past the list, gives -1.
  for (TINT32 i = 0, iListed = 0; a_iIndex >= 0 && i < m_iNumMiniGames; i++)
  {
    if (m_apMiniGames[i]->GetPartyVariant() == -1) continue;
    if (iListed++ == a_iIndex) return i;
  }
  return -1;
}

// The current game

void AMiniGameManager::SetCurrentMiniGameID(TINT32 a_iIndex)
{
  const AMiniGame* pMiniGame = Find(a_iIndex);
  // Index, name and active flag change together, so an unknown index leaves no game current rather
  // than the previous one.
  m_iCurrentMiniGame = pMiniGame ? a_iIndex : -1;
  m_strCurrentName = pMiniGame ? TPString8(pMiniGame->GetName()) : TPString8();
  m_bCurrentActive = pMiniGame != TNULL;
}

void AMiniGameManager::ClearCurrentMiniGame()
{
  m_strCurrentName = TPString8();
  m_bCurrentActive = TFALSE;
  m_iCurrentMiniGame = -1;
}

void AMiniGameManager::AddRequiredAIPlayers(TINT32 a_iMiniGame)
{
  const AMiniGame* pMiniGame = Find(a_iMiniGame);
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  if (!pMiniGame || !pPlayers) return;
  APlayerSet* pSet = pPlayers->GetMiniGamePlayerSet();
  // Stops at the game's fill count or the set's own limit, whichever comes first. Players already
  // in the set count, so a full enough set gains none.
  while (pSet->GetTotalPlayerCount() < pMiniGame->m_iFillCount && pSet->GetTotalPlayerCount() < APlayerSet::MAX_PLAYERS)
  {
    const TINT32 iBefore = pSet->GetTotalPlayerCount();
    pSet->AddAIPlayer();
    // A set that did not grow would keep this loop running for ever.
    if (pSet->GetTotalPlayerCount() == iBefore) break;
  }
  pSet->MakeTeamsFair();
}

// Requests

void AMiniGameManager::SetRequestedMiniGame(const TPString8& a_rName)
{
  m_strRequested = a_rName;
  // The game mode's flag follows the name, so an empty name also withdraws the request there.
  AGameMode::SetMiniGameRequested(!m_strRequested.IsEmpty());
}

void AMiniGameManager::RequestMiniGame(const TPString8& a_rName, TINT32 a_iLevel)
{
  SetRequestedMiniGame(a_rName);
  m_iRequestedLevel = a_iLevel;
  // Levels are asked for from 1 and kept from 0.
  m_iLevelIndex = a_iLevel > 0 ? a_iLevel - 1 : 0;
  // The wait is as long as the fade from clear to opaque black below, so the game changes only
  // once the screen is covered.
  m_fRequestWait = REQUEST_FADE_TIME;
  if (AFadeManager* pFades = AFadeManager::GetSingleton()) pFades->StartFade(0x00000000, 0xFF000000, REQUEST_FADE_TIME);
  SetBlackStart(TTRUE);
  m_bStartRequested = TTRUE;
}

void AMiniGameManager::UpdateRequest(TFLOAT a_fDeltaTime)
{
  if (m_strRequested.IsEmpty()) return;
  // An asked-for level 3 is kept as 2 and passed on as variant 2 when the wait runs out.
  m_fRequestWait -= a_fDeltaTime;
  if (m_fRequestWait > 0.0f) return;
  // Black now: the loader takes the game over at its level.
  const TPString8 strName = m_strRequested;
  const TINT32 iLevel = m_iLevelIndex;
  // Emptied before the start, so the next update does not start the game again; the name and level
  // were copied above because of this.
  SetRequestedMiniGame(TPString8());
  TUtil::Log(TUtil::LogType_Info, "[minigame] requested %s at level %d\n", strName.GetCString(), int(iLevel));
  StartMiniGame(strName, iLevel);
}

TBOOL AMiniGameManager::StartMiniGame(TPString8 a_strName, TINT32 a_iVariant)
{
  const TINT32 iIndex = FindMiniGame(a_strName.GetCString());
  if (iIndex < 0)
  {
    TUtil::Log(TUtil::LogType_Warning, "AMiniGameManager: there is no mini-game '%s'\n", a_strName.GetCString());
    return TFALSE;
  }
  // Variants count from 0 here, unlike the levels of RequestMiniGame, so nothing is subtracted and
  // a negative one becomes 0.
  const TINT32 iVariant = a_iVariant < 0 ? 0 : a_iVariant;
  // Set ahead of the loader's call, which passes only the game's index.
  SetMiniGameVariant(iVariant);
  AGameLoaderService::Get().StartMiniGame(iIndex);
  return TTRUE;
}

void AMiniGameManager::OnMiniGameStart(const TPString8& a_rName)
{
  // Without a quest manager the start goes unreported, and the game is not held up.
  if (AQuestManager* pQuests = AQuestManager::GetSingleton()) pQuests->OnMiniGameStart(a_rName);
}

void AMiniGameManager::OnMiniGameResult(AMiniGameResult* a_pResult)
{
  if (AQuestManager* pQuests = AQuestManager::GetSingleton()) pQuests->OnMiniGameResult(a_pResult);
}
