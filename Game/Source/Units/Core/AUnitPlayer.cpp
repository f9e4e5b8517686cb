/*
 * Gives a player's unit its launchers, manual control and model switching. OnSpawn builds the
 * launchers that the type's data enables, fills them with the type's milk values and selects the
 * primary one; SelectLauncher and SetActiveLauncher then change the active launcher through
 * Activate. The two slots own their launchers, whereas the active pointer owns nothing and may
 * also point to a launcher supplied from outside. DeleteLaunchers empties the slots at despawn and
 * again at destruction. Control changes go to optional components, which are looked up at each
 * call.
 */
#include "Units/Core/AUnitPlayer.h"

#include "Animation/AAnimatableObject.h"
#include "Player/APlayerProfileManager.h"
#include "Render/AShadowManager.h"
#include "Services/AGameMode.h"
#include "UnitMovement/Steering/AAlienSteer.h"
#include "Units/Components/ACharacterMovementComponent.h"
#include "Units/Components/AModelSwapComponent.h"
#include "Units/Core/AUnitType.h"
#include "Units/Interaction/AInteractionComponent.h"
#include "Units/Player/AManualPlayerControlComponent.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AMilkComponent.h"
#include "Units/Projectiles/AMilkSquirtProjectileLauncher.h"
#include "Units/Projectiles/APlayerLauncherData.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitPlayer, AAnimatedUnit, 0, 1)

AUnitPlayer::AUnitPlayer() : m_iPrimaryLauncher(-1), m_iSecondaryLauncher(-1), m_pActiveLauncher(TNULL), m_fUserValue(1.0f)
{
  // Empty slots must be null: DeleteLaunchers and SelectLauncher test for it, and OnSpawn fills
  // only the slots its data enables.
  m_apLaunchers[0] = TNULL;
  m_apLaunchers[1] = TNULL;
  SetStateFlag(STATE_HASHED, TFALSE);
}

AUnitPlayer::~AUnitPlayer()
{
  // After a despawn the slots are already null and this does nothing; it matters for a unit
  // destroyed without one.
  DeleteLaunchers();
}

void AUnitPlayer::DeleteLaunchers()
{
  // The loop takes each slot by reference so that the slot itself is nulled, which makes a second
  // call harmless. A launcher supplied from outside is in no slot and is neither deactivated nor
  // deleted here.
  for (AProjectileLauncher*& rpLauncher : m_apLaunchers)
  {
    if (!rpLauncher) continue;
    rpLauncher->OnDeactivate();
    // The active launcher is not cleared; a deleted one is not kept.
    if (m_pActiveLauncher == rpLauncher) m_pActiveLauncher = TNULL;
    delete rpLauncher;
    rpLauncher = TNULL;
  }
}

TBOOL AUnitPlayer::SetMovement(TBOOL a_bActive)
{
  // Only the control component is skipped for a unit marked for deletion; the base class still
  // receives the change and supplies the result.
  if (!IsMarkedForDeletion())
    if (AManualPlayerControlComponent* pControl = GetComponent<AManualPlayerControlComponent>())
    {
      pControl->SetInputEnabled(a_bActive);
      pControl->SetJumpEnabled(a_bActive);
    }
  return AUnit::SetMovement(a_bActive);
}

