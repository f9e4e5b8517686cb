/*
 * Plays the ending as a chain of numbered steps driven by activation. OnInsertion prepares the
 * terrains, the sequences and the hidden player; after that each OnActivate runs the step in
 * m_iStep and advances it. Steps 0 to 3 normally put something on top of this state, and when that
 * goes this state is activated again and moves on. Step 4 returns to the front end.
 */
#include "GameInterface/Party/AEndGameState.h"

#include "Presentation/Scripts/AMiscFunctions.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "FX/AGameTimeFXManager.h"
#include "GameInterface/FrontEnd/ACreditsState.h"
#include "GameInterface/Play/ASSeqState.h"
#include "GameInterface/Stack/SaveLoadSKU.h"
#include "GameInterface/Loader/AGameLoader.h"
#include "Helpers/APlayerProgress.h"
#include "Helpers/AWeatherManager.h"
#include "Player/APlayerManager.h"
#include "Services/AStateStackService.h"
#include "Sound/AMusicManager.h"
#include "Sound/AVoiceOverStreamer.h"
#include "Terrain/ATerrainInterface.h"
#include "Animation/AAnimatableObject.h"
#include "Units/Core/AAnimatedUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AEndGameState, AGameState, 0, 1)

namespace {

void EndGameTimeAndWeather(TINT32 a_iPeriod)
{
  if (AGameTimeFXManager* pTime = AGameTimeFXManager::GetSingleton()) pTime->BlendToPeriod(a_iPeriod, TTRUE, 0.0f);
  if (AWeatherManager* pWeather = AWeatherManager::GetSingleton()) pWeather->SetWeather(0);
}

// Takes ownership of the state: it goes to the stack, or is deleted when there is no stack.
// Callers must not use the pointer afterwards.
void EndGamePush(AGameState* a_pState)
{
  if (AStateStackService* pController = AStateStackService::GetStack())
    pController->PushState(a_pState);
  else
    delete a_pState;
}

}  // namespace

void AEndGameState::HidePlayerForTheEnding(AUnit* a_pPlayer)
{
  // Hidden with its attachments, still and unupdated, but animated when the
  // sequences show it again.
  if (a_pPlayer->IsA(&TGetClass(AAnimatedUnit)))
  {
    AAnimatedUnit* pAnimated = static_cast<AAnimatedUnit*>(a_pPlayer);
    pAnimated->SetVisible(TFALSE);
    if (AAnimatableObject* pObject = pAnimated->GetAnimatableObject()) pObject->SetAnimControllersDisabled(TFALSE);
  }
  a_pPlayer->SetStateBit3(TFALSE);
  a_pPlayer->SetStateBit2(TFALSE);
}

TINT32 AEndGameState::GetClosingTextId(TBOOL a_bChampion, TBOOL a_bBarnDetail)
{
  // The ids do not follow the achievements in order: barn detail alone gives 3397, champion alone
  // 3398, neither 3399 and both 3400.
  if (a_bChampion) return a_bBarnDetail ? 3400 : 3398;
  return a_bBarnDetail ? 3397 : 3399;
}

void AEndGameState::OnInsertion()
{
  AGameState::OnInsertion();
  m_iStep = 0;
  AGameLoader::Terrain_Set(TERRAIN_SS10, TFALSE, TTRUE, 0, 0, 0, 0);
  AGameLoader::SpawnSimPlayer();
  EndGameTimeAndWeather(4);
  if (ASSeqController* pSequences = ASSeqController::GetSingleton())
  {
    const TVector4 vZero(0.0f, 0.0f, 0.0f, 0.0f);
    // Both sequences are loaded up front, while SS10 is still the terrain last set.
    pSequences->LoadSequence("SS10_end.qen", vZero);
    pSequences->LoadSequence("SS11_prolog.qen", vZero);
  }
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pPlayer = pPlayers ? pPlayers->GetPlayerUnit(0) : TNULL;
  if (pPlayer) HidePlayerForTheEnding(pPlayer);
  AGameLoader::Terrain_Set(TERRAIN_SS11, TFALSE, TTRUE, 0, 0, 0, 0);
  // Loading is waited for here, so the steps start with the SS11 terrain in place.
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton()) pTerrain->WaitUntilLoaded();
}

void AEndGameState::OnActivate()
{
  AGameState::OnActivate();
  if (AMusicManager* pMusic = AMusicManager::GetSingleton())
  {
    pMusic->SetForcedSound(-1);
    pMusic->ForceUpdate();
  }
  RunStep(m_iStep);
  // The counter advances whatever the step did, so a step cannot run twice. Beyond step 4 RunStep
  // does nothing.
  m_iStep++;
}

void AEndGameState::RunStep(TINT32 a_iStep)
{
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();
  switch (a_iStep)
  {
    case 0: EndGamePush(new ACreditsState(TFALSE, TTRUE)); break;
    case 1:
      if (AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton())
      {
        // The voice streamer drops its current bank before the one for this sequence is loaded.
        pVoice->Unload(TTRUE);
        pVoice->Load("data/sound/FSB/ss.fsb", TTRUE, TFALSE);
      }
      EndGameTimeAndWeather(2);
      EndGamePush(new ASSeqState("SS11_prolog", "SS11", "SS11_cameraB", TVector4(0.0f, 0.0f, 0.0f, 0.0f), 1, 1, 1, 1, 0, TFALSE, 0, 1, 0));
      break;
    case 2:
      EndGameTimeAndWeather(2);
      if (pProgress && pProgress->GetCurrentSlot())
      {
        SaveLoadSKU* pSave = new SaveLoadSKU(pProgress, TTRUE, TNULL);
        // The save is started before the push, because EndGamePush may delete the state.
        pSave->StartSave(TFALSE, TFALSE, TFALSE);
        EndGamePush(pSave);
      }
      else
        // Without a slot there is nothing to save and no message to show.
        AGameLoader::ReturnToFrontEnd(TNULL, TTRUE, TTRUE);
      break;
    case 3:
      // Without a progress object both arguments are false, which selects text 3399.
      AMiscFunctions::ShowMessageBox(GetClosingTextId(pProgress && pProgress->IsChampion(), pProgress && pProgress->HasCurrentSlotBarnDetail()), 1066);
      break;
    case 4: AGameLoader::ReturnToFrontEnd(TNULL, TTRUE, TTRUE); break;
    default: break;
  }
}
