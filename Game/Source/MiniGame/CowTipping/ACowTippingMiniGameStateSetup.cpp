// Cow tipping: what its set-up makes (the windmill, the launcher, the
// targets' units, the HUD: the target arrow, the pop-up and the power bar).
// Everything made goes into the scene, which the base state releases.
#include "MiniGame/CowTipping/ACowTippingMiniGameState.h"

#include <stdio.h>

#include "Animation/AAnimatableObject.h"
#include "Assets/AModelInstance.h"
#include "FX/AMilkParticleManager.h"
#include "GUI/T2GUIFontManager.h"
#include "Locale/ALocaleManager.h"
#include "Player/APlayerManager.h"
#include "Player/APlayerProfileManager.h"
#include "Player/APlayerSet.h"
#include "Services/AGameMode.h"
#include "Services/ACameraService.h"
#include "Terrain/ATerrainInterface.h"
#include "Units/Core/AAnimatedUnit.h"
#include "Units/Core/ASimAnimModelHelperManager.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AWindmillHelper.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"

using namespace Vorlen;

namespace {

// When the unit manager doesn't know this type, no units are made and the cows exist only as
// entries in m_aTargets, which the program still works on.
constexpr const char* kCowTippingTargetType = "cowtipping_cow";
constexpr const char* kCowTippingStandingPose = "idle_lp";
constexpr const char* kCowTippingTippedPose = "tipped_lp";
constexpr const char* kCowTippingLauncherLocator = "cowtipping_launcher";
constexpr const char* kCowTippingCameraLocator = "cowtipping_camera";
constexpr const char* kCowTippingCameraTargetLocator = "cowtipping_camera_target";
// Without the field's camera places: behind the launcher and above it
// (up is -y), looking ahead of it.
constexpr TFLOAT kCowTippingCameraBack = 10.0f;
constexpr TFLOAT kCowTippingCameraHeight = 6.0f;
constexpr TFLOAT kCowTippingCameraAhead = 24.0f;
constexpr TFLOAT kCowTippingPopupWidth = 420.0f;
constexpr TUINT32 kCowTippingPowerColour = 0xFFE0C020;

// Pads the number to two digits, so 3 gives "cowtipping_target03". Even the longest int fits, with
// its end mark, in the 32 bytes that FindTargetPlace provides.
void CowTippingFormatLocator(char* a_pOut, size_t a_uiSize, TINT32 a_iLocator)
{
  snprintf(a_pOut, a_uiSize, "cowtipping_target%02d", int(a_iLocator));
}

}  // namespace

// The windmill needs both the helper manager and the terrain; without either the game goes on with
// no windmill.
void ACowTippingMiniGameState::SetUpScene()
{
  ASimAnimModelHelperManager* pHelpers = ASimAnimModelHelperManager::GetSingleton();
  if (!pHelpers || !ATerrainInterface::GetSingleton()) return;
  AWindmillHelper* pWindmill = new AWindmillHelper;
  pWindmill->CreateCowTippingWindmill();
  pHelpers->AddModelHelper(pWindmill);
  // The release runs when the scene is let go, so it looks the manager up again instead of relying
  // on the one found here. The helper leaves the manager's list before it is deleted, or the list
  // would keep a dead pointer.
  GetScene().Add(pWindmill, [](void* a_pAny) {
    AWindmillHelper* pHelper = static_cast<AWindmillHelper*>(a_pAny);
    if (ASimAnimModelHelperManager* pManager = ASimAnimModelHelperManager::GetSingleton()) pManager->RemoveModelHelper(pHelper);
    pHelper->OnDestroy();
    delete pHelper;
  });
}

// Adds a player only to a set that exists and has no human in it, so players chosen beforehand are
// left alone.
void ACowTippingMiniGameState::AddPlayerIfNone()
{
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  APlayerSet* pSet = pPlayers ? pPlayers->GetCurrentPlayerSet() : TNULL;
  if (pSet && pSet->GetHumanPlayerCount() == 0) pSet->AddHumanPlayer(AGameMode::GetMainController(), -1);
}

void ACowTippingMiniGameState::SetUpMilkParticles()
{
  // Another game's particles, when they are there, serve.
  if (AMilkParticleManager* pMilk = AMilkParticleManager::Create(MILK_PARTICLES)) GetScene().AddOwned(pMilk);
}

