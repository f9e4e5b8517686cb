// The milk can's phase machine: fill, lift, hold, shake and put down.
#include "MiniGame/MilkCan/AMilkCanMicroGame.h"

#include "HUD/AInteractionHudElement.h"
#include "Locale/ALocaleManager.h"
#include "MiniGame/AMiniGamePlayerUnit.h"
#include "Services/AEffectService.h"
#include "Services/AStateStackService.h"
#include "Sound/ASoundManager.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Core/AUnitManager.h"

using namespace Vorlen;

namespace {

// Works as a chain of small steps: an UpdatePhase call handles the current phase once, and many
// phases queue an animation whose time or end a later phase waits for. The choice and shake phases
// go to UpdateShakePhase, while UpdateShaking turns presses and time into the fill level that
// EndShake judges. A won first shake leads back to holding for a second round, and the other
// outcomes lead to putting the can down. m_iProductLevel, m_oProduct and m_bGiveProduct carry the
// result through to PutDownDone, which hands out the product.
constexpr TINT32 kMilkCanGiveCue = 165;
constexpr TINT32 kMilkCanFailCue = 163;

// Gives null when there is no unit manager or the type is not found, so callers have to test the
// result.
AUnit* MilkCanSpawn(const TPString8& a_rType, const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnitType* pType = pUnits ? pUnits->FindUnitType(a_rType.GetString()) : TNULL;
  return pType ? pUnits->SpawnUnitAt(pType, a_rPosition, a_rDirection) : TNULL;
}

}  // namespace

void AMilkCanMicroGame::SetPromptLine(TINT32 a_iLine, TINT32 a_iString)
{
  if (m_pPrompt) m_pPrompt->SetLine(a_iString < 0 ? TNULL : ALocaleManager::FindString(a_iString), 0, TNULL, 0, a_iLine, 0xFFFFFFFF, m_fPromptWidth);
}

void AMilkCanMicroGame::ShowOfferPrompt()
{
  ShowMessage(-1);
  // These are text numbers for the locale manager; that 163 is also the fail cue's number has no
  // bearing here.
  SetPromptLine(0, m_iProductLevel == 0 ? 163 : 164);
  SetPromptLine(1, m_iProductLevel == 0 ? 159 : 160);
}

void AMilkCanMicroGame::StartShake()
{
  SetPromptLine(0, 162);
  SetPromptLine(1, -1);
  // The same field counts up in PHASE_WAIT and down during the shake, so each use has to set its
  // own start value.
  m_fCountdown = 5.0f;
  m_fFillLevel = 0.0f;
  m_oShakeBar.m_fTargetValue = 0.0f;
  m_oShakeBar.GetBar().Show();
  m_oShakeBar.SetHidden(TFALSE);
  m_oTimeBar.SetHidden(TFALSE);
  m_oTimeBar.SetTimeLeft(5.0f);
  // The level rises when a shake starts, not when it is won, so EndShake reads 1 for a cream
  // attempt and 2 for a butter attempt.
  m_iProductLevel = m_iProductLevel == 0 ? 1 : 2;
  m_oProduct = m_aNames[m_iProductLevel == 1 ? NAME_CREAM : NAME_BUTTER];
}

void AMilkCanMicroGame::EndShake()
{
  SetPromptLine(0, -1);
  m_oShakeBar.SetHidden(TTRUE);
  m_oTimeBar.SetHidden(TTRUE);
  // Equality counts as success here, while PHASE_SHAKING ends early only above the level. A fill
  // exactly at SUCCESS_LEVEL therefore runs until the time is up and still wins.
  if (m_fFillLevel >= AMilkCanRules::SUCCESS_LEVEL)
  {
    m_bGiveProduct = TTRUE;
    ShowMessage(m_iProductLevel == 1 ? 319 : 317);
    // Cream returns to holding, where the player is offered the next shake or may keep it; butter
    // is the last step and goes straight down.
    m_ePhase = m_iProductLevel == 1 ? PHASE_HOLDING : PHASE_PUT_DOWN;
    return;
  }
  // A failed shake gives nothing, not even the carton or cream held before it, since StartShake
  // has already replaced m_oProduct.
  m_bGiveProduct = TFALSE;
  Queue(NAME_URN_PUTDOWN);
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->PlayCue(kMilkCanFailCue);
  ShowMessage(m_iProductLevel == 1 ? 316 : 315);
  m_ePhase = PHASE_PUT_DOWN;
}

