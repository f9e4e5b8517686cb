/*
 * Plays a scripted sequence in one of two ways, chosen by m_bPushState. Parse turns the name into
 * a registry row, and Update does the rest. Without a push it prepares the loader's transition and
 * finishes in the same call. With a push the first call goes to PushSequenceState and later calls
 * poll until the pushed state is no longer current. m_pPushedState tells these phases apart and is
 * nulled at the end, so a later run pushes afresh.
 */
#include "Presentation/Activities/AScriptedSequenceActivity.h"

#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "FSM/ASSeqRegistry.h"
#include "FX/AGameTimeFXManager.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "GameInterface/Play/ASSeqState.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/AGateManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Interaction/AInteractionData.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(AScriptedSequenceActivity, AInteractionActivity, 0, 1)

AScriptedSequenceActivity::AScriptedSequenceActivity()
    : m_bPushState(TFALSE), m_iSequence(-1), m_eReturn(RETURN_AUTO), m_pPushedState(TNULL), m_iRestoreGateType(-1), m_bRestoreGateOpen(TFALSE)
{
}

TBOOL AScriptedSequenceActivity::Parse(const PBProperties* a_pBlock)
{
  if (!a_pBlock) return TFALSE;
  m_iSequence = ASSeqRegistry::FindRow(AInteractionData::AsString(a_pBlock->GetProperty("name")));
  // A name of no registered sequence has nothing to play.
  if (m_iSequence < 0) return TFALSE;
  const char* szReturn = AInteractionData::AsString(a_pBlock->GetProperty("return"));
  // Reset first, so that a missing or unknown "return" means auto and nothing stays from an
  // earlier parse.
  m_eReturn = RETURN_AUTO;
  if (szReturn && T2String8::Compare(szReturn, "barn") == 0) m_eReturn = RETURN_BARN;
  if (szReturn && T2String8::Compare(szReturn, "sim") == 0) m_eReturn = RETURN_SIM;
  m_bPushState = TFALSE;
  if (const PBPropertyValue* pValue = a_pBlock->GetProperty("pushstate"))
    AInteractionData::ReadBool(pValue, m_bPushState, "AScriptedSequenceActivity", "pushstate");
  return AInteractionActivity::Parse(a_pBlock);
}

TINT32 AScriptedSequenceActivity::Update(AInteractionSequence*)
{
  if (!m_bPushState)
  {
    AGameLoader::SetTransitionToScriptedSequence(m_iSequence);
    // An explicit return wins over the running mode: "sim" gives ASimState even during the barn
    // explore minigame. Only auto asks the loader.
    const TBOOL bBarn = m_eReturn == RETURN_BARN || (m_eReturn == RETURN_AUTO && AGameLoader::IsBarnExploreMiniGame());
    AGameLoader::SetPrevGameStateClass(TClass::Find(bBarn ? "ABarnExploreMinigameState" : "ASimState", TNULL));
    return RESULT_FINISHED;
  }
  if (!m_pPushedState) return PushSequenceState();
  AGameStateController* pStates = AGameStateController::GetSingleton();
  // The pointer is only compared, not followed, so the state may already be gone. A missing
  // controller also ends the wait.
  if (pStates && pStates->GetCurrentState() == m_pPushedState) return RESULT_RUNNING;
  AGateManager* pGates = AGateManager::GetSingleton();
  // -1 means the row asked for no restore, and the gates stay as the sequence left them.
  if (pGates && m_iRestoreGateType != -1)
  {
    if (m_bRestoreGateOpen)
      pGates->OpenGatesOfType(m_iRestoreGateType, TFALSE);
    else
      pGates->CloseGatesOfType(m_iRestoreGateType);
  }
  m_pPushedState = TNULL;
  return RESULT_FINISHED;
}

TINT32 AScriptedSequenceActivity::PushSequenceState()
{
  const ASSeqRegistryEntry* pRow = ASSeqRegistry::GetRow(m_iSequence);
  AGameStateController* pStates = AGameStateController::GetSingleton();
  // Checked before effects or gates are touched, so a failure leaves the world as it was.
  if (!pRow || !pStates) return RESULT_FAILED;
  TBOOL bOverride = TFALSE;
  AGameTimeFXManager* pEffects = AGameTimeFXManager::GetSingleton();
  // Phase -1 means the row sets no time of day; bOverride then stays false and the state is told
  // so.
  if (pEffects && pRow->m_iPhase != -1)
  {
    pEffects->SetOverrideFX(pEffects->GetSettings(pRow->m_iWeather, pRow->m_iPhase));
    bOverride = TTRUE;
  }
  m_iRestoreGateType = -1;
  AGateManager* pGates = AGateManager::GetSingleton();
  if (pGates && pRow->m_iGateType != -1)
  {
    // The gate must be read before the code below moves it, or the new position would be saved as
    // the old one. Gate 0 stands for the whole type.
    if (pRow->m_uiRestoreGates)
    {
      m_iRestoreGateType = pRow->m_iGateType;
      m_bRestoreGateOpen = pGates->IsGateOpen(pRow->m_iGateType, 0);
    }
    if (pRow->m_uiOpenGates)
      pGates->OpenGatesOfType(pRow->m_iGateType, TFALSE);
    else
      pGates->CloseGatesOfType(pRow->m_iGateType);
  }
  ASSeqState* pState = new ASSeqState(pRow->m_szFileBase, pRow->m_szSequence, pRow->m_szCamera, TVector4(0.0f, 0.0f, 0.0f, 0.0f), pRow->m_iOption, 1, 1,
                                      0, 0, bOverride, pRow->m_uiTitleCard, 1, 0);
  pState->SetSkippable(pRow->m_iSkippable != 0);
  // Kept for Update, which compares it with the current state from the next call on.
  m_pPushedState = pState;
  pStates->PushState(pState);
  if (AGameState* pCurrent = pStates->GetCurrentState()) pCurrent->SetOverlay(AGameState::OVERLAY_BLACK);
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL) pCamera->SetFOV(ACamera::sm_fCurrentFOV);
  return RESULT_RUNNING;
}
