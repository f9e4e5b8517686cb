// The barn tapper's scene in play: the actors' models and animations as
// the rules ask, sounds and effects, the HUD (portrait, glasses, fill
// gauge, dancer picture, floating points, level title), the tables of a
// level and the music's dancer layer.
#include "MiniGame/Tapper/ATapperMiniGameState.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AVorlenAnimationInterface.h"
#include "Assets/AModelInstance.h"
#include "Locale/ALocale.h"
#include "Render/ARenderer.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "Sound/AMultiplexStreamPlayer.h"
#include "Input/AInputHandler.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// The models

AAnimatableObject* ATapperMiniGameState::GetModel(TINT32 a_iActor, TINT32 a_iIndex) const
{
  // The scene calls that name an actor find their model here. Actors with one model ignore the
  // index; the others check it against their own count, so -1 or one past the end gives null. A
  // slot whose model could not be made is null as well, so callers must test the result.
  switch (a_iActor)
  {
    case ACTOR_BARTENDER: return m_pBartender;
    case ACTOR_CUSTOMER: return a_iIndex >= 0 && a_iIndex < ATapperGame::NUM_CUSTOMERS ? m_apCustomers[a_iIndex] : TNULL;
    case ACTOR_MUG_FULL: return a_iIndex >= 0 && a_iIndex < ATapperGame::NUM_MUGS ? m_apFullMugs[a_iIndex] : TNULL;
    case ACTOR_MUG_EMPTY: return a_iIndex >= 0 && a_iIndex < ATapperGame::NUM_MUGS ? m_apEmptyMugs[a_iIndex] : TNULL;
    case ACTOR_COIN: return a_iIndex >= 0 && a_iIndex < ATapperGame::NUM_COINS ? m_apCoins[a_iIndex] : TNULL;
    case ACTOR_BARKEEPER: return m_pBarkeeper;
    case ACTOR_DANCER: return m_pDancer;
    case ACTOR_CURTAIN: return m_pCurtain;
    case ACTOR_TABLE: return a_iIndex >= 0 && a_iIndex < ATapperGame::NUM_TABLES ? m_apTables[a_iIndex] : TNULL;
    default: return TNULL;
  }
}

TBOOL ATapperMiniGameState::IsPlaying(TINT32 a_iActor, TINT32 a_iIndex, const char* a_szAnimation)
{
  AAnimatableObject* pObject = GetModel(a_iActor, a_iIndex);
  return pObject && pObject->IsAnimationPlaying(TPString8(a_szAnimation), 0.0f);
}

TBOOL ATapperMiniGameState::IsQueued(TINT32 a_iActor, TINT32 a_iIndex, const char* a_szAnimation)
{
  AAnimatableObject* pObject = GetModel(a_iActor, a_iIndex);
  return pObject && pObject->IsAnimationQueued(TPString8(a_szAnimation));
}

// A missing model reports full progress, 1.0, so a rule that waits for a point in the animation
// finds it passed instead of waiting for good.
TFLOAT ATapperMiniGameState::GetProgress(TINT32 a_iActor, TINT32 a_iIndex, const char* a_szAnimation)
{
  AAnimatableObject* pObject = GetModel(a_iActor, a_iIndex);
  return pObject ? pObject->GetAnimationProgress(TPString8(a_szAnimation)) : 1.0f;
}

void ATapperMiniGameState::Queue(TINT32 a_iActor, TINT32 a_iIndex, const char* a_szAnimation)
{
  AAnimatableObject* pObject = GetModel(a_iActor, a_iIndex);
  const TPString8 strName(a_szAnimation);
  if (!pObject || !pObject->HasNamedAnimation(strName)) return;
  // Asked again while it plays or waits: it goes on as it is; the
  // object's queue holds two requests at most.
  if (pObject->IsAnimationPlaying(strName, 0.0f) || pObject->IsAnimationQueued(strName)) return;
  if (pObject->GetQueuedAnims().Size() >= 2) return;
  pObject->QueueAnimation(strName);
}

// Cuts off whatever runs, where Queue waits behind it. The name is checked before the kill, so a
// model without that animation keeps its current one. Asking again for the animation now playing
// starts it over, since the kill comes first.
void ATapperMiniGameState::Play(TINT32 a_iActor, TINT32 a_iIndex, const char* a_szAnimation)
{
  AAnimatableObject* pObject = GetModel(a_iActor, a_iIndex);
  if (!pObject || !pObject->HasNamedAnimation(TPString8(a_szAnimation))) return;
  pObject->KillAllAnimations();
  pObject->QueueAnimation(TPString8(a_szAnimation));
}

