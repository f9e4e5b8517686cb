/*
 * Turns a milk squirt's hit into the game's reactions. OnHit handles the launcher's owner first,
 * then the hit unit by its type name, and hands any other unit that can interact to
 * ReactCharacter. That method gathers the quest, bike and facing state into a ReactionFacts, lets
 * ChooseReaction decide from those facts alone, and carries out the answer. A static registration
 * gives the class to the projectile manager as type 0, which has to happen before a pool of that
 * type can be made.
 */
#include "Units/Projectiles/ASimMilkProjectile.h"

#include "Assets/AModelInstance.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/AGameTimeManager.h"
#include "Helpers/ALadderBeansGame.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSimProfile.h"
#include "Quests/AQuestManager.h"
#include "Services/AGameMode.h"
#include "Services/AStateStackService.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/ANPCMilkLauncherComponent.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Core/AUnitType.h"
#include "Units/Drives/AUnitBehaviour.h"
#include "Units/Interaction/AInteractionManager.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Units/Projectiles/ASimpleProjectileManager.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

// Its pool type in the projectile manager.
const ASimpleProjectileManager::TypeRegistration s_oSimMilkType(0, &ASimpleProjectileManager::Make<ASimMilkProjectile>);

TDEFINE_CLASS(ASimMilkProjectile, AMilkProjectile, 0, 1)

namespace simmilk {

// A unit without a type matches no name, so callers need no null check on the type.
TBOOL TypeIs(AUnit* a_pUnit, const char* a_szName)
{
  AUnitType* pType = a_pUnit->GetUnitType();
  return pType && T2String8::Compare(pType->GetName().GetCString(), a_szName) == 0;
}

void AssignForced(AUnit* a_pUnit, const char* a_szInteraction)
{
  if (AInteractionManager* pInteractions = AInteractionManager::GetSingleton()) pInteractions->AssignInteractionForced(a_pUnit, TPString8(a_szInteraction));
}

}  // namespace simmilk

// The barn reaction goes to the owner and does not look at the hit unit, so it also runs when
// nothing was hit. The rest needs a hit unit other than the owner, so a squirt that meets its own
// launcher's owner counts for nothing.
void ASimMilkProjectile::OnHit()
{
  AUnit* pOwner = GetLauncherOwner();
  AGameTimeManager* pTime = AGameTimeManager::GetSingleton();
  if (AGameMode::IsBarnExploreMiniGame() && pTime && pTime->IsItNight() && pOwner) simmilk::AssignForced(pOwner, "trigger_onmilkhit_barn");

  AUnit* pHit = GetHitUnit();
  if (pHit && pHit != pOwner)
  {
    AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
    const TPString8 oName = pNames ? pNames->GetUnitName(pHit->GetId()) : TPString8();
    if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->GetMainProfile()->AddSquirtedUnit(oName);
    if (m_pLauncher) m_pLauncher->ThrowHitEvent(pHit);
    if (simmilk::TypeIs(pHit, "player"))
    {
      if (AUnitBehaviour* pBehaviour = pHit->GetComponent<AUnitBehaviour>()) pBehaviour->StartCommand(TPString8("player_wet"), TNULL, TTRUE);
    }
    else if (simmilk::TypeIs(pHit, "milkweed"))
    {
      // A growing stalk that has finished rising grows a stage.
      ALadderBeansGame* pBeans = ALadderBeansGame::GetActive();
      // Without an active beans game the index is -1 and nothing grows, but the find is still
      // requested below.
      const TINT32 iPlant = pBeans ? pBeans->GetPlantIndex(pHit) : -1;
      if (iPlant >= 0) pBeans->Grow(TUINT32(iPlant));
      AScreenRequest oFound(AScreenRequest::KIND_COLLECTIBLE_FOUND);
      // The request holds a bare pointer into oName, so oName must stay alive until Request has
      // returned.
      oFound.szName = oName.GetCString();
      AStateStackService::Get().Request(oFound);
    }
    else if (pHit->CanInteract())
      ReactCharacter(pHit, pOwner);
  }
  AMilkProjectile::OnHit();
}

