/*
 * Keeps the mini-games that can be replayed as a linked list of nodes, built once from ms_aRows
 * and owned by the manager. A marker set is chosen for the main game or the barn, which decides
 * the nodes that show a marker; the markers are then spun, drawn and tested against the player's
 * position. Reaching one starts its replay through a request to the state stack. The nodes'
 * status, level flags and values go into the saved record in list order, so that order must stay
 * the order of the rows.
 */
#include "MiniGame/AReplayManager.h"

#include <math.h>

#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "FSM/AFunctionTable.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Render/TSceneObject.h"
#include "Services/AStateStackService.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AReplayManager::ms_oFunctionTable(&TGetClass(AReplayManager), TNULL);

TDEFINE_CLASS_CREATE(AReplayManager)
TDEFINE_CLASS_RECORD(AReplayManager, TObject, 1, 0)

// The replayable games: the cow tipping and honey challenges on the farm,
// and the barn's own game.
const AReplayManager::Row AReplayManager::ms_aRows[NUM_ROWS] = {
    {"cowtipping_replay", "ACowTippingMiniGameState", AReplayableGame::TYPE_CHALLENGE, 1, 0, {15.0f, 0.0f, 2.5f}},
    {"honey_collecting_replay", "AHoneyCollectingGame", AReplayableGame::TYPE_CHALLENGE, 1, 5, {18.0f, 0.0f, -10.0f}},
    {"barnexplore_replay", "ABarnExploreMinigameState", AReplayableGame::TYPE_BARN, 1, 0, {0.0f, 0.0f, 0.0f}},
};

namespace {

constexpr TFLOAT kReplayTwoPi = 6.2831855f;
constexpr TINT32 kReplayMaxLevelFlag = 2;

}  // namespace

void AReplayManager::InitialiseClass()
{
  // The table asks GetScriptInstance for the manager instead of holding a pointer, so it can be
  // set up before a manager exists.
  ms_oFunctionTable.Initialise(&AReplayManager::GetScriptInstance);
  ms_oFunctionTable.AddFunction(AMakeMethodPointer("SetReplayAvailable", &AReplayManager::SetReplayAvailable));
}

void AReplayManager::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

void* AReplayManager::GetScriptInstance(AFunctionTable*, void*)
{
  return GetSingleton();
}

AFunctionTable* AReplayManager::GetFunctionTable()
{
  return &ms_oFunctionTable;
}

AReplayManager::AReplayManager()
{
  // Remembers the tail, so nodes are appended and the list keeps the order of the rows, on which
  // Save and Load rely.
  AReplayableGame* pLast = TNULL;
  for (TINT32 i = 0; i < NUM_ROWS; i++)
  {
    const Row& rRow = ms_aRows[i];
    AReplayableGame* pGame = new AReplayableGame(-1, TPString8(rRow.m_szName));
    pGame->SetMiniGameName(TPString8(rRow.m_szMiniGame));
    pGame->SetAvailableFrom(rRow.m_iType, rRow.m_iAct, rRow.m_iTier, TVector4(rRow.m_afPosition[0], rRow.m_afPosition[1], rRow.m_afPosition[2], 1.0f));
    if (pLast)
      pLast->SetNext(pGame);
    else
      m_pFirst = pGame;
    pLast = pGame;
  }
  // Published last, when the list is complete.
  AReplayService::Set(this);
}

AReplayManager::~AReplayManager()
{
  DestroyMarkerModel();
  while (m_pFirst)
  {
    // Read before the node is deleted, as the link is gone with it.
    AReplayableGame* pNext = m_pFirst->GetNext();
    delete m_pFirst;
    m_pFirst = pNext;
  }
}

// Nodes

AReplayableGame* AReplayManager::FindReplay(const TPString8& a_rName) const
{
  for (AReplayableGame* pGame = m_pFirst; pGame; pGame = pGame->GetNext())
    if (pGame->GetName() == a_rName) return pGame;
  return TNULL;
}

TBOOL AReplayManager::IsReplayAvailable(const TPString8& a_rName, TBOOL a_bNeedsMarker) const
{
  const AReplayableGame* pGame = FindReplay(a_rName);
  if (!pGame || pGame->GetNumAvailableLevels() == 0) return TFALSE;
  // A replay whose marker is gone is still available to callers that do not need the marker.
  return !a_bNeedsMarker || pGame->GetStatus() != AReplayableGame::STATUS_GONE;
}

