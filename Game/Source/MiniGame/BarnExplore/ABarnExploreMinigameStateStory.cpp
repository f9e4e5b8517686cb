/*
 * Ties the barn to its scripts and to the end of the story. Functions registered in a table
 * forward script calls to the current barn state, and two of them push an end sequence as a new
 * game state, leaving a flag set for the return. The champion sequence can also start from
 * CheckStoryOnLoad, and the extra stage it may put up stays until DestroyChampStage removes it.
 * The end characters take their places from bones of the throne model, and HoldEndCharacter puts
 * the stored one back on its place when called.
 */
#include "MiniGame/BarnExplore/ABarnExploreMinigameState.h"

#include <cstring>

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "FSM/AFunctionPointer.h"
#include "FSM/AFunctionTable.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/ASSeqState.h"
#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Presentation/Screens/AHighScoreManager.h"
#include "Helpers/AHighScoreRecord.h"
#include "Helpers/APlayerProgress.h"
#include "Helpers/ASimPersistData.h"
#include "MiniGame/BarnExplore/ABarnNpcActivityHelper.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Quests/AQuestManager.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Sound/AVoiceOverStreamer.h"
#include "UnitMovement/Steering/AInteriorSteer.h"
#include "UnitMovement/Steering/AKinematicsObstructionManager.h"
#include "UnitMovement/Steering/AKinematicsObstructionUnit.h"
#include "UnitMovement/Steering/AStationarySteer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

void BarnScriptToggleMusic(bool a_bMainFloor)
{
  ABarnExploreMinigameState::ToggleMusic(a_bMainFloor);
}

bool BarnScriptIsMusicPlaying()
{
  return ABarnExploreMinigameState::IsMusicPlaying();
}

void BarnScriptDropLadder()
{
  // The state is looked up on each call and not kept, so with no barn state the call does nothing.
  // The other wrappers that act on the state work the same way.
  if (ABarnExploreMinigameState* pBarn = ABarnExploreMinigameState::GetBarnState()) pBarn->DropLadder();
}

TPString8 BarnScriptGetBenchGoal()
{
  ABarnExploreMinigameState* pBarn = ABarnExploreMinigameState::GetBarnState();
  // With no barn state the counter is taken as 0, so a script still gets a goal. The dance goal
  // below reads the same counter, so both follow one shared value.
  return TPString8(BarnExploreRules::GetBenchGoal(pBarn ? pBarn->GetGoalCounter() : 0));
}

TPString8 BarnScriptGetDanceGoal()
{
  ABarnExploreMinigameState* pBarn = ABarnExploreMinigameState::GetBarnState();
  return TPString8(BarnExploreRules::GetDanceGoal(pBarn ? pBarn->GetGoalCounter() : 0));
}

void BarnScriptIncDanceGoal()
{
  if (ABarnExploreMinigameState* pBarn = ABarnExploreMinigameState::GetBarnState()) pBarn->IncDanceGoal();
}

void BarnScriptDetail()
{
  if (ABarnExploreMinigameState* pBarn = ABarnExploreMinigameState::GetBarnState()) pBarn->SSEND_Detail();
}

void BarnScriptChamp()
{
  if (ABarnExploreMinigameState* pBarn = ABarnExploreMinigameState::GetBarnState()) pBarn->SSEND_Champ();
}

}  // namespace