// Works on the facts alone and touches no singleton or unit, so the order of the tests is the
// whole rule: the bike case first, then the type name, then the facing.
ASimMilkProjectile::Reaction ASimMilkProjectile::ChooseReaction(const ReactionFacts& a_rFacts)
{
  if (a_rFacts.bSleepyCows && a_rFacts.bBikeActive) return REACTION_NONE;
  const char* szType = a_rFacts.szType ? a_rFacts.szType : "";
  // An assigned "Sleepy Cows" turns the three squirters into ordinary characters, so "brodie" then
  // gets REACTION_TRIGGER rather than squirting back.
  const TBOOL bSquirter =
      !a_rFacts.bSleepyCows && (T2String8::Compare(szType, "rennick") == 0 || T2String8::Compare(szType, "brodie") == 0 || T2String8::Compare(szType, "tobyn") == 0);
  if (!bSquirter) return REACTION_TRIGGER;
  // The comparison is strict and on the negative side: -0.9 squirts back, while -0.5 or the 0 used
  // for a missing model gives no reaction. A squirter that fails here does not fall back to the
  // trigger.
  const TBOOL bFacing = a_rFacts.bAnimated && a_rFacts.bOwnerIsPlayer && a_rFacts.fFacing < SQUIRT_BACK_FACING;
  return bFacing ? REACTION_SQUIRT_BACK : REACTION_NONE;
}

void ASimMilkProjectile::ReactCharacter(AUnit* a_pHit, AUnit* a_pOwner)
{
  AQuestManager* pQuests = AQuestManager::GetSingleton();
  ABikeManager* pBikes = ABikeManager::GetSingleton();
  AUnitType* pType = a_pHit->GetUnitType();
  ReactionFacts oFacts;
  oFacts.szType = pType ? pType->GetName().GetCString() : "";
  oFacts.bSleepyCows = pQuests && pQuests->FindAssignedQuest(TPString8("Sleepy Cows"), 1) != TNULL;
  oFacts.bBikeActive = pBikes && pBikes->IsActive();
  oFacts.bAnimated = a_pHit->IsA(&TGetClass(AAnimatedUnit));
  oFacts.bOwnerIsPlayer = a_pOwner && a_pOwner->IsA(&TGetClass(AUnitPlayer));
  // FacingToward casts the hit unit to AAnimatedUnit without checking, so it may be called only
  // once bAnimated is known to be true.
  oFacts.fFacing = oFacts.bAnimated && oFacts.bOwnerIsPlayer ? FacingToward(a_pHit, a_pOwner) : 0.0f;
  switch (ChooseReaction(oFacts))
  {
    case REACTION_SQUIRT_BACK:
      // A character without the launcher component does nothing here.
      if (ANPCMilkLauncherComponent* pLauncher = a_pHit->GetComponent<ANPCMilkLauncherComponent>()) pLauncher->FireAtTarget(a_pOwner, SQUIRT_BACK_HEIGHT);
      break;
    case REACTION_TRIGGER:
      simmilk::AssignForced(a_pHit, "trigger_onmilkhit");
      break;
    default:
      break;
  }
}

TFLOAT ASimMilkProjectile::FacingToward(AUnit* a_pHit, AUnit* a_pOwner)
{
  ASteer* pHitSteer = a_pHit->GetSteer();
  ASteer* pOwnerSteer = a_pOwner->GetSteer();
  AModelInstance* pModel = static_cast<AAnimatedUnit*>(a_pHit)->GetModelInstance();
  if (!pHitSteer || !pOwnerSteer || !pModel) return 0.0f;
  // The height difference is dropped by NormaliseXZ, so an owner standing above or below the
  // character is judged by horizontal direction.
  TVector4 vToOwner = pOwnerSteer->GetPositionRef() - pHitSteer->GetPositionRef();
  vToOwner.NormaliseXZ();
  TVector4 vFacing;
  pModel->GetYAxis(vFacing);
  return TVector4::DotProduct3(vToOwner, vFacing);
}