TBOOL AReplayManager::SetReplayAvailable(const TPString8& a_rName)
{
  AReplayableGame* pGame = FindReplay(a_rName);
  if (!pGame) return TFALSE;
  pGame->SetLevelFlag(0, 1);
  // The marker flags are worked out only when a set is shown, so the set in use is worked out
  // again for the newly opened level. With no set in use nothing is shown.
  if (m_eMarkerSet == MARKERS_MAIN_GAME)
    ShowMarkers(AReplayableGame::TYPE_CHALLENGE, m_iMarkerAct, m_iMarkerTier);
  else if (m_eMarkerSet == MARKERS_BARN_EXPLORE)
    ShowMarkers(AReplayableGame::TYPE_BARN, 0, 0);
  return TTRUE;
}

void AReplayManager::SetReplayValues(const TPString8& a_rName, TINT32 a_iFirst, TINT32 a_iSecond, TINT32 a_iThird)
{
  AReplayableGame* pGame = FindReplay(a_rName);
  if (!pGame) return;
  pGame->SetValue(0, a_iFirst);
  pGame->SetValue(1, a_iSecond);
  pGame->SetValue(2, a_iThird);
}

TINT32 AReplayManager::GetReplayValue(const TPString8& a_rName, TINT32 a_iIndex) const
{
  const AReplayableGame* pGame = FindReplay(a_rName);
  // An unknown name gives 0, which callers cannot tell from a stored 0.
  return pGame ? pGame->GetValue(a_iIndex) : 0;
}

void AReplayManager::ResetReplays()
{
  // The nodes are reset in place and not rebuilt, so pointers to them stay good.
  for (AReplayableGame* pGame = m_pFirst; pGame; pGame = pGame->GetNext()) pGame->Reset();
  m_pCurrent = TNULL;
  m_iNumResets++;
}

TBOOL AReplayManager::IsInWindow(TINT32 a_iAct, TINT32 a_iTier)
{
  // The act bounds are exclusive: the two limit acts themselves can be in the window, and only the
  // acts strictly between them are out of it. The tier bounds are inclusive. Inside the window no
  // challenge is shown.
  const TBOOL bActBetween = a_iAct > WINDOW_ACT_LOW && a_iAct < WINDOW_ACT_HIGH;
  return !bActBetween && a_iTier >= WINDOW_TIER_LOW && a_iTier <= WINDOW_TIER_HIGH;
}

TBOOL AReplayManager::IsChallengeShown(const AReplayableGame& a_rGame, TINT32 a_iAct, TINT32 a_iTier)
{
  return a_rGame.GetType() == AReplayableGame::TYPE_CHALLENGE && a_rGame.GetStatus() != AReplayableGame::STATUS_GONE &&
         a_rGame.IsReachedAt(a_iAct, a_iTier);
}

void AReplayManager::ForEachChallengeShown(TINT32 a_iAct, TINT32 a_iTier, t_ChallengeVisitor a_fnVisit, void* a_pUserData) const
{
  // Applies the same window and challenge tests as ShowMarkers, but not the suppression, so a
  // visitor may be given challenges whose markers are hidden.
  if (!a_fnVisit || IsInWindow(a_iAct, a_iTier)) return;
  for (const AReplayableGame* pGame = m_pFirst; pGame; pGame = pGame->GetNext())
    if (IsChallengeShown(*pGame, a_iAct, a_iTier)) a_fnVisit(pGame->GetPosition(), a_pUserData);
}

TBOOL AReplayManager::StartReplay(AReplayableGame* a_pGame)
{
  // A null game counts as having no levels and is refused by the same test.
  const TINT32 iLevels = a_pGame ? a_pGame->GetNumAvailableLevels() : 0;
  if (iLevels == 0) return TFALSE;
  m_pCurrent = a_pGame;
  // With several levels open the player picks one on the select screen; a single open level is
  // started directly.
  if (iLevels > 1)
  {
    AScreenRequest oSelect(AScreenRequest::KIND_REPLAY_VARIANT_SELECT);
    oSelect.pGame = a_pGame;
    AStateStackService::Get().Request(oSelect);
  }
  else
  {
    AScreenRequest oStart(AScreenRequest::KIND_MINI_GAME_START);
    oStart.szName = a_pGame->GetMiniGameName().GetCString();
    // The request counts levels from 1, the node from 0: first level index 0 is sent as 1.
    oStart.iValue = a_pGame->GetFirstAvailableLevel() + 1;
    AStateStackService::Get().Request(oStart);
  }
  return TTRUE;
}