void ABarnExploreMinigameState::InitialiseClass()
{
  // The table is initialised before anything is added to it. Each string is the name a script
  // calls, and the template arguments repeat the wrapper's signature, so a change to a wrapper's
  // parameters or return type has to be made here as well.
  ms_oFunctionTable.Initialise(TNULL);
  ms_oFunctionTable.AddFunction(new AFunctionPointer1Args<bool>("ToggleMusic", &BarnScriptToggleMusic));
  ms_oFunctionTable.AddFunction(new AFunctionPointer0ArgsRT<bool>("IsMusicPlaying", &BarnScriptIsMusicPlaying));
  ms_oFunctionTable.AddFunction(new AFunctionPointer0ArgsRT<void>("DropLadder", &BarnScriptDropLadder));
  ms_oFunctionTable.AddFunction(new AFunctionPointer0ArgsRT<TPString8>("GetBenchGoal", &BarnScriptGetBenchGoal));
  ms_oFunctionTable.AddFunction(new AFunctionPointer0ArgsRT<TPString8>("GetDanceGoal", &BarnScriptGetDanceGoal));
  ms_oFunctionTable.AddFunction(new AFunctionPointer0ArgsRT<void>("IncDanceGoal", &BarnScriptIncDanceGoal));
  ms_oFunctionTable.AddFunction(new AFunctionPointer0ArgsRT<void>("SSEND_Detail", &BarnScriptDetail));
  ms_oFunctionTable.AddFunction(new AFunctionPointer0ArgsRT<void>("SSEND_Champ", &BarnScriptChamp));
}

void ABarnExploreMinigameState::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

AFunctionTable* ABarnExploreMinigameState::GetFunctionTable()
{
  return &ms_oFunctionTable;
}

// End-of-story sequences

// The sequence leaves the music off at its end: the barn selects its track
// again when it is active once more.
void ABarnExploreMinigameState::PushEndSequence(const char* a_szName, TBOOL a_bStopMusic)
{
  AGameStateController* pStates = AGameStateController::GetSingleton();
  // Tested first, so that without a controller the music is not stopped and no voice bank is
  // loaded for a sequence that cannot run.
  if (!pStates) return;
  if (AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton(); pMusic && a_bStopMusic) pMusic->Stop(TTRUE);
  if (AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton()) pVoice->Load("data/sound/FSB/ss.fsb", TTRUE, TTRUE);
  // Only the name differs between the sequences pushed here; the camera name is fixed, so the
  // detail and champion sequences share it.
  ASSeqState* pSequence = new ASSeqState(a_szName, a_szName, "SSEND_CameraB", TVector4(0.0f, 0.0f, 0.0f, 0.0f), 1, 1, 1, 0, 0, TFALSE, 0, 1, 0);
  pStates->PushState(pSequence);
}

void ABarnExploreMinigameState::SSEND_Detail()
{
  // Band and dancer are both hidden before the sequence is pushed, while SSEND_Champ hides the
  // dancer alone.
  if (m_pActivity)
  {
    m_pActivity->SetBandVisible(TFALSE);
    m_pActivity->SetDancerVisible(TFALSE);
  }
  PushEndSequence("SSEND_Detail", TTRUE);
  m_bReturningFromDetail = TTRUE;
}

void ABarnExploreMinigameState::SSEND_Champ()
{
  if (m_pActivity) m_pActivity->SetDancerVisible(TFALSE);
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->GetMainProfile()->ReleaseItem(TPString8("tamsin"));
  // The bought stage stands through the sequence in place of the one shown.
  const BarnItem* pStage = m_oItems.FindItem(ABarnItemTable::KEY_STAGE);
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  // Created only if there is none yet, so a second call before DestroyChampStage uses the same
  // instance instead of losing track of the first. A stage item without a sub model gets no extra
  // stage.
  if (pStage && pStage->HasSubModel() && !m_pChampStage && pRepos) m_pChampStage = pRepos->InstantiateNewModel(TPString8("data\\models\\bn_stage_add"), TNULL);
  if (m_pChampStage)
  {
    if (!pStage->m_oModels.IsEmpty()) pStage->m_oModels[0]->SetVisible(TFALSE, TTRUE);
    m_pChampStage->SetVisible(TTRUE);
    m_pChampStage->SetPositionAndDirection(TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 0.0f));
  }
  AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton();
  // Music is stopped here only when the stream player is in STATE_READY; in another state, or with
  // no player, PushEndSequence leaves it alone. The detail sequence asks for the stop regardless.
  PushEndSequence("SSEND_Champ", pMusic && pMusic->GetState() == AMultiplexStreamPlayer::STATE_READY);
  m_bReturningFromChamp = TTRUE;
}

