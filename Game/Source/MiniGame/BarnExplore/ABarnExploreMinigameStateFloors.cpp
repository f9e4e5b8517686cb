/*
 * Keeps the barn in step with the floor the player is on, frame by frame. OnUpdate picks the floor
 * from the player's height, and the Enter methods store it in g_iBarnExploreArea, switch props and
 * units and, at night, swap ambient cues and steer the music crossfade. The day or night update
 * runs after that, so the helpers it drives get the new floor in the same frame. Cue handles and
 * the crossfade timer carry over between frames, with -1 meaning no cue. OnDeactivate pauses the
 * game cues and OnActivate resumes them, restoring what a side trip took down.
 */
#include "MiniGame/BarnExplore/ABarnExploreMinigameState.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "GameInterface/Stack/AGameStateController.h"
#include "HUD/ASimPlayerMainHudElement.h"
#include "Helpers/ABarnExploreArea.h"
#include "Helpers/APlayerProgress.h"
#include "MiniGame/BarnExplore/ABarnChatHelper.h"
#include "MiniGame/BarnExplore/ABarnNpc.h"
#include "MiniGame/BarnExplore/ABarnNpcActivityHelper.h"
#include "MiniGame/BarnExplore/ABarnSeatedNpcHelper.h"
#include "Services/AEffectService.h"
#include "Services/AGameMode.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Sound/ASoundManager.h"
#include "Sound/AVoiceOverStreamer.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AVisibleUnit.h"
#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Units/Player/APlayerControlComponent.h"
#include "Units/Population/AAnimalPopulationManager.h"
#include "Vorlen/TUtil.h"
#include "World/AGopherShopPurchases.h"

using namespace Vorlen;

namespace {

// Height falls as y grows: the basement cue lies at y 4.7419, the two loft cues near -8.
const TVector4 kBarnBasementCuePosition(13.8986f, 4.7419f, 34.9553f, 1.0f);
const TVector4 kBarnLoftEastCuePosition(29.4828f, -8.2279f, 14.9315f, 1.0f);
const TVector4 kBarnLoftWestCuePosition(0.38765f, -7.7893f, 22.6087f, 1.0f);

void BarnFloorsShowUnits(ABarnExploreMinigameState::t_Units& a_rUnits, TBOOL a_bVisible)
{
  // The class is checked before the cast; a unit that is no AVisibleUnit keeps the visibility it
  // has.
  for (TINT32 i = 0; i < a_rUnits.Size(); i++)
    if (a_rUnits[i]->IsA(&TGetClass(AVisibleUnit))) static_cast<AVisibleUnit*>(a_rUnits[i])->SetVisible(a_bVisible);
}

void BarnFloorsShowProps(ABarnExploreMinigameState::t_Props& a_rProps, TBOOL a_bVisible)
{
  for (TINT32 i = 0; i < a_rProps.Size(); i++) a_rProps[i]->SetVisible(a_bVisible, TTRUE);
}

}  // namespace

// Floors

void ABarnExploreMinigameState::UpdateFloorLevel()
{
  AUnit* pPlayer = GetPlayerUnit();
  if (!pPlayer) return;
  // The current floor goes in with the height, so the choice can depend on where the player
  // already is. A result that is none of the three levels changes nothing.
  const TINT32 iLevel = BarnExploreRules::ChooseFloorLevel(BarnNpc::GetPosition(pPlayer).y, g_iBarnExploreArea);
  if (iLevel == BarnExploreRules::LEVEL_BASEMENT)
    EnterBasement();
  else if (iLevel == BarnExploreRules::LEVEL_MAIN_FLOOR)
    EnterMainFloor();
  else if (iLevel == BarnExploreRules::LEVEL_LOFT)
    EnterLoft();
}