TBOOL AUnitPlayer::OnSpawn(const AUnitSpawnParams& a_rParams)
{
  // A failed base spawn returns before any launcher or shadow is made.
  if (!AAnimatedUnit::OnSpawn(a_rParams)) return TFALSE;
  if (ACharacterMovementComponent* pMovement = GetComponent<ACharacterMovementComponent>())
    pMovement->SetWalkingSpeed(0, pMovement->GetSpeedFactor());
  SetStateFlag(STATE_UPDATE_COMPONENTS, TTRUE);
  SetStateFlag(STATE_MOVEMENT, TTRUE);
  if (AInteractionComponent* pInteraction = GetComponent<AInteractionComponent>()) pInteraction->SetAllowNormalInteractions(TFALSE);

  AUnitType* pType = GetUnitType();
  // GetStaticData matches the exact class, which is what makes this cast valid.
  const APlayerLauncherData* pLaunchers =
      pType ? static_cast<const APlayerLauncherData*>(pType->GetStaticData(&TGetClass(APlayerLauncherData))) : TNULL;
  if (pLaunchers && !AGameMode::IsBarnExploreMiniGame())
  {
    if (pLaunchers->IsLauncherEnabled(0))
    {
      AMilkSquirtProjectileLauncher* pSquirt = new AMilkSquirtProjectileLauncher;
      m_apLaunchers[0] = pSquirt;
      // The milk values are a separate record of the type. Without it the launcher keeps the
      // values it was constructed with.
      if (const AMilkComponent* pMilk = static_cast<const AMilkComponent*>(pType->GetStaticData(&TGetClass(AMilkComponent))))
      {
        ALaunchAmmo* pAmmo = pSquirt->GetAmmo();
        if (pAmmo) pAmmo->SetRechargeRate(pMilk->m_fRechargeRate);
        pSquirt->SetFireDelay(pMilk->m_fFireDelay);
        if (pAmmo)
        {
          pAmmo->SetMaxAmount(pMilk->m_iMaxAmmo);
          // The launcher starts full: a maximum of 20 in the data also gives an amount of 20.
          pAmmo->SetAmount(pMilk->m_iMaxAmmo);
        }
        pSquirt->SetFireSpeed(pMilk->m_fFireSpeed);
        pSquirt->SetVerticalAngle(pMilk->m_fVerticalAngle);
      }
      pSquirt->UpdateGender();
      pSquirt->SetOwner(this);
    }
    if (pLaunchers->IsLauncherEnabled(1))
    {
      AAimedSquirtProjectileLauncher* pAimed = new AAimedSquirtProjectileLauncher;
      m_apLaunchers[1] = pAimed;
      pAimed->SetOwner(this);
      pAimed->UpdateGender();
    }
    m_iPrimaryLauncher = pLaunchers->GetPrimaryLauncher();
    m_iSecondaryLauncher = pLaunchers->GetSecondaryLauncher();
    // This comes after the slots are filled, since SelectLauncher ignores an empty slot. If the
    // data names 1 as primary but does not enable slot 1, no launcher is activated here.
    SelectLauncher(m_iPrimaryLauncher, TTRUE);
  }

  if (AShadowManager* pShadows = AShadowManager::GetSingleton()) pShadows->AddShadow(this, 1.25f, -1, -0.1f, 32, 0);
  return TTRUE;
}

void AUnitPlayer::OnDespawn()
{
  // The launchers go first, so their OnDeactivate runs before the base class despawns the unit.
  DeleteLaunchers();
  AAnimatedUnit::OnDespawn();
}

void AUnitPlayer::UpdateComponents(TFLOAT a_fElapsed)
{
  // The active launcher is updated by whoever owns the frame (the play
  // state or the mini-game), once.
  AVisibleUnit::UpdateComponents(a_fElapsed);
}

TBOOL AUnitPlayer::UpdateMovement(TFLOAT a_fElapsed)
{
  // The run timer advances before the movement update, which therefore works with this frame's
  // timer.
  if (ACharacterMovementComponent* pMovement = GetComponent<ACharacterMovementComponent>()) pMovement->UpdateRunTimer(a_fElapsed);
  return AVisibleUnit::UpdateMovement(a_fElapsed);
}

void AUnitPlayer::SetVisible(TBOOL a_bVisible)
{
  AModelSwapComponent* pSwap = GetComponent<AModelSwapComponent>();
  // While a swapped model exists, only that one is changed. Passing the call on to the base as
  // well would show the unit's own model beside it.
  if (AAnimatableObject* pSwapped = pSwap ? pSwap->GetSwappedObject() : TNULL)
  {
    pSwapped->SetVisible(a_bVisible, TTRUE);
    return;
  }
  AAnimatedUnit::SetVisible(a_bVisible);
}

// Launchers

AProjectileLauncher* AUnitPlayer::GetLauncher(TINT32 a_iSlot) const
{
  return a_iSlot >= 0 && a_iSlot < NUM_LAUNCHERS ? m_apLaunchers[a_iSlot] : TNULL;
}

// Makes a launcher active for SelectLauncher and SetActiveLauncher. Both callers must already have
// ruled out null and the launcher that is active now: the pointer is used unchecked, and the same
// launcher would be deactivated and started again.
void AUnitPlayer::Activate(AProjectileLauncher* a_pLauncher, TBOOL a_bHandOver)
{
  if (m_pActiveLauncher)
  {
    if (a_bHandOver)
    {
      a_pLauncher->SetAmmo(m_pActiveLauncher->GetAmmo());
      // Unit ammunition is handed over only if the old launcher has some, so the new launcher
      // otherwise keeps its own.
      if (m_pActiveLauncher->GetUnitAmmo()) a_pLauncher->SetUnitAmmo(m_pActiveLauncher->GetUnitAmmo());
    }
    m_pActiveLauncher->OnDeactivate();
  }
  // The active pointer and the owner are set before OnActivate, so both are in place when the
  // launcher starts.
  m_pActiveLauncher = a_pLauncher;
  a_pLauncher->SetOwner(this);
  a_pLauncher->OnActivate();
}