// Uses the field's two camera locators when both are there, otherwise works out a view from the
// launcher's locator. With neither, the camera stays where it was, though its helpers are detached
// by then. PlayAgain calls this too, so it must bear being repeated.
void ACowTippingMiniGameState::PlaceCamera()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  if (!pTerrain) return;
  ACameraService& rCameras = ACameraService::Get();
  rCameras.DetachCameraHelpers();
  if (pTerrain->FindLocator(kCowTippingCameraLocator) && pTerrain->FindLocator(kCowTippingCameraTargetLocator))
  {
    rCameras.PlaceCamera(pTerrain->GetLocatorPos(kCowTippingCameraLocator), pTerrain->GetLocatorPos(kCowTippingCameraTargetLocator));
    return;
  }
  if (!pTerrain->FindLocator(kCowTippingLauncherLocator)) return;
  TVector4 vLauncher, vDirection;
  pTerrain->GetLocatorPosAndDir(kCowTippingLauncherLocator, vLauncher, vDirection);
  // With the launcher at the origin facing +z, the eye is at (0, -6, -10) and looks at (0, 0, 24).
  // The height is subtracted because up is -y, and the direction's own y is not used.
  const TVector4 vEye(vLauncher.x - vDirection.x * kCowTippingCameraBack, vLauncher.y - kCowTippingCameraHeight,
                     vLauncher.z - vDirection.z * kCowTippingCameraBack, 1.0f);
  const TVector4 vTarget(vLauncher.x + vDirection.x * kCowTippingCameraAhead, vLauncher.y, vLauncher.z + vDirection.z * kCowTippingCameraAhead, 1.0f);
  rCameras.PlaceCamera(vEye, vTarget);
}

void ACowTippingMiniGameState::SetUpLauncher()
{
  m_pLauncher = new AAimedSquirtProjectileLauncher;
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  // Without a profile manager the choice falls to the "_m" type, as it does for a main gender
  // other than 1.
  const char* szType = pProfiles && pProfiles->GetMainGender() == 1 ? "cowtipping_launcher_fe" : "cowtipping_launcher_m";
  if (pUnits && pUnits->FindUnitType(szType))
  {
    // These values, the origin facing +z, hold only when there is no terrain or no launcher
    // locator; otherwise the locator overwrites both.
    TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
    TVector4 vDirection(0.0f, 0.0f, 1.0f, 0.0f);
    if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton(); pTerrain && pTerrain->FindLocator(kCowTippingLauncherLocator))
      pTerrain->GetLocatorPosAndDir(kCowTippingLauncherLocator, vPosition, vDirection);
    m_pLauncherUnit = pUnits->SpawnUnitByNameAt(szType, vPosition, vDirection);
    GetScene().AddUnit(m_pLauncherUnit);
  }
  // When the unit type is unknown m_pLauncherUnit is still null here, and the launcher is
  // activated without an owner.
  m_pLauncher->SetOwner(m_pLauncherUnit);
  m_pLauncher->SetTargetingSuspended(TTRUE);
  m_pLauncher->OnActivate();
}

void ACowTippingMiniGameState::SetUpHud()
{
  // The clock of the program's time limit, at the top in the middle.
  GetTimeLeftHud().GetTimer().SetAttachment(T2GUIATTACHMENT_TOPCENTER, T2GUIATTACHMENT_TOPCENTER);
  m_oArrow.Create(&GetHudLayer());
  // The arrow takes the stored mode, since OpArrow is the only handler that sets one and a level
  // need not use it.
  m_oArrow.SetMode(m_iArrowMode);
  m_oPopup.Create(T2GUIFontManager::FindFont("Rekord26"), kCowTippingPopupWidth);
  m_oPopup.SetAttachment(T2GUIATTACHMENT_MIDDLECENTER, T2GUIATTACHMENT_MIDDLECENTER);
  // The one box serves both the program's pop-ups and the result text, so it starts hidden and
  // whoever has a text shows it.
  m_oPopup.Hide();
  GetHudLayer().AddChildTail(m_oPopup);
  m_oPowerBar.SetColour(kCowTippingPowerColour);
  m_oPowerBar.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oPowerBar.Hide();
  GetHudLayer().AddChildTail(m_oPowerBar);
}

// On false a_rOut is untouched, and OpPlace then works out a place of its own.
TBOOL ACowTippingMiniGameState::FindTargetPlace(TINT32 a_iLocator, TVector4& a_rOut)
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  char acName[32];
  CowTippingFormatLocator(acName, sizeof(acName), a_iLocator);
  if (!pTerrain || !pTerrain->FindLocator(acName)) return TFALSE;
  a_rOut = pTerrain->GetLocatorPos(acName);
  return TTRUE;
}