void ATapperMiniGameState::StopAll(TINT32 a_iActor, TINT32 a_iIndex)
{
  if (AAnimatableObject* pObject = GetModel(a_iActor, a_iIndex)) pObject->KillAllAnimations();
}

void ATapperMiniGameState::SetAnimationSpeed(TINT32 a_iActor, TINT32 a_iIndex, const char* a_szAnimation, TFLOAT a_fSpeed)
{
  if (AAnimatableObject* pObject = GetModel(a_iActor, a_iIndex)) pObject->SetAnimationSpeed(TPString8(a_szAnimation), a_fSpeed);
}

void ATapperMiniGameState::SetVisible(TINT32 a_iActor, TINT32 a_iIndex, TBOOL a_bVisible)
{
  if (AAnimatableObject* pObject = GetModel(a_iActor, a_iIndex)) pObject->SetVisible(a_bVisible, TTRUE);
}

void ATapperMiniGameState::Place(TINT32 a_iActor, TINT32 a_iIndex, const TVector4& a_rPosition, const TVector4& a_rFacing)
{
  AAnimatableObject* pObject = GetModel(a_iActor, a_iIndex);
  AModelInstance* pInstance = pObject ? pObject->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  if (a_iActor == ACTOR_COIN)
  {
    pInstance->DisableOpacity();
    PlaceCoin(a_iIndex);
    return;
  }
  TVector4 vFacing = a_rFacing;
  vFacing.w = 0.0f;
  // A facing shorter than 0.0001 (its square under 1.0e-8) gives no direction to turn to, so (0,
  // 0, 0) becomes (0, 0, 1).
  if (vFacing.MagnitudeSq() < 1.0e-8f) vFacing = TVector4(0.0f, 0.0f, 1.0f, 0.0f);
  pInstance->SetPositionAndDirection(a_rPosition, vFacing);
  // A unit's steer keeps its place, or the unit's update would move it back.
  AUnit* pUnit = a_iActor == ACTOR_BARTENDER ? m_pBartenderUnit : a_iActor == ACTOR_CUSTOMER ? GetCustomerUnit(a_iIndex) : TNULL;
  if (pUnit && pUnit->GetSteer())
  {
    pUnit->SetPosition(a_rPosition);
    pUnit->SetDirection(vFacing);
  }
}