void ABarnExploreMinigameState::DestroyChampStage()
{
  // Without an extra stage there is nothing to undo, and the visibility of the barn's own stage is
  // not touched.
  if (!m_pChampStage) return;
  if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->DestroyModelInstance(m_pChampStage);
  // Cleared even when there is no repository, so that a later SSEND_Champ is free to create a new
  // stage.
  m_pChampStage = TNULL;
  const BarnItem* pStage = m_oItems.FindItem(ABarnItemTable::KEY_STAGE);
  // Shows again the same first model that SSEND_Champ hid.
  if (pStage && !pStage->m_oModels.IsEmpty()) pStage->m_oModels[0]->SetVisible(TTRUE, TTRUE);
}

void ABarnExploreMinigameState::CheckEndOfGame()
{
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();
  APlayerProgress::SaveSlot* pSlot = pProgress ? pProgress->GetCurrentSlot() : TNULL;
  if (!pSlot) return;
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  // Both tiers are asked for in absolute form, so they can be compared as plain numbers without
  // looking at the act.
  const TINT32 iTier = pQuests ? pQuests->GetCurAbsQuestTier() : 0;
  const TINT32 iEnd = pQuests ? pQuests->GetAbsQuestTier(3, 17) : 0;
  if (BarnExploreRules::CheckEndOfGame(pSlot->m_uiFlags, pProgress->IsChampion(), pProgress->HasCurrentSlotBarnDetail(), iTier, iEnd))
    AGameLoader::SetTransitionToGameState(TPString8("AEndGameState"), TTRUE);
}

namespace {

// The bone's world place and its facing (second row negated in x and z,
// flat); false without the bone.
TBOOL BarnStoryBone(AAnimatableObject* a_pModel, const char* a_szBone, TVector4& a_rPosition, TVector4& a_rFacing)
{
  AModelInstance* pInstance = a_pModel ? a_pModel->GetModelInstance().Get() : TNULL;
  // The outputs are written only after the bone is found, so on false the caller's vectors are
  // unchanged.
  const TINT32 iBone = pInstance ? pInstance->FindBoneID(TPString8(a_szBone)) : -1;
  if (iBone < 0) return TFALSE;
  TMatrix44 oBone;
  pInstance->GetBoneWorldMatrix(iBone, oBone);
  a_rPosition = TVector4(oBone.m_f41, oBone.m_f42, oBone.m_f43, 1.0f);
  // Dropping y shortens the vector, hence the normalising. A second row with x 0.3 and z -0.4
  // gives (-0.3, 0, 0.4), which has length 0.5 and becomes (-0.6, 0, 0.8).
  a_rFacing = TVector4(-oBone.m_f21, 0.0f, -oBone.m_f23, 0.0f);
  a_rFacing.Normalise();
  return TTRUE;
}

}  // namespace

void ABarnExploreMinigameState::PlaceEndCharacters()
{
  AAnimatableObject* pThrone = AttachProp(TNULL, TPString8("throneofmaternity"), TNULL, TFALSE, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TTRUE, TNULL);
  AddCollisionMesh(pThrone);
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  TVector4 vPosition, vFacing;
  // Each character depends on its own bone and is left out alone if that is missing. Both share
  // vPosition and vFacing, which the second lookup overwrites, so the values for end_marek are
  // copied into members.
  if (pUnits && BarnStoryBone(pThrone, "marek_loc", vPosition, vFacing))
    if (AUnit* pMarek = pUnits->FindUnitOfType(TPString8("end_marek")))
    {
      if (pMarek->GetSteer()) pMarek->GetSteer()->SetHold(TTRUE);
      m_pEndCharacter = pMarek;
      m_vEndPosition = vPosition;
      m_vEndDirection = vFacing;
      HoldEndCharacter();
    }
  // Unlike end_marek, this unit is not stored for later holding: it gets a stationary steer, is
  // placed once and becomes an obstruction, which ReleaseEndCharacter takes back.
  if (pUnits && BarnStoryBone(pThrone, "linnea_loc", vPosition, vFacing))
    if (AUnit* pLinnea = pUnits->FindUnitOfType(TPString8("end_linnea")); pLinnea && pLinnea->SetSteerType(&TGetClass(AStationarySteer)))
    {
      pLinnea->GetSteer()->SetHold(TTRUE);
      pLinnea->SetPosition(vPosition);
      pLinnea->SetDirection(vFacing);
      AKinematicsObstructionManager* pObstructions = AKinematicsObstructionManager::GetSingleton();
      if (pObstructions && pLinnea->GetKinematicsObstruction()) pObstructions->AddObstruction(pLinnea->GetKinematicsObstruction());
    }
}