// Brings a slot's unit in line with its Target: position, visibility and pose. OpPlace calls it
// once, and MoveTargets again for each step of a cow in the air, so it has to work on a unit that
// is already there.
void ACowTippingMiniGameState::PlaceTargetUnit(TINT32 a_iSlot)
{
  const Target& rTarget = m_aTargets[a_iSlot];
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  // The unit is made at the first placing and then kept, which holds each slot to one unit however
  // often the level places its cow.
  if (!m_apTargetUnits[a_iSlot] && rTarget.m_bPlaced && pUnits && pUnits->FindUnitType(kCowTippingTargetType))
  {
    m_apTargetUnits[a_iSlot] = pUnits->SpawnUnitByNameAt(kCowTippingTargetType, rTarget.m_vPosition, TVector4(0.0f, 0.0f, -1.0f, 0.0f));
    GetScene().AddUnit(m_apTargetUnits[a_iSlot]);
  }
  AUnit* pUnit = m_apTargetUnits[a_iSlot];
  // The steering and the model hold positions of their own, so both are set; changing only one
  // would let the unit and its picture drift apart.
  if (pUnit && pUnit->GetSteer()) pUnit->GetSteer()->SetPosition(rTarget.m_vPosition);
  // The model stands where the target is (nothing else moves it here).
  AModelInstance* pInstance = pUnit && pUnit->IsA(&TGetClass(AAnimatedUnit)) ? static_cast<AAnimatedUnit*>(pUnit)->GetModelInstance() : TNULL;
  if (pInstance) pInstance->SetPositionAndDirection(rTarget.m_vPosition, TVector4(0.0f, 0.0f, -1.0f, 0.0f));
  // Visibility comes from the Target, so a cow hidden during a lob goes on falling without its
  // unit reappearing.
  ShowTargetUnit(a_iSlot, rTarget.m_bShown);
  PoseTargetUnit(a_iSlot);
}

void ACowTippingMiniGameState::PoseTargetUnit(TINT32 a_iSlot)
{
  AUnit* pUnit = m_apTargetUnits[a_iSlot];
  if (!pUnit || !pUnit->IsA(&TGetClass(AAnimatedUnit))) return;
  AAnimatableObject* pObject = static_cast<AAnimatedUnit*>(pUnit)->GetAnimatableObject();
  const TPString8 strPose(m_aTargets[a_iSlot].m_bTipped ? kCowTippingTippedPose : kCowTippingStandingPose);
  // MoveTargets asks for the pose in every update, so an animation already playing is left to run
  // and not started again. If the object or its animation isn't ready yet, a later update gets
  // another try.
  if (pObject && !pObject->IsAnimationPlaying(strPose, 0.0f)) pObject->TryPlayAnimation(strPose);
}

// A slot without a unit is passed over, which lets PlayAgain call this for all slots.
void ACowTippingMiniGameState::ShowTargetUnit(TINT32 a_iSlot, TBOOL a_bShown)
{
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  if (m_apTargetUnits[a_iSlot] && pUnits) pUnits->SetUnitActive(m_apTargetUnits[a_iSlot], a_bShown);
}

void ACowTippingMiniGameState::UpdateHud(TFLOAT a_fDeltaTime)
{
  if (m_fPopupLeft > 0.0f && m_iPopupText >= 0)
  {
    // The time is taken off after the test, so the update that uses up the rest still shows the
    // text: with 0.1 left and a step of 0.2 the box closes one update later. Once no pop-up time
    // is left, only the result text keeps it open.
    m_fPopupLeft -= a_fDeltaTime;
    m_oPopup.SetText(ALocaleManager::FindStringOrEmpty(m_iPopupText));
    m_oPopup.Show();
  }
  else if (!m_bResultTextShown)
    m_oPopup.Hide();
  // The bar's length follows the power: 40 at 1.0 and 20 at 0.5.
  m_oPowerBar.SetDimensions(40.0f * m_fPower, 12.0f);
  m_oPowerBar.SetVisible(m_bPowerBarShown);
  // The arrow rings the marked cow where the camera sees it.
  TBOOL bArrow = m_iMarkedTarget >= 0 && m_eOutcome == OUTCOME_PLAYING;
  TVector2 vGUI;
  // bArrow is tested first because GetTarget answers for slot 0 when given -1, and the arrow would
  // then ring a cow that nobody marked.
  if (bArrow && ACameraService::Get().WorldToGUI(GetAimPoint(m_iMarkedTarget), vGUI))
    m_oArrow.SetCentre(vGUI);
  else
    bArrow = TFALSE;
  m_oArrow.SetVisible(bArrow, TFALSE, 0.0f);
  m_oArrow.Update(a_fDeltaTime);
}

// Any outcome other than won gets the lost text, so the outcome has to be settled before this is
// called. The flag stops UpdateHud from closing the box when no pop-up is running.
void ACowTippingMiniGameState::ShowResultText()
{
  m_bResultTextShown = TTRUE;
  m_fResultTextLeft = RESULT_TEXT_TIME;
  m_oPopup.SetText(ALocaleManager::FindStringOrEmpty(m_eOutcome == OUTCOME_WON ? TEXT_WON : TEXT_LOST));
  m_oPopup.Show();
}