// Markers

void AReplayManager::ShowMarkers(TINT32 a_iType, TINT32 a_iAct, TINT32 a_iTier)
{
  // The window applies to challenges alone. The barn's markers depend on neither act nor tier,
  // which is why its callers pass zeros.
  const TBOOL bWindow = a_iType == AReplayableGame::TYPE_CHALLENGE && IsInWindow(a_iAct, a_iTier);
  for (AReplayableGame* pGame = m_pFirst; pGame; pGame = pGame->GetNext())
  {
    TBOOL bShown = !m_bSuppressed && !bWindow && pGame->GetType() == a_iType && pGame->GetStatus() != AReplayableGame::STATUS_GONE;
    if (a_iType == AReplayableGame::TYPE_CHALLENGE) bShown = bShown && IsChallengeShown(*pGame, a_iAct, a_iTier);
    // Set on every node, shown or not, so changing from one set to the other also turns off the
    // markers of the set before.
    pGame->SetMarkerShown(bShown);
  }
}

void AReplayManager::LoadMarkerModel()
{
  // Changing sets keeps the model already loaded. If loading failed, the pointer is still null and
  // the next set tries again.
  if (m_pMarkerModel) return;
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  m_pMarkerModel = pRepos ? pRepos->InstantiateNewModel(TPString8(MARKER_MODEL), TNULL) : TNULL;
  // Drawn by hand at each marker, never by the scene.
  if (m_pMarkerModel) m_pMarkerModel->SetVisible(TFALSE);
}

void AReplayManager::DestroyMarkerModel()
{
  if (!m_pMarkerModel) return;
  if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->DestroyModelInstance(m_pMarkerModel);
  m_pMarkerModel = TNULL;
}

void AReplayManager::CreateMainGameReplayMarkers(TINT32 a_iAct, TINT32 a_iTier)
{
  LoadMarkerModel();
  // Disarmed, so a player already standing at a marker when it appears does not start its replay;
  // UpdateReplayReach arms it once no marker is in reach.
  m_bReachArmed = TFALSE;
  m_eMarkerSet = MARKERS_MAIN_GAME;
  m_iMarkerAct = a_iAct;
  m_iMarkerTier = a_iTier;
  ShowMarkers(AReplayableGame::TYPE_CHALLENGE, a_iAct, a_iTier);
}

void AReplayManager::CreateBarnExploreReplayMarkers()
{
  LoadMarkerModel();
  m_bReachArmed = TFALSE;
  m_eMarkerSet = MARKERS_BARN_EXPLORE;
  ShowMarkers(AReplayableGame::TYPE_BARN, 0, 0);
}

void AReplayManager::DestroyReplayMarkers()
{
  // With no set in use, SetReplayAvailable and OnDayPhaseChanged no longer bring the markers back.
  m_eMarkerSet = MARKERS_NONE;
  for (AReplayableGame* pGame = m_pFirst; pGame; pGame = pGame->GetNext())
  {
    pGame->SetMarkerShown(TFALSE);
    pGame->SetMarkerAngle(0.0f);
  }
  DestroyMarkerModel();
}

void AReplayManager::HideReplayMarkers()
{
  m_iNumHides++;
  // Hidden while suppressed; otherwise the markers of open replays stay.
  for (AReplayableGame* pGame = m_pFirst; pGame; pGame = pGame->GetNext())
    if (m_bSuppressed || pGame->GetNumAvailableLevels() == 0) pGame->SetMarkerShown(TFALSE);
}

void AReplayManager::OnDayPhaseChanged(TINT32 a_iPhase)
{
  // The phase is only stored; the markers are worked out again from the act and tier given last.
  m_iMarkerPhase = a_iPhase;
  if (m_eMarkerSet == MARKERS_MAIN_GAME) ShowMarkers(AReplayableGame::TYPE_CHALLENGE, m_iMarkerAct, m_iMarkerTier);
}