// One flag drives two opposite sets: what belongs to the basement, goats included, and the rest.
// EnterLoft does not call this, so a player who climbs from the main floor keeps the main floor's
// set visible.
void ABarnExploreMinigameState::SetFloorVisibility(TBOOL a_bBasement)
{
  BarnFloorsShowProps(m_oBasementProps, a_bBasement);
  BarnFloorsShowProps(m_oMainFloorProps, !a_bBasement);
  BarnFloorsShowUnits(m_oGoatUnits, a_bBasement);
  BarnFloorsShowUnits(m_oBasementUnits, a_bBasement);
  BarnFloorsShowUnits(m_oMainFloorUnits, !a_bBasement);
}

// Takes the handle by reference and resets it to -1, so a second call on the same slot does
// nothing. The handle is dropped even when there is no sound manager to fade it.
void ABarnExploreMinigameState::FadeOutCue(TINT32& a_riCue)
{
  if (a_riCue < 0) return;
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->FadeOutCue(a_riCue, 1.0f, TTRUE, 3.0f);
  a_riCue = -1;
}

// Returns the handle, or -1 if nothing plays. The caller has to store it, as FadeOutCue needs it
// to end the cue later.
TINT32 ABarnExploreMinigameState::PlayFadedCue(TINT32 a_iCue, const TVector4& a_rPosition)
{
  ASoundManager* pSound = ASoundManager::GetSingleton();
  const TINT32 iHandle = pSound ? pSound->PlayCueAtPositionEx(a_iCue, a_rPosition, 0.0f, TFALSE, 0.0f, -1) : -1;
  // A handle of 0 or more can only have come from pSound, so the pointer needs no second check.
  if (iHandle >= 0) pSound->FadeCue(iHandle, 2.0f, 1.0f, 3.0f);
  TUtil::Log(TUtil::LogType_Info, "[barn] level %d cue %d\n", g_iBarnExploreArea, a_iCue);
  return iHandle;
}

void ABarnExploreMinigameState::EnterBasement()
{
  g_iBarnExploreArea = BarnExploreRules::LEVEL_BASEMENT;
  TUtil::Log(TUtil::LogType_Info, "[barn] level 0\n");
  SetFloorVisibility(TTRUE);
  // By day only the floor number and the visibility change; cues, crossfade and stairs are left
  // alone.
  if (!m_bNight) return;
  m_fCrossfadeTimer = 2.0f;
  // Layer 1 is the main floor's music and layer 0 the basement's, so the main floor fades out
  // while the basement comes in.
  m_iFadingLayer = 1;
  FadeOutCue(m_aiAmbientCues[BarnExploreRules::LEVEL_MAIN_FLOOR]);
  // A completion equal to BASEMENT_CUE_PERCENT is not enough; it has to be above it.
  if (AGopherShopPurchases::GetCompletionPercent() > BASEMENT_CUE_PERCENT)
    m_aiAmbientCues[BarnExploreRules::LEVEL_BASEMENT] = PlayFadedCue(CUE_BASEMENT, kBarnBasementCuePosition);
  SetStairsVisibility(-1, 0);
}

void ABarnExploreMinigameState::EnterMainFloor()
{
  // Read before the area is overwritten, because the way in decides which cue has to fade.
  const TINT32 iPrevious = g_iBarnExploreArea;
  g_iBarnExploreArea = BarnExploreRules::LEVEL_MAIN_FLOOR;
  TUtil::Log(TUtil::LogType_Info, "[barn] level 1\n");
  SetFloorVisibility(TFALSE);
  if (!m_bNight) return;
  // Only the way up from the basement crossfades. EnterLoft leaves the music layers as they are,
  // so coming down from the loft needs no change of mix.
  if (iPrevious == BarnExploreRules::LEVEL_BASEMENT)
  {
    m_fCrossfadeTimer = 2.0f;
    m_iFadingLayer = 0;
    FadeOutCue(m_aiAmbientCues[BarnExploreRules::LEVEL_BASEMENT]);
  }
  else
    FadeOutCue(m_aiAmbientCues[BarnExploreRules::LEVEL_LOFT]);
  // The slot is emptied before it is filled again; otherwise a cue still playing there would lose
  // its handle and could not be faded out.
  FadeOutCue(m_aiAmbientCues[BarnExploreRules::LEVEL_MAIN_FLOOR]);
  m_aiAmbientCues[BarnExploreRules::LEVEL_MAIN_FLOOR] = PlayFadedCue(CUE_MAIN_FLOOR, ms_vSaloonBar);
  SetStairsVisibility(0, -1);
}