void AMilkCanMicroGame::UpdatePhase(TFLOAT a_fDeltaTime)
{
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  switch (m_ePhase)
  {
    case PHASE_FILL:
      Queue(NAME_URN_FILL);
      m_ePhase = PHASE_FILLED;
      break;
    case PHASE_FILLED:
      if (!HasEnded(NAME_URN_FILL)) break;
      ShowMessage(318);
      Queue(NAME_URN_PICKUP);
      m_oProduct = m_aNames[NAME_MILKCARTON];
      m_ePhase = PHASE_LIFTING;
      break;
    case PHASE_LIFTING:
      // The can is taken from the regrowth manager only once the pickup animation has passed 0.4.
      if (!(TimeOf(NAME_URN_PICKUP) > 0.4f)) break;
      if (pRegrowth && m_pCan) pRegrowth->TakeObject(m_iCanIndex, m_pCan);
      m_ePhase = PHASE_HOLDING;
      break;
    // Lasts one call and is entered both after lifting and after a won cream shake, so the timer
    // and bar start from zero in either round.
    case PHASE_HOLDING:
      Queue(NAME_URN_HOLDIDLE);
      m_fCountdown = 0.0f;
      m_fFillLevel = 0.0f;
      m_oShakeBar.m_fTargetValue = 0.0f;
      m_ePhase = PHASE_WAIT;
      break;
    case PHASE_WAIT:
      m_fCountdown += a_fDeltaTime;
      if (!(m_fCountdown > 2.0f)) break;
      ShowOfferPrompt();
      m_ePhase = PHASE_CHOICE;
      break;
    case PHASE_CHOICE:
    case PHASE_READY:
    case PHASE_SHAKE_START:
    case PHASE_SHAKING:
    case PHASE_SHAKE_END:
      UpdateShakePhase();
      break;
    case PHASE_PUT_DOWN:
      Queue(NAME_URN_PUTDOWN);
      m_ePhase = PHASE_PUTTING_DOWN;
      break;
    case PHASE_PUTTING_DOWN:
      if (!(TimeOf(NAME_URN_PUTDOWN) > 0.8f)) break;
      // The can goes back to the regrowth manager while the put-down animation still runs;
      // PutDownDone takes it out again at the end.
      if (pRegrowth && m_pCan) pRegrowth->StartGrowing(m_iCanIndex, m_pCan, 0.0f);
      ShowMessage(-1);
      m_ePhase = PHASE_PUT_DOWN_DONE;
      break;
    case PHASE_PUT_DOWN_DONE:
      if (!HasEnded(NAME_URN_PUTDOWN)) break;
      PutDownDone();
      m_ePhase = PHASE_FINISHED;
      break;
    default:
      break;
  }
  // Tests the phase as the switch left it. The press that moves PHASE_READY to PHASE_SHAKE_START
  // thus already adds to the fill level, and the call that reaches PHASE_SHAKE_END no longer
  // changes it.
  if (m_ePhase == PHASE_SHAKE_START || m_ePhase == PHASE_SHAKING) UpdateShaking(a_fDeltaTime);
}

void AMilkCanMicroGame::UpdateShakePhase()
{
  switch (m_ePhase)
  {
    case PHASE_CHOICE:
      // Interact is tested first and wins when both are pressed. Jump keeps what is in hand: the
      // carton at the first choice, the cream at the second.
      if (m_bInteractPressed)
      {
        StartShake();
        m_ePhase = PHASE_READY;
      }
      else if (m_bJumpPressed)
      {
        m_bGiveProduct = TTRUE;
        Stop(NAME_URN_HOLDIDLE);
        m_ePhase = PHASE_PUT_DOWN;
      }
      break;
    case PHASE_READY:
      // The five seconds do not run in this phase; they begin to fall with the press that starts
      // the shake.
      if (!m_bInteractPressed || IsPlaying(NAME_URN_SHAKESTART)) break;
      Queue(NAME_URN_SHAKESTART);
      m_fShakeHoldTime = 0.25f;
      m_ePhase = PHASE_SHAKE_START;
      break;
    case PHASE_SHAKE_START:
      if (HasEnded(NAME_URN_SHAKESTART)) m_ePhase = PHASE_SHAKING;
      break;
    case PHASE_SHAKING:
      if (!(m_fCountdown < 0.0f || m_fFillLevel > AMilkCanRules::SUCCESS_LEVEL)) break;
      if (m_fFillLevel > AMilkCanRules::SUCCESS_LEVEL)
      {
        // Filling the bar fully shows the win; UpdateShaking no longer runs after this phase, so
        // the value stays.
        m_fFillLevel = 1.0f;
        m_oShakeBar.m_fTargetValue = 1.0f;
      }
      Stop(NAME_URN_SHAKELOOP);
      Stop(NAME_URN_HOLDIDLE);
      Queue(NAME_URN_SHAKEEND);
      m_ePhase = PHASE_SHAKE_END;
      break;
    case PHASE_SHAKE_END:
      if (HasEnded(NAME_URN_SHAKEEND)) EndShake();
      break;
    default:
      break;
  }
}