void AReplayManager::SetMarkersSuppressed(TBOOL a_bSuppressed)
{
  m_bSuppressed = a_bSuppressed;
  // Lifting the suppression shows nothing by itself: the markers come back the next time a set is
  // worked out.
  if (a_bSuppressed) HideReplayMarkers();
}

void AReplayManager::SpinReplayMarkers(TFLOAT a_fDeltaTime)
{
  // Half a turn per second, so a full turn takes two. The remainder keeps the angle below one
  // turn, where a float stays precise: 6.2 after 0.1 seconds becomes 6.514 and wraps to about
  // 0.231. Markers not shown keep their angle.
  for (AReplayableGame* pGame = m_pFirst; pGame; pGame = pGame->GetNext())
    if (pGame->IsMarkerShown()) pGame->SetMarkerAngle(fmodf(pGame->GetMarkerAngle() + 3.1415927f * a_fDeltaTime, kReplayTwoPi));
}

TBOOL AReplayManager::IsMarkerDrawn(const AReplayableGame& a_rGame)
{
  // The shown flag alone is not enough, since a node may be marked as shown with no level open.
  // Drawing and reaching both ask here, so they go by the same rule.
  return a_rGame.IsMarkerShown() && a_rGame.GetNumAvailableLevels() > 0;
}

void AReplayManager::GetMarkerMatrix(const AReplayableGame& a_rGame, TMatrix44& a_rOut)
{
  // Model space z up, -y forward; the world's up is -y.
  static const TMatrix44 s_oAxis(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
  TMatrix44 oMarker = TMatrix44::IDENTITY;
  oMarker.SetTranslation(a_rGame.GetPosition());
  oMarker.RotateY(a_rGame.GetMarkerAngle());
  a_rOut.Multiply(oMarker, s_oAxis);
}

void AReplayManager::UpdateMarkers(TBOOL a_bHighlight)
{
  TSceneObject* pScene = m_pMarkerModel ? m_pMarkerModel->GetSceneObject() : TNULL;
  if (a_bHighlight || !pScene) return;
  for (const AReplayableGame* pGame = m_pFirst; pGame; pGame = pGame->GetNext())
  {
    if (!IsMarkerDrawn(*pGame)) continue;
    TMatrix44 oWorld;
    GetMarkerMatrix(*pGame, oWorld);
    // One model serves all the markers, so it is moved and rendered for each in turn; the
    // transform must be set before its own Render call.
    m_pMarkerModel->SetTransform(oWorld);
    const TVector4& rPosition = pGame->GetPosition();
    pScene->Render(0, TVector3(rPosition.x, rPosition.y, rPosition.z));
  }
}

AReplayableGame* AReplayManager::UpdateReplayReach(const TVector4& a_rPlayer)
{
  AReplayableGame* pReached = TNULL;
  // The search stops at the first node in reach, so where markers overlap the earlier row wins,
  // not the nearer marker.
  for (AReplayableGame* pGame = m_pFirst; pGame && !pReached; pGame = pGame->GetNext())
  {
    if (!IsMarkerDrawn(*pGame)) continue;
    const TVector4& rPosition = pGame->GetPosition();
    const TFLOAT fX = rPosition.x - a_rPlayer.x;
    const TFLOAT fZ = rPosition.z - a_rPlayer.z;
    // Measured on the ground plane, ignoring height, and squared on both sides to spare a root:
    // offsets of 3 and 4 compare 25 with the squared reach. Standing exactly at the limit counts
    // as reached.
    if (fX * fX + fZ * fZ <= REACH_DISTANCE * REACH_DISTANCE) pReached = pGame;
  }
  if (!pReached)
  {
    // Being clear of every drawn marker arms the next start.
    m_bReachArmed = TTRUE;
    return TNULL;
  }
  if (!m_bReachArmed) return TNULL;
  // Disarmed before starting, so a visit starts one replay: stepping in starts it, staying returns
  // null, and the player has to step out before a marker can start again.
  m_bReachArmed = TFALSE;
  TUtil::Log(TUtil::LogType_Info, "AReplayManager: the player reached the marker of %s\n", pReached->GetName().GetCString());
  return StartReplay(pReached) ? pReached : TNULL;
}

// The saved record

TBOOL AReplayManager::Save(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!a_pBuffer) return TFALSE;
  // The layout is the tag, the number of nodes, then for each node its status, one byte per level
  // flag and its values. Load reads in exactly this order, so the two must change together.
  a_pBuffer->WriteUInt32(RECORD_TAG);
  a_pBuffer->WriteUInt32(TUINT32(NUM_ROWS));
  for (AReplayableGame* pGame = m_pFirst; pGame; pGame = pGame->GetNext())
  {
    a_pBuffer->WriteInt32(pGame->GetStatus());
    for (TINT32 i = 0; i < AReplayableGame::NUM_LEVELS; i++) a_pBuffer->WriteUInt8(TUINT8(pGame->GetLevelFlag(i)));
    for (TINT32 i = 0; i < AReplayableGame::NUM_VALUES; i++) a_pBuffer->WriteInt32(pGame->GetValue(i));
  }
  // Checked once at the end: a record that did not fit is reported as a failure.
  return !a_pBuffer->HasOverrun();
}