void ABarnExploreMinigameState::EnterLoft()
{
  g_iBarnExploreArea = BarnExploreRules::LEVEL_LOFT;
  TUtil::Log(TUtil::LogType_Info, "[barn] level 2\n");
  if (!m_bNight) return;
  FadeOutCue(m_aiAmbientCues[BarnExploreRules::LEVEL_MAIN_FLOOR]);
  AUnit* pPlayer = GetPlayerUnit();
  const TBOOL bEast = pPlayer && BarnNpc::GetPosition(pPlayer).x > 20.0f;
  // The east cue needs x above 20 and a positive m_iBooths966. A player at x 25 with m_iBooths966
  // at 0 falls through to the second test and gets the west cue if m_iBooths965 is positive; if
  // that is 0 too, no cue starts.
  if (bEast && m_iBooths966 > 0)
    m_aiAmbientCues[BarnExploreRules::LEVEL_LOFT] = PlayFadedCue(CUE_LOFT, kBarnLoftEastCuePosition);
  else if (m_iBooths965 > 0)
    m_aiAmbientCues[BarnExploreRules::LEVEL_LOFT] = PlayFadedCue(CUE_LOFT, kBarnLoftWestCuePosition);
  SetStairsVisibility(0, -1);
}

// Music

void ABarnExploreMinigameState::SetMusicLayerVolume(TINT32 a_iLayer, TFLOAT a_fVolume)
{
  AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton();
  if (!pMusic) return;
  // In a layered track each layer owns a pair of channels: layer 0 drives 0 and 1, layer 1 drives
  // 2 and 3. Otherwise the layer number is the channel number.
  if (m_bLayeredTrack)
  {
    pMusic->SetChannelVolume(a_fVolume, a_iLayer * 2, TTRUE);
    pMusic->SetChannelVolume(a_fVolume, a_iLayer * 2 + 1, TTRUE);
  }
  else
    pMusic->SetChannelVolume(a_fVolume, a_iLayer, TTRUE);
}

void ABarnExploreMinigameState::UpdateMusicCrossfade(TFLOAT a_fDeltaTime)
{
  AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton();
  if (!pMusic) return;
  if (pMusic->GetState() == AMultiplexStreamPlayer::STATE_READY)
  {
    // The first start skips the slow fade: 0.1 less a step of 1.0 is clamped to 0, so the fading
    // layer goes straight to 0.0 and the other to 1.0. If the state is not yet playing after this
    // call, the return below keeps the timer for a later frame.
    pMusic->Play(0.0f);
    m_fCrossfadeTimer = 0.1f;
    a_fDeltaTime = 1.0f;
  }
  if (pMusic->GetState() != AMultiplexStreamPlayer::STATE_PLAYING || m_fCrossfadeTimer <= 0.0f) return;
  m_fCrossfadeTimer = m_fCrossfadeTimer > a_fDeltaTime ? m_fCrossfadeTimer - a_fDeltaTime : 0.0f;
  // Half the remaining time is the fading layer's volume, which fits the start value of 2.0. With
  // 2.0 left and a step of 0.5 the timer drops to 1.5, giving volumes of 0.75 and 0.25.
  const TFLOAT fFading = m_fCrossfadeTimer * 0.5f;
  const TINT32 iOther = 1 - m_iFadingLayer;
  // A layer whose radio is off is skipped, so a crossfade cannot make it audible again.
  if (IsMusicLayerOn(m_iFadingLayer)) SetMusicLayerVolume(m_iFadingLayer, fFading);
  if (IsMusicLayerOn(iOther)) SetMusicLayerVolume(iOther, 1.0f - fFading);
}