// Every mug shown where it is: in a hand, attached at the hand's locator
// (over the holder where his model has none), on a table or falling.
void ATapperMiniGameState::SyncModels()
{
  for (TINT32 m = 0; m < ATapperGame::NUM_MUGS; m++)
  {
    const TapperMug& rMug = m_oGame.m_aMugs[m];
    const TBOOL bHeld = rMug.m_iState == TapperMug::HELD, bInHand = rMug.m_iState == TapperMug::IN_HAND;
    const TINT32 iShown = rMug.m_bEmptyShown ? ACTOR_MUG_EMPTY : ACTOR_MUG_FULL;
    // A mug slot has two models, full and empty. pShown is the one a hand should hold, or null
    // when the mug is in no hand, and the loop below lets go of each model that is not pShown.
    // When mug 3 is emptied in a customer's hand, iShown turns from full to empty: the full model
    // is detached and the empty one attached in the same pass.
    AAnimatableObject* pShown = bHeld || bInHand ? GetModel(iShown, m) : TNULL;
    // A freed mug let go now stays hidden, whatever showed its holder since.
    for (AAnimatableObject* pModel : {m_apFullMugs[m], m_apEmptyMugs[m]})
      if (pModel != pShown && LetGo(pModel) && rMug.m_iState == TapperMug::FREE) pModel->SetVisible(TFALSE, TTRUE);
    if (rMug.m_iState == TapperMug::FREE) continue;
    SetVisible(ACTOR_MUG_FULL, m, rMug.m_bFullShown);
    SetVisible(ACTOR_MUG_EMPTY, m, rMug.m_bEmptyShown);
    // An attached model follows the bone, so Place is skipped for it. HoldInHand fails when the
    // holder has no model or no such bone, and the mug then falls through to be placed like one on
    // a table.
    if (bHeld && HoldInHand(pShown, m_pBartender, BARTENDER_HAND)) continue;
    if (bInHand && HoldInHand(pShown, GetModel(ACTOR_CUSTOMER, rMug.m_iHolder), CUSTOMER_HAND)) continue;
    TVector4 vPosition = rMug.m_vPosition;
    // Without a bone to hang from, the mug is drawn 1 below the position the rules keep: y 3 is
    // drawn at y 2. This changes a local copy, so the drop does not add up from frame to frame.
    if (bHeld || bInHand) vPosition.y -= 1.0f;
    Place(iShown, m, vPosition, TVector4(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

// True means the object is attached to the bone and needs no placing. On failure it is let go
// first, so the caller may place it freely. A null object or holder gives false.
TBOOL ATapperMiniGameState::HoldInHand(AAnimatableObject* a_pObject, AAnimatableObject* a_pHolder, const char* a_szBone)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AModelInstance* pHolder = a_pHolder ? a_pHolder->GetModelInstance().Get() : TNULL;
  const TINT32 iBone = pHolder ? pHolder->GetBoneID(TPString8(a_szBone)) : -1;
  if (!a_pObject || !pObjects || iBone < 0)
  {
    LetGo(a_pObject);
    return TFALSE;
  }
  // SyncModels asks for each held mug on every pass; attaching again is needed just when the
  // holder or the bone has changed.
  if (a_pObject->GetAttachedParent() != a_pHolder || a_pObject->GetAttachmentInfo().iParentBone != iBone)
    pObjects->AttachObject(a_pObject, a_pHolder, -1, TINT8(iBone), TVector4::VEC_ZERO, TQuaternion::IDENTITY, 1.0f);
  return TTRUE;
}

// Takes null and returns false for it. The result tells whether something was attached until now,
// which SyncModels uses to hide a freed mug as it leaves the hand.
TBOOL ATapperMiniGameState::LetGo(AAnimatableObject* a_pObject)
{
  AAnimatableObject* pHolder = a_pObject ? a_pObject->GetAttachedParent() : TNULL;
  if (!pHolder) return TFALSE;
  AAnimatableObjectManager::GetSingleton()->DetachObject(a_pObject, pHolder);
  return TTRUE;
}

// Goes by what is attached at this moment, not by the mugs' states, so a model still hanging on a
// holder after its mug was freed is found too.
void ATapperMiniGameState::LetGoAll(AAnimatableObject* a_pHolder)
{
  for (TINT32 m = 0; m < ATapperGame::NUM_MUGS; m++)
    for (AAnimatableObject* pModel : {m_apFullMugs[m], m_apEmptyMugs[m]})
      if (pModel && (!a_pHolder || pModel->GetAttachedParent() == a_pHolder)) LetGo(pModel);
  if (m_pSpareGlass && (!a_pHolder || m_pSpareGlass->GetAttachedParent() == a_pHolder)) LetGo(m_pSpareGlass);
}

// Sounds, effects

TINT32 ATapperMiniGameState::PlayCue(TINT32 a_iCue, const TVector4& a_rPosition)
{
  return ASoundService::Get().PlayCueAtPosition(a_iCue, a_rPosition);
}

// Clears the caller's handle, so a second stop, or a move after the stop, does nothing.
void ATapperMiniGameState::StopCue(TINT32& a_riHandle)
{
  if (a_riHandle != -1) ASoundService::Get().StopCue(a_riHandle);
  a_riHandle = -1;
}

void ATapperMiniGameState::MoveCue(TINT32 a_iHandle, const TVector4& a_rPosition)
{
  if (a_iHandle != -1) ASoundService::Get().SetCuePosition(a_iHandle, a_rPosition);
}

void ATapperMiniGameState::CreateEffect(TINT32 a_iEffect, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  if (a_iEffect < 0 || a_iEffect >= NUM_EFFECTS || m_aiEffectTypes[a_iEffect] < 0) return;
  AEffectService::Get().CreateEffect(m_aiEffectTypes[a_iEffect], a_rPosition, a_rDirection);
}

// Strength goes in the first field of the parameters and duration in the fourth. Only a fill's
// handle is kept, so that StopRumble can cut it short; other rumbles are left to their duration.
void ATapperMiniGameState::StartRumble(TFLOAT a_fStrength, TFLOAT a_fDuration, TBOOL a_bFill)
{
  AInputHandler* pInput = AInputHandler::GetSingleton();
  TInputDeviceController* pPad = pInput ? pInput->GetMainController() : TNULL;
  if (!pPad) return;
  const AInputHandler::RumbleParams oParams = {a_fStrength, 0.0f, 0.0f, a_fDuration, 0.0f, 1.0f, 1.0f, 1};
  const TINT32 iHandle = pInput->SetRumble(pPad, oParams);
  if (a_bFill) m_iFillRumble = iHandle;
}

// The fill's rumble stops.
void ATapperMiniGameState::StopRumble()
{
  AInputHandler* pInput = AInputHandler::GetSingleton();
  if (pInput && m_iFillRumble != 0) pInput->RemoveRumble(m_iFillRumble, pInput->GetMainController());
  m_iFillRumble = 0;
}

void ATapperMiniGameState::PauseAmbient(TBOOL a_bPaused)
{
  GetSession().PauseAmbientSounds(a_bPaused);
}

// The HUD

void ATapperMiniGameState::ShowPoints(const TVector4& a_rPosition, TINT32 a_iPoints)
{
  const TINT32 iSlot = m_oPoints.Add(a_iPoints);
  const TBOOL bLoss = a_iPoints < 0;
  // A loss and a gain get different values: -50 is added with -0.3 and 3.0, +50 with -0.6 and 4.0.
  // Zero counts as a gain.
  m_oFloats.AddFloater(m_oPoints.GetText(iSlot), TapperPointsRing::GetColour(a_iPoints), a_rPosition, 3.0f, bLoss ? -0.3f : -0.6f, bLoss ? 3.0f : 4.0f);
}

void ATapperMiniGameState::OnScoreChanged(TINT32 a_iScore)
{
  m_oPortrait.SetScore(a_iScore);
}

void ATapperMiniGameState::OnLivesChanged(TINT32 a_iDelta)
{
  m_oLives.ChangeLives(a_iDelta);
}

// The next flare carries the text to the pop-up, hidden until it arrives.
void ATapperMiniGameState::OnExtraLife()
{
  m_aFlares[m_iFlare].ShowMessage(m_oExtraLifeText.GetText(), m_oExtraLifeText.GetScale(), &m_oExtraLifePopup, 0xFFFFC800u, 0xFFFFFFFFu);
  // The flares are used in turn, 0, 1, 2, 0, so three extra lives can be on their way at once
  // before a flare is taken again.
  m_iFlare = (m_iFlare + 1) % 3;
  m_oExtraLifePopup.SetShown(TFALSE);
  TUtil::Log(TUtil::LogType_Info, "ATapperMiniGameState: extra life, lives %d\n", int(m_oGame.GetCurrentPlayer().m_iLives));
}

// A timer below 0 means idle. A pop-up that is visible and opening while the timer is idle tells
// that a flare has arrived, and starts the 2 seconds. In steps of 0.5 the timer reads 1.5, 1.0,
// 0.5, 0.0 and -0.5, so the pop-up closes on the fifth call, since 0.0 still counts as running.
void ATapperMiniGameState::UpdateExtraLifePopup(TFLOAT a_fDeltaTime, TBOOL a_bCountDown)
{
  if (m_oExtraLifePopup.IsVisible() && m_oExtraLifePopup.GetTargetOpen() != 0.0f && m_fExtraLifeTimer < 0.0f)
  {
    m_oExtraLifePopup.SetShown(TTRUE);
    m_fExtraLifeTimer = 2.0f;
  }
  if (!a_bCountDown || m_fExtraLifeTimer < 0.0f) return;
  m_fExtraLifeTimer -= a_fDeltaTime;
  if (m_fExtraLifeTimer < 0.0f) m_oExtraLifePopup.SetOpen(TFALSE);
}

void ATapperMiniGameState::ShowFillGauge(TBOOL a_bShown, TFLOAT a_fValue, TFLOAT a_fMax)
{
  if (!a_bShown)
  {
    m_oFillGauge.T2GUIElement::Hide();
    return;
  }
  m_oFillGauge.SetFill(a_fValue, a_fMax);
  TVector4 vAnchor = m_oGame.m_oBartender.m_vPosition;
  const TINT32 l = ATapperGame::LaneIndex(m_oGame.m_oBartender.m_iLane);
  TVector4 vAlong = m_oGame.m_oLanes.m_avEnd[l] - m_oGame.m_oLanes.m_avTap[l];
  // The direction is flattened, so a sloping table does not lift the gauge. Where tap and end
  // coincide, as when both locators are missing, there is no direction and the anchor is not
  // pushed along.
  vAlong.y = vAlong.w = 0.0f;
  if (vAlong.MagnitudeSq() > 0.0f) vAlong.Normalise();
  vAnchor += vAlong * m_oGame.GetFloat(68);
  vAnchor.y += m_oGame.GetFloat(69);
  if (ARenderer* pRenderer = ARenderer::GetSingleton())
  {
    // The point is turned from world to screen in place, so the next line reads screen
    // coordinates. Without a renderer the gauge stays where it last was but is still shown.
    pRenderer->WorldToGUI(vAnchor);
    m_oFillGauge.SetTransform(vAnchor.x, vAnchor.y + m_oGame.GetFloat(69), 0.0f);
  }
  m_oFillGauge.T2GUIElement::Show();
}

void ATapperMiniGameState::SetDancerPicture(TBOOL a_bUp)
{
  m_bDancerPictureUp = a_bUp;
  m_oDancerPicture.SetOpen(a_bUp);
}

void ATapperMiniGameState::CollectCoin(TINT32 a_iCoin)
{
  if (AAnimatableObject* pCoin = GetModel(ACTOR_COIN, a_iCoin)) StartCollectEffect(pCoin, 1, 15.0f);
}

void ATapperMiniGameState::OnObjectCollected(AAnimatableObject* a_pObject)
{
  // The null test matters: a coin whose model could not be made has a null slot, and a null object
  // would match it.
  for (TINT32 i = 0; a_pObject && i < ATapperGame::NUM_COINS; i++)
    if (m_apCoins[i] == a_pObject) ATapperRules::OnCoinCollected(m_oGame, i);
}

void ATapperMiniGameState::ShowTables(TINT32 a_iLanes)
{
  TBOOL abShown[4];
  if (!ATapperRules::GetTablesShown(a_iLanes, abShown)) return;
  for (TINT32 t = 0; t < ATapperGame::NUM_TABLES; t++) SetVisible(ACTOR_TABLE, t, abShown[t]);
  TUtil::Log(TUtil::LogType_Info, "ATapperMiniGameState: level %d of %d lanes, player %d with %d lives\n", int(m_oGame.m_iLevel + 1), int(a_iLanes),
             int(m_oGame.m_iCurrentPlayer), int(m_oGame.GetCurrentPlayer().m_iLives));
}

void ATapperMiniGameState::ClearMessage()
{
  m_oMessage.Show(TNULL, AGUI2AnythingPopup::HIDDEN_COLOUR, TNULL);
}

void ATapperMiniGameState::ShowLevelTitle()
{
  ALocale::FormatTags(m_awszTitle, 32, TEXT_LEVEL, PPropertyValue(int(m_oGame.m_iLevel + 1)));
  m_oTitle.ShowText(m_awszTitle, 0);
}

void ATapperMiniGameState::HideHud()
{
  m_oFloats.Hide();
  m_oFillGauge.T2GUIElement::Hide();
  m_oPortrait.T2GUIElement::Hide();
  m_oLives.SetVisible(TFALSE);
  SetDancerPicture(TFALSE);
  m_oExtraLifePopup.SetShown(TFALSE);
  // Back to idle; a timer left running would close the next pop-up early.
  m_fExtraLifeTimer = -1.0f;
  GetPickUpHud().SetHidden(TTRUE);
}

// The music: the dancer's layer on sub-channels 2 and 3.
void ATapperMiniGameState::UpdateMusic(TFLOAT a_fDeltaTime)
{
  AMultiplexStreamPlayer* pMusic = AMultiplexStreamPlayer::GetSingleton();
  if (!pMusic || pMusic->GetNumEntries() == 0) return;
  // State 3 lets the rules move the four volumes on. In another state the stream is started, with
  // sub-channels 0 and 1 at full and 2 and 3 silent. If it will not start, no volume is sent and
  // the next call tries again.
  if (pMusic->GetState() == 3)
    ATapperRules::UpdateMusicMix(m_oGame, a_fDeltaTime);
  else if (pMusic->Play(1.0f))
  {
    m_oGame.m_afSubVolumes[0] = m_oGame.m_afSubVolumes[1] = 1.0f;
    m_oGame.m_afSubVolumes[2] = m_oGame.m_afSubVolumes[3] = 0.0f;
  }
  else
    return;
  for (TINT32 i = 0; i < 4 && i < pMusic->GetNumSubChannels(); i++) pMusic->SetChannelVolume(m_oGame.m_afSubVolumes[i], i, TTRUE);
}