TBOOL AReplayManager::Save(AHackedQuickSave& a_rQuickSave, TINT32 a_iBuffer)
{
  return Save(a_rQuickSave.GetBuffer(a_iBuffer));
}

TBOOL AReplayManager::Load(AHackedQuickSave& a_rQuickSave, TINT32 a_iBuffer)
{
  return Load(a_rQuickSave.GetBuffer(a_iBuffer));
}

TBOOL AReplayManager::Load(AHackedQuickSave::Buffer* a_pBuffer)
{
  if (!a_pBuffer) return TFALSE;
  struct Node
  {
    TINT32 m_iStatus;
    TUINT8 m_auiFlags[AReplayableGame::NUM_LEVELS];
    TINT32 m_aiValues[AReplayableGame::NUM_VALUES];
  };
  // Read into local copies first, so a damaged record is refused without having changed any of the
  // live nodes.
  Node aNodes[NUM_ROWS] = {};
  const TUINT32 uiTag = a_pBuffer->ReadUInt32();
  const TUINT32 uiCount = a_pBuffer->ReadUInt32();
  // The count must match as well, so a record written with another number of rows is refused.
  TBOOL bValid = uiTag == RECORD_TAG && uiCount == TUINT32(NUM_ROWS);
  for (TINT32 n = 0; bValid && n < NUM_ROWS; n++)
  {
    aNodes[n].m_iStatus = a_pBuffer->ReadInt32();
    bValid = aNodes[n].m_iStatus >= 0 && aNodes[n].m_iStatus <= AReplayableGame::STATUS_GONE;
    for (TINT32 i = 0; i < AReplayableGame::NUM_LEVELS; i++)
    {
      aNodes[n].m_auiFlags[i] = a_pBuffer->ReadUInt8();
      // Flags from 0 to 2 are accepted; a 3 makes the whole record invalid. Once false, bValid
      // stays false for this node and ends the outer loop.
      bValid = bValid && aNodes[n].m_auiFlags[i] <= kReplayMaxLevelFlag;
    }
    for (TINT32 i = 0; i < AReplayableGame::NUM_VALUES; i++) aNodes[n].m_aiValues[i] = a_pBuffer->ReadInt32();
  }
  if (!bValid || a_pBuffer->HasOverrun())
  {
    TUtil::Log(TUtil::LogType_Error, "AReplayManager: the replay record is damaged (tag 0x%08x, %u nodes)\n", uiTag, uiCount);
    return TFALSE;
  }
  TINT32 n = 0;
  // The index runs along with the list, which the constructor fills with NUM_ROWS nodes, so it
  // stays inside the array.
  for (AReplayableGame* pGame = m_pFirst; pGame; pGame = pGame->GetNext(), n++)
  {
    pGame->SetStatus(aNodes[n].m_iStatus);
    for (TINT32 i = 0; i < AReplayableGame::NUM_LEVELS; i++) pGame->SetLevelFlag(i, aNodes[n].m_auiFlags[i]);
    for (TINT32 i = 0; i < AReplayableGame::NUM_VALUES; i++) pGame->SetValue(i, aNodes[n].m_aiValues[i]);
  }
  return TTRUE;
}