void ABarnExploreMinigameState::ToggleMusic(TBOOL a_bMainFloor)
{
  const TINT32 iLayer = a_bMainFloor ? 1 : 0;
  // The flag lives in AGameMode and flips even when there is no barn state; the volume below is
  // read back from it, so the flip has to come first.
  SetMusicLayerOn(iLayer, !IsMusicLayerOn(iLayer));
  if (ABarnExploreMinigameState* pBarn = GetBarnState()) pBarn->SetMusicLayerVolume(iLayer, IsMusicLayerOn(iLayer) ? 1.0f : 0.0f);
}

TBOOL ABarnExploreMinigameState::IsMusicLayerOn(TINT32 a_iLayer)
{
  // Any layer other than 1 counts as the basement, here and in SetMusicLayerOn.
  return a_iLayer == 1 ? AGameMode::IsGroundFloorRadioOn() : AGameMode::IsBasementRadioOn();
}

void ABarnExploreMinigameState::SetMusicLayerOn(TINT32 a_iLayer, TBOOL a_bOn)
{
  if (a_iLayer == 1)
    AGameMode::SetGroundFloorRadioOn(a_bOn);
  else
    AGameMode::SetBasementRadioOn(a_bOn);
}

// Per frame

void ABarnExploreMinigameState::UpdateDay(TFLOAT a_fDeltaTime)
{
  if (m_pActivity) m_pActivity->Update(a_fDeltaTime, g_iBarnExploreArea, GetRandom());
  for (TINT32 i = 0; i < m_oSnoreSpots.Size(); i++)
  {
    SnoreSpot& rSpot = m_oSnoreSpots[i];
    // Each spot runs its own countdown, fires once it drops below zero and then waits a new random
    // 6 to 15.
    rSpot.m_fTimer -= a_fDeltaTime;
    if (rSpot.m_fTimer >= 0.0f) continue;
    // The direction points upwards, as a smaller y is higher.
    AEffectService::Get().CreateEffect(m_iSnoreEffect, rSpot.m_vPosition, TVector4(0.0f, -1.0f, 0.0f, 0.0f));
    rSpot.m_fTimer = GetRandom().GetFloatMinMax(6.0f, 15.0f);
  }
  if (m_oLadder.m_bDropping) UpdateLadder(a_fDeltaTime);
}

void ABarnExploreMinigameState::UpdateNight(TFLOAT a_fDeltaTime)
{
  UpdateMusicCrossfade(a_fDeltaTime);
  if (m_pSeated) m_pSeated->Update(a_fDeltaTime, g_iBarnExploreArea, GetRandom());
  if (m_pActivity) m_pActivity->Update(a_fDeltaTime, g_iBarnExploreArea, GetRandom());
  if (m_pChat) m_pChat->Update(a_fDeltaTime, g_iBarnExploreArea, GetRandom());
}

TBOOL ABarnExploreMinigameState::OnUpdate(TFLOAT a_fDeltaTime)
{
  UpdateFadeInRequest();
  if (m_bShowEndScene) HoldEndCharacter();
  UpdateFloorLevel();
  if (m_bNight)
    UpdateNight(a_fDeltaTime);
  else
    UpdateDay(a_fDeltaTime);
  UpdateSimObjects(a_fDeltaTime);
  UpdateAlwyn();
  APlayerProgress* pProgress = APlayerProgress::GetSingleton();
  APlayerProgress::SaveSlot* pSlot = pProgress ? pProgress->GetCurrentSlot() : TNULL;
  if (pSlot && (pSlot->m_uiFlags & BarnExploreRules::BARN_FLAG_CHECK_END)) CheckEndOfGame();
  return AGameState::OnUpdate(a_fDeltaTime);
}