void ABarnExploreMinigameState::ReleaseEndCharacter()
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  // Found again by type, as PlaceEndCharacters keeps no pointer to it. The stored m_pEndCharacter
  // is not changed here.
  AUnit* pLinnea = pUnits ? pUnits->FindUnitOfType(TPString8("end_linnea")) : TNULL;
  AKinematicsObstructionManager* pObstructions = AKinematicsObstructionManager::GetSingleton();
  if (pLinnea && pObstructions && pLinnea->GetKinematicsObstruction()) pObstructions->RemoveObstruction(pLinnea->GetKinematicsObstruction());
}

// When the story has reached "Pastrel Hero" by day, the end scene shows;
// at night the first time the player heads the champion chart, the
// champion sequence plays (once: the persist flag stays).
void ABarnExploreMinigameState::CheckStoryOnLoad()
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  TINT32 iAct = -1, iTier = -1;
  if (!m_bNight && pQuests && pQuests->FindQuestTier("Pastrel Hero", &iAct, &iTier))
    m_bShowEndScene = pQuests->GetAct() >= iAct && pQuests->GetTier() >= iTier;
  ASimPersistData* pPersist = ASimPersistData::GetSingleton();
  if (!m_bNight || !pPersist || pPersist->TestFlags(PERSIST_CHAMPION_SEEN)) return;
  AHighScoreRecord oChart;
  AHighScoreManager::GetChampionChart(oChart);
  // A negative first entry stands for the player, so 0 or more ends the check. The flag is not set
  // yet at this point, which lets a later night load try again.
  if (oChart.m_aiPlayers[0] >= 0) return;
  pPersist->SetFlags(PERSIST_CHAMPION_SEEN);
  SSEND_Champ();
  if (APlayerProgress* pProgress = APlayerProgress::GetSingleton(); pProgress && pProgress->GetCurrentSlot()) pProgress->SetCurrentSlotChampion();
}

void ABarnExploreMinigameState::HoldEndCharacterForTest(AUnit* a_pUnit, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  // Replaces the character that PlaceEndCharacters may have stored, then takes the same path
  // through HoldEndCharacter.
  m_pEndCharacter = a_pUnit;
  m_vEndPosition = a_rPosition;
  m_vEndDirection = a_rDirection;
  HoldEndCharacter();
}

// A character walked by its interior steer (flag 0x400) is let go.
void ABarnExploreMinigameState::HoldEndCharacter()
{
  if (!m_pEndCharacter) return;
  ASteer* pSteer = m_pEndCharacter->GetSteer();
  // The class is checked before the cast, because the flags are read through AInteriorSteer. A
  // character with another steer, or with none, is put back in place.
  if (pSteer && pSteer->IsA(&TGetClass(AInteriorSteer)) && (static_cast<AInteriorSteer*>(pSteer)->GetFlags() & AInteriorSteer::FLAG_SPEECH_DIALOG)) return;
  // The stored values are written as they are on each call, so movement since the last one is
  // undone.
  m_pEndCharacter->SetPosition(m_vEndPosition);
  m_pEndCharacter->SetDirection(m_vEndDirection);
}