void AMilkCanMicroGame::UpdateShaking(TFLOAT a_fDeltaTime)
{
  if (m_bInteractPressed)
  {
    m_fFillLevel = AMilkCanRules::AddPress(m_fFillLevel, m_iProductLevel);
    m_fShakeHoldTime = 0.25f;
    // The loop is queued only if it is not already playing, and not while the start animation
    // still has its turn.
    if (!IsPlaying(NAME_URN_SHAKELOOP) && m_ePhase != PHASE_SHAKE_START)
    {
      Stop(NAME_URN_HOLDIDLE);
      Queue(NAME_URN_SHAKELOOP);
    }
  }
  else
  {
    m_fFillLevel = AMilkCanRules::Decay(m_fFillLevel, a_fDeltaTime);
    m_fShakeHoldTime -= a_fDeltaTime;
    // Short gaps between presses do not stop the shaking. With steps of 0.1 the timer goes 0.25,
    // 0.15, 0.05, -0.05, so the third call without a press returns to the idle hold.
    if (m_fShakeHoldTime < 0.0f)
    {
      Stop(m_ePhase == PHASE_SHAKE_START ? NAME_URN_SHAKESTART : NAME_URN_SHAKELOOP);
      Queue(NAME_URN_HOLDIDLE);
    }
  }
  m_oShakeBar.m_fTargetValue = m_fFillLevel;
  // Time also falls during PHASE_SHAKE_START, so the start animation uses up part of the five
  // seconds.
  m_fCountdown -= a_fDeltaTime;
  m_oTimeBar.SetTimeLeft(m_fCountdown);
}

void AMilkCanMicroGame::PutDownDone()
{
  if (m_bGiveProduct) GiveProduct(m_oProduct, m_pCan->m_oPosition);
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  if (pRegrowth) pRegrowth->TakeObject(m_iCanIndex, m_pCan);
  TMatrix44 mCan;
  m_pCan->GetMatrix(mCan);
  const TVector4& rSide = mCan.AsBasisVector4(1);
  // A separate can unit is spawned in place of the regrowth object; the matrix read above then
  // gives its model the old can's exact transform.
  AUnit* pCan = MilkCanSpawn(m_aNames[NAME_MILKCAN], m_pCan->m_oPosition, TVector4(-rSide.x, -rSide.y, -rSide.z, 0.0f));
  if (AModelInstance* pModel = AMiniGamePlayerUnit::ModelOf(pCan))
  {
    pModel->SetTransform(mCan);
    pModel->ClearFlag0x04();
  }
  if (pCan) AEffectService::Get().ScheduleUnitRemoval(pCan, 0.0f, 0.5f);
  ShowMessage(-1);
}

void AMilkCanMicroGame::GiveProduct(const TPString8& a_rProduct, const TVector4& a_rPosition)
{
  // Plays before the spawn, so the cue is heard even when no unit can be made.
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->PlayCue(kMilkCanGiveCue);
  AUnit* pUnit = MilkCanSpawn(a_rProduct, a_rPosition, TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  if (!pUnit) return;
  if (AModelInstance* pModel = AMiniGamePlayerUnit::ModelOf(pUnit)) pModel->SetPositionAndDirection(a_rPosition, TVector4(0.0f, 0.0f, 1.0f, 0.0f));
  AInventoryGroupComponent::PresentPickup(pUnit, AStateStackService::Get().FindState(AGameMode::MODE_BARN));
}