// Alwyn's talk starts by itself whenever the player could start it; while
// it is a mission objective he is marked.
void ABarnExploreMinigameState::UpdateAlwyn()
{
  AUnit* pPlayer = GetPlayerUnit();
  APlayerControlComponent* pControl = pPlayer ? pPlayer->GetComponent<APlayerControlComponent>() : TNULL;
  if (!m_pAlwyn || !pControl) return;
  AInteractionSequence* pSequence = pControl->GetConversationInteraction(m_pAlwyn, TTRUE);
  if (!pSequence) return;
  AInteraction* pInteraction = pSequence->GetInteraction();
  AAnimalPopulationManager* pAnimals = AAnimalPopulationManager::GetSingleton();
  if (pInteraction && (pInteraction->GetFlags() & AInteraction::INTERACTION_MISSION_OBJECTIVE) && pAnimals) pAnimals->SetMarker(m_pAlwyn, 2, TTRUE);
  pSequence->SetFlags(pSequence->GetFlags() | AInteractionSequence::FLAG_SUSPENDED);
  // The sequence is given back only after its last use. The early return above holds none, so it
  // has nothing to release.
  APlayerControlComponent::ReleaseSequenceRef(pSequence);
}

void ABarnExploreMinigameState::UpdateSimObjects(TFLOAT a_fDeltaTime)
{
  GetHud().Update();
}

// Activation

void ABarnExploreMinigameState::OnActivate()
{
  ASimState::OnActivate();
  GetHUDParams().SetFlags(INSERTED_HUD_MASK);
  // The chase camera follows the player; one the base already moves to
  // keeps its smooth move.
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (ACameraHelper* pChase = pCameras ? pCameras->GetSplitscreenCameraHelper(ACameraManager::SPLITSCREENHELPER_GTASTYLE) : TNULL)
  {
    pChase->SetTargetUnit(GetPlayerUnit());
    if (pCameras->GetCurrentCameraHelper() != pChase) pCameras->SetCameraHelper(pChase);
  }
  if (m_bReturningFromChamp || m_bReturningFromDetail)
    if (AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton()) pVoice->Unload(TTRUE);
  if (m_bReturningFromChamp)
  {
    DestroyChampStage();
    // The scene set up here is taken down on removal as one set up on load.
    SetupBarnScene();
    m_bSceneSetUp = TTRUE;
    m_bReturningFromChamp = TFALSE;
    // Runs once the scene stands again, so a change of floor acts on the new props and units.
    UpdateFloorLevel();
    if (m_pActivity) m_pActivity->SetDancerVisible(TTRUE);
  }
  if (m_bReturningFromDetail)
  {
    SelectMusicTrack();
    m_bReturningFromDetail = TFALSE;
    if (m_pActivity)
    {
      m_pActivity->SetBandVisible(TTRUE);
      m_pActivity->SetDancerVisible(TTRUE);
    }
  }
  // Without an activity helper the pinball entry is -1, and entries of -1 are skipped. This undoes
  // the pause made in OnDeactivate.
  if (ASoundManager* pSound = ASoundManager::GetSingleton())
    for (TINT32 iCue : {m_pActivity ? m_pActivity->GetPinballCue() : -1, m_iFoosballCue, m_iBullCue})
      if (iCue != -1) pSound->PauseCue(iCue, TFALSE);
  GetHud().SetVisible(TFALSE);
  if (ASimPlayerMainHudElement* pPanel = GetHud().GetPlayerPanel()) pPanel->SetHidden(TFALSE);
}

void ABarnExploreMinigameState::OnDeactivate()
{
  // The handles are kept while the cues are paused, so that OnActivate can resume the same ones.
  if (ASoundManager* pSound = ASoundManager::GetSingleton())
    for (TINT32 iCue : {m_pActivity ? m_pActivity->GetPinballCue() : -1, m_iFoosballCue, m_iBullCue})
      if (iCue != -1) pSound->PauseCue(iCue, TTRUE);
  ASimState::OnDeactivate();
  GetHud().SetVisible(TFALSE);
  if (ASimPlayerMainHudElement* pPanel = GetHud().GetPlayerPanel()) pPanel->SetHidden(TFALSE);
}