void AUnitPlayer::SelectLauncher(TINT32 a_iIndex, TBOOL a_bHandOver)
{
  if (a_iIndex == -1)
  {
    if (m_pActiveLauncher) m_pActiveLauncher->OnDeactivate();
    m_pActiveLauncher = TNULL;
    return;
  }
  // An index such as 2 or -2 leaves the active launcher as it is; only -1 switches it off.
  if (a_iIndex != 0 && a_iIndex != 1) return;
  AProjectileLauncher* pLauncher = m_apLaunchers[a_iIndex];
  // An empty slot also keeps the current launcher, so a failed selection does not leave the player
  // without one.
  if (!pLauncher || pLauncher == m_pActiveLauncher) return;
  Activate(pLauncher, a_bHandOver);
}

// The launcher need not be in a slot. The unit stores just the pointer and does not delete an
// outside launcher, so whoever supplied it must deselect it before freeing it.
void AUnitPlayer::SetActiveLauncher(AProjectileLauncher* a_pLauncher, TBOOL a_bHandOver)
{
  if (!a_pLauncher)
  {
    if (m_pActiveLauncher) m_pActiveLauncher->OnDeactivate();
    m_pActiveLauncher = TNULL;
    return;
  }
  if (a_pLauncher == m_pActiveLauncher) return;
  Activate(a_pLauncher, a_bHandOver);
}

void AUnitPlayer::SelectDefaultLauncher(TBOOL a_bSecondary)
{
  const TINT32 iIndex = a_bSecondary ? m_iSecondaryLauncher : m_iPrimaryLauncher;
  // A default of -1 means the data names none. Passed on to SelectLauncher it would switch the
  // active launcher off, so the call ends here.
  if (iIndex < 0) return;
  SelectLauncher(iIndex, TTRUE);
}

AProjectileLauncher* AUnitPlayer::GetSecondaryLauncher() const
{
  // The index comes from the type's data, so it is checked before it is used on the slots.
  return m_iSecondaryLauncher == 0 || m_iSecondaryLauncher == 1 ? m_apLaunchers[m_iSecondaryLauncher] : TNULL;
}

// Control and models

void AUnitPlayer::SetControlFlags(TBOOL a_bOn)
{
  if (IsMarkedForDeletion()) return;
  if (AManualPlayerControlComponent* pControl = GetComponent<AManualPlayerControlComponent>()) pControl->SetMoveFlags(a_bOn);
}

void AUnitPlayer::SetEnabled(TBOOL a_bEnabled)
{
  if (IsMarkedForDeletion()) return;
  SetStateBit2(a_bEnabled);
  // Only input is switched here; SetMovement switches jumping along with it.
  if (AManualPlayerControlComponent* pControl = GetComponent<AManualPlayerControlComponent>()) pControl->SetInputEnabled(a_bEnabled);
}

void AUnitPlayer::SetLandMode(TBOOL a_bLand)
{
  AModelSwapComponent* pSwap = GetComponent<AModelSwapComponent>();
  if (!pSwap) return;
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  const TINT32 iGender = pProfiles ? pProfiles->GetMainGender() : 0;
  const TINT32 iCostume = pProfiles ? pProfiles->GetMainCostume() : 0;
  const TPString8 oAnimation(a_bLand ? "land" : "up");
  // A gender other than 1 is passed as 0, and without a profile manager gender and costume are
  // both 0.
  pSwap->SwapModel(iGender == 1 ? 1 : 0, iCostume, &oAnimation, a_bLand);
  // The base version is called on purpose: this class's SetVisible would pass the call to the
  // swapped object and hide the land model instead of the unit's own.
  if (a_bLand && AAnimatedUnit::IsVisible()) AAnimatedUnit::SetVisible(TFALSE);
  ASteer* pSteer = GetSteer();
  // The unit may have another kind of steering or none, so the class is checked before the cast.
  if (pSteer && pSteer->IsA(&TGetClass(AAlienSteer))) static_cast<AAlienSteer*>(pSteer)->SetLandMode(a_bLand);
}
