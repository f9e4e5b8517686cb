// The development driver's marks: at each "mark" of the key script the game
// facts are logged (the state, the player, the camera, the units, the
// player's items, the regrowth and plants, the bike ride, the windmills),
// with the play facts of the mini-game in play and the texts drawn in the
// frame before; and the play watch, which logs when a mini-game hands the
// player his controls and when the game's random source is first drawn from.
#include "Tasks/ADevDriverTask.h"

#include "ARandom.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraHelper.h"
#include "Cameras/ACameraManager.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUI2DrawnTexts.h"
#include "GUI/AGUI2OffScreen.h"
#include "GUI/AGUI2TextBox.h"
#include "GameInterface/Play/ASimState.h"
#include "Helpers/ABikeManager.h"
#include "Helpers/AInstanceLightingHelper.h"
#include "Helpers/ALadderBeansGame.h"
#include "Helpers/APlayerProgress.h"
#include "Helpers/ARegrowthManager.h"
#include "Helpers/ASimPersistData.h"
#include "Math/TMath.h"
#include "MiniGame/AMiniGameCallbacks.h"
#include "Plugins/PPropertyParser/TPlatformText.h"
#include "UnitMovement/PathfindingNetworks/AInteriorArea.h"
#include "UnitMovement/Steering/APlayerSteer.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Components/AInventoryComponent.h"
#include "Units/Components/AInventoryGroupComponent.h"
#include "Units/Components/AInventoryItem.h"
#include "Units/Core/AUnit.h"
#include "Units/Core/AUnitManager.h"
#include "Units/Core/AUnitNameManager.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Core/AUnitType.h"
#include "Units/Core/AWindmillHelper.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Vorlen/TUtil.h"

#include "Tasks/ADevDriverTaskPrivate.h"

using namespace Vorlen;
using namespace ADevDriverPrivate;

// Logs only changes, by comparing this call's values with those kept in ms_oState.
// m_iDevRandomWatch goes through three values: 0 while no copy of the random source has been
// taken, 1 while the copy is compared at each call, and 2 once a draw has been logged.
void ADevDriverTask::Dev_UpdatePlayWatch()
{
  const TBOOL bInPlay = AMiniGameCallbacks::Get().IsInPlay();
  if (bInPlay != ms_oState.m_bDevInPlay)
    TUtil::Log(TUtil::LogType_Info, "[devkeys] controls %sat %.3f\n", bInPlay ? "" : "off ", double(ms_oState.m_fDevKeyTime));
  ms_oState.m_bDevInPlay = bInPlay;
  // Any draw changes the generator's state: its index, or its words. It is
  // watched from its seeding on, else from the key clock's start.
  ARandom* pRandom = ARandom::GetSingleton();
  if (!pRandom || ms_oState.m_iDevRandomWatch == 2) return;
  // With no copy taken yet, this call only takes one. The comparison starts with the next call, so
  // a draw made before the copy goes unlogged.
  if (ms_oState.m_iDevRandomWatch == 0)
  {
    Dev_WatchRandomSource();
    return;
  }
  // The whole generator is compared byte by byte with the copy. Equal bytes mean that nothing has
  // been drawn since the copy was taken.
  if (memcmp(&ms_oState.m_oDevRandomAtStart, &pRandom->m_oRandom, sizeof(TRandom)) == 0) return;
  ms_oState.m_iDevRandomWatch = 2;
  TUtil::Log(TUtil::LogType_Info, "[devkeys] random source drawn at %.3f\n", double(ms_oState.m_fDevKeyTime));
}

// Copies the generator as it stands and sets the watch to 1 whatever it was before. A call after a
// logged draw therefore starts a new watch, and the next draw is logged again.
void ADevDriverTask::Dev_WatchRandomSource()
{
  if (ARandom* pRandom = ARandom::GetSingleton())
  {
    // The copy is taken by value. A pointer to the live generator would compare equal to itself at
    // each look and no draw would show.
    ms_oState.m_oDevRandomAtStart = pRandom->m_oRandom;
    ms_oState.m_iDevRandomWatch = 1;
  }
}

void ADevDriverTask::Dev_LogMark()
{
  AGameState* pState = GameLoaderDevCurrentState();
  AUnit* pPlayer = GameLoaderDevPlayerUnit();
  ASteer* pSteer = pPlayer ? pPlayer->GetSteer() : TNULL;
  // The origin is kept when the player has no steer. The position is then logged as zeros, and the
  // camera's bearing below is taken round the origin.
  TVector4 vPosition(0.0f, 0.0f, 0.0f, 1.0f);
  if (pSteer) pSteer->GetPosition(vPosition);
  // The class is checked before the cast because move state and water exist on APlayerSteer only.
  // Another kind of steer logs move state -1 and in water 0.
  const TBOOL bPlayerSteer = pSteer && pSteer->IsA(&TGetClass(APlayerSteer));
  const APlayerSteer* pPlayerSteer = bPlayerSteer ? static_cast<const APlayerSteer*>(pSteer) : TNULL;
  AUnitType* pType = pPlayer ? pPlayer->GetUnitType() : TNULL;
  TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: state %s, player %s at (%.2f, %.2f, %.2f), move state %d, in water %d\n",
             double(ms_oState.m_fDevKeyTime), pState ? pState->GetClass()->GetName() : "(none)", pType ? pType->GetName().GetString() : "none",
             double(vPosition.x), double(vPosition.y), double(vPosition.z), pPlayerSteer ? TINT32(pPlayerSteer->GetState()) : -1,
             pPlayerSteer && pPlayerSteer->IsInWater() ? 1 : 0);
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL;
  if (pCamera)
  {
    // The camera's bearing round the player, degrees 0-360 from +x towards +z.
    const TVector4 vCamera = pCamera->GetPosition();
    // ATan2 gives radians from -pi to pi, and 57.295776 is 180/pi. A camera straight towards -z
    // from the player gives -90 degrees, which the next line turns into 270.
    TFLOAT fBearing = TMath::ATan2(vCamera.z - vPosition.z, vCamera.x - vPosition.x) * 57.295776f;
    if (fBearing < 0.0f) fBearing += 360.0f;
    TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: camera at (%.2f, %.2f, %.2f), bearing %.1f\n", double(ms_oState.m_fDevKeyTime),
               double(vCamera.x), double(vCamera.y), double(vCamera.z), double(fBearing));
  }
  if (ACameraHelper* pHelper = pCameras ? pCameras->GetCurrentCameraHelper() : TNULL)
    TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: camera helper %s\n", double(ms_oState.m_fDevKeyTime), pHelper->GetClass()->GetName());
  Dev_LogPlayerItems(pPlayer);
  Dev_LogMarkFacts(pSteer);
  Dev_LogMiniGameFacts();
  // The active launcher's milk.
  AProjectileLauncher* pLauncher = pPlayer && pPlayer->IsA(&TGetClass(AUnitPlayer)) ? static_cast<AUnitPlayer*>(pPlayer)->GetActiveLauncher() : TNULL;
  // A launcher without ammo gets no milk line, but its class is still logged below.
  if (ALaunchAmmo* pAmmo = pLauncher ? pLauncher->GetAmmo() : TNULL)
    TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: milk %d of %d\n", double(ms_oState.m_fDevKeyTime), TINT32(pAmmo->GetAmount()),
               pAmmo->GetMaxAmount());
  if (pLauncher) TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: launcher %s\n", double(ms_oState.m_fDevKeyTime), pLauncher->GetClass()->GetName());
  AUnitManager* pUnits = AUnitManager::GetSingleton();
  AUnitNameManager* pNames = AUnitNameManager::GetSingleton();
  if (pUnits)
    for (AUnitManager::UnitIterator it = pUnits->GetUnitListBegin(); it != pUnits->GetUnitListEnd(); ++it)
    {
      AUnit* pUnit = &*it;
      // The player already has his own line above, and a unit without a steer has no position to
      // read here.
      if (pUnit == pPlayer || !pUnit->GetSteer()) continue;
      TVector4 vUnit;
      pUnit->GetSteer()->GetPosition(vUnit);
      const TPString8 oName = pNames ? pNames->GetUnitName(pUnit->GetId()) : TPString8();
      TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: unit %s '%s' at (%.2f, %.2f, %.2f)\n", double(ms_oState.m_fDevKeyTime),
                 pUnit->GetUnitType() ? pUnit->GetUnitType()->GetName().GetString() : "", oName.IsEmpty() ? "" : oName.GetString(), double(vUnit.x),
                 double(vUnit.y), double(vUnit.z));
    }
  // Each regrowth type: its ripe objects and those drawn in the last frame.
  ARegrowthManager* pRegrowth = ARegrowthManager::GetSingleton();
  ARegrowthManager::Types* pTypes = ARegrowthManager::GetTypes();
  for (TINT32 t = 0; pRegrowth && pTypes && t < ARegrowthManager::GetNumTypes(); t++)
  {
    const ARegrowthManager::GrowthMapping* pMapping = pRegrowth->GetGrowthMapping(t);
    TINT32 iDrawn = 0;
    // A type without a mapping, or with a first model of 255, has no models to look up, so its
    // drawn count stays 0.
    if (pMapping && pMapping->m_uiFirstModel != 255)
    {
      // The ripe model is the last but one of the type's stages, and each model has two render
      // lists, at twice its index and the one after. With a first model of 10 and 5 stages the
      // ripe model is 13, so lists 26 and 27 are walked and their entries counted.
      const TINT32 iRipeModel = pMapping->m_uiFirstModel + pMapping->m_iNumStages - 2;
      for (TINT32 l = 2 * iRipeModel; l < 2 * iRipeModel + 2; l++)
        for (const ARegrowthManager::RenderEntry* p = pRegrowth->GetRenderList(l); p; p = p->m_pNext) iDrawn++;
    }
    ARegrowthManager::TypeLists* pLists = pRegrowth->GetTypeLists(t);
    TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: regrowth '%s' empty %d ripe %d drawn %d\n", double(ms_oState.m_fDevKeyTime),
               pTypes->GetName(t), pLists ? TINT32(pLists->m_oEmpty.Size()) : 0, pRegrowth->CountTypeObjectsAtStage(101, t), iDrawn);
  }
  // The magic-bean plants: stage, shown height and their area.
  ASimPersistData* pPersist = ASimPersistData::GetSingleton();
  // The plant array is indexed by the same number that GetPlantArea takes, so one index must mean
  // the same plant in both.
  for (TINT32 i = 0; pPersist && pPersist->GetPlants() && i < ALadderBeansGame::NUM_PLANTS; i++)
  {
    const ASimPersistData::Plant& rPlant = pPersist->GetPlants()[i];
    char szArea[ALadderBeansGame::AREA_NAME_SIZE];
    // szArea is printed even when no area comes back, so the line "missing" still names the area
    // that was looked for. The buffer has to hold a terminated name in both cases.
    const AInteriorArea* pArea = ALadderBeansGame::GetPlantArea(TUINT32(i), szArea);
    TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: plant %d stage %d height %.2f %s %s\n", double(ms_oState.m_fDevKeyTime), i,
               TINT32(rPlant.m_iStage), double(rPlant.m_fHeightSum), szArea,
               !pArea ? "missing" : pArea->HasFlag(ALadderBeansGame::AREA_CLOSED) ? "closed" : "open");
  }
  if (AInstanceLightingHelper* pLighting = AInstanceLightingHelper::GetSingleton())
    TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: lighting spheres shade %d light %d\n", double(ms_oState.m_fDevKeyTime),
               pLighting->GetNumShadeSpheres(), pLighting->GetNumLightSpheres());
  // The bike ride's state; the farm windmills' blade angles.
  if (ABikeManager* pBikes = ABikeManager::GetSingleton())
    TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: bike ride state %d active %d, bikes %d racks %d\n", double(ms_oState.m_fDevKeyTime),
               pBikes->GetState(), pBikes->IsActive() ? 1 : 0, pBikes->GetNumBikes(), pBikes->GetNumRacks());
  // The class must be ASimState itself, not one derived from it, before the cast. While a
  // mini-game's result screen stands for the current state, as GameLoaderDevCurrentState arranges,
  // no windmill lines are written.
  AWindmillHelper* pProps = pState && pState->GetClass() == &TGetClass(ASimState) ? static_cast<ASimState*>(pState)->GetFarmProps() : TNULL;
  for (TINT32 i = 0; pProps && i < pProps->GetNumWindmills(); i++)
    TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: windmill %d blades %.2f\n", double(ms_oState.m_fDevKeyTime), i,
               double(pProps->GetWindmill(i).m_fBladesAngle));
  Dev_LogMarkTexts();
  // The marks and the timed checks share Dev_LogOffScreen. The prefix built here tells their lines
  // apart in the log.
  if (Dev_HasOption("-devhudbounds"))
  {
    char szAt[48];
    snprintf(szAt, sizeof(szAt), "[devkeys] mark at %.1f", double(ms_oState.m_fDevKeyTime));
    Dev_LogOffScreen(szAt);
  }
  // Flushed once at the end of the block, so that the mark's output does not wait in the stdout
  // buffer if the run is stopped soon after.
  Flush();
}

namespace {

// A text in quotes on a log line: a quote, a backslash and a line feed
// written as \", \\ and \n.
TString8 EscapedText(const TWCHAR* a_wszText)
{
  // Working on single bytes is sound after the conversion: in UTF-8 the bytes of a character
  // outside ASCII are all 0x80 or above, so none of them can be taken for a quote, a backslash or
  // a line feed. A null text gives an empty string.
  const TString8 oText = a_wszText ? UTF16ToUTF8(a_wszText) : TString8();
  TString8 oEscaped;
  for (const char* p = oText.GetString(); *p; p++)
  {
    // Only the backslash is added here; the character itself follows through the last branch
    // below. The text a"b becomes a\"b, five characters from three.
    if (*p == '"' || *p == '\\') oEscaped.Concat("\\", 1);
    if (*p == '\n')
      oEscaped.Concat("\\n", 2);
    else
      oEscaped.Concat(p, 1);
  }
  return oEscaped;
}

// The callback that Dev_LogOffScreen gives to AGUI2OffScreen::Find. a_pAt is the caller's line
// prefix passed through as void*, so it must point to a terminated string that lives as long as
// the search.
void LogOffScreenElement(const AGUI2OffScreen::Element& a_rBox, void* a_pAt)
{
  // Elements of other kinds give null here and are logged with empty quotes, which keeps the
  // line's fields the same for each kind.
  const AGUI2TextBox* pText = dynamic_cast<const AGUI2TextBox*>(a_rBox.pElement);
  TUtil::Log(TUtil::LogType_Info,
             "%s: off screen %s \"%s\" (%.1f, %.1f)-(%.1f, %.1f) origin (%.1f, %.1f) size %.1f x %.1f axes (%.3f, %.3f) (%.3f, %.3f)"
             " parent origin (%.1f, %.1f) size %.1f x %.1f axes (%.3f, %.3f) (%.3f, %.3f)\n",
             static_cast<const char*>(a_pAt), AGUI2OffScreen::GetKind(*a_rBox.pElement),
             EscapedText(pText ? pText->GetText() : TNULL).GetString(), double(a_rBox.fLeft), double(a_rBox.fTop), double(a_rBox.fRight),
             double(a_rBox.fBottom), double(a_rBox.vOrigin.x), double(a_rBox.vOrigin.y), double(a_rBox.fWidth), double(a_rBox.fHeight),
             double(a_rBox.vXAxis.x), double(a_rBox.vXAxis.y), double(a_rBox.vYAxis.x), double(a_rBox.vYAxis.y), double(a_rBox.vParentOrigin.x),
             double(a_rBox.vParentOrigin.y), double(a_rBox.fParentWidth), double(a_rBox.fParentHeight), double(a_rBox.vParentXAxis.x),
             double(a_rBox.vParentXAxis.y), double(a_rBox.vParentYAxis.x), double(a_rBox.vParentYAxis.y));
}

}  // namespace

void ADevDriverTask::Dev_LogOffScreen(const char* a_szAt)
{
  // Each shown GUI element reaching past the screen: its box in pixels,
  // its origin, its own size and its axes on the screen, and its parent's.
  AGUI2* pGUI = AGUI2::GetSingleton();
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  // The boxes are measured against the size of the display, so nothing can be checked before the
  // display is created or while there is no root element.
  if (!pGUI || !pGUI->GetRootElement() || !pRenderer || !pRenderer->IsDisplayCreated()) return;
  const TRenderInterface::DISPLAYPARAMS* pParams = pRenderer->GetCurrentDisplayParams();
  TUtil::Log(TUtil::LogType_Info, "%s: screen %ux%u\n", a_szAt, pParams->uiWidth, pParams->uiHeight);
  // The cast only fits the prefix to the callback's void* parameter. LogOffScreenElement reads it
  // as const again and does not write to it.
  AGUI2OffScreen::Find(*pGUI->GetRootElement(), TFLOAT(pParams->uiWidth), TFLOAT(pParams->uiHeight), LogOffScreenElement,
                       const_cast<char*>(a_szAt));
}

// a_fBefore is the key clock before its latest step, so m_fDevKeyTime must have been advanced by
// the time of this call. With both equal no check is ever made.
void ADevDriverTask::Dev_UpdateHudBoundsChecks(TFLOAT a_fBefore)
{
  // Besides the marks, a look every quarter second of the key clock.
  if (!Dev_HasOption("-devhudbounds")) return;
  const TFLOAT fNow = ms_oState.m_fDevKeyTime;
  // Both times are cut down to whole steps, and a check is made only when the step number changes.
  // With steps of 0.25, going from 1.20 to 1.27 moves from step 4 to step 5 and logs; going from
  // 1.27 to 1.30 stays in step 5. A long frame that crosses several steps logs once.
  if (TINT32(fNow / DEV_HUD_BOUNDS_STEP) == TINT32(a_fBefore / DEV_HUD_BOUNDS_STEP)) return;
  char szAt[48];
  snprintf(szAt, sizeof(szAt), "[devhudbounds] check at %.2f", double(fNow));
  Dev_LogOffScreen(szAt);
}

void ADevDriverTask::Dev_LogMarkTexts()
{
  // Each text drawn in the last frame, in quotes.
  for (TINT32 i = 0; i < AGUI2DrawnTexts::GetNumTexts(); i++)
    TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: text \"%s\"\n", double(ms_oState.m_fDevKeyTime),
               EscapedText(AGUI2DrawnTexts::GetText(i)).GetString());
}

// These lines have the form "fact name value", the same as those of Dev_LogMiniGameFacts, so both
// kinds can be read from the log in one way.
void ADevDriverTask::Dev_LogMarkFacts(ASteer* a_pPlayerSteer)
{
  // The player's facing, degrees 0-360 from +x towards +z; his money; the
  // unlocked flags.
  if (a_pPlayerSteer)
  {
    TVector4 vFacing;
    a_pPlayerSteer->GetFacing(vFacing);
    TFLOAT fFacing = TMath::ATan2(vFacing.z, vFacing.x) * 57.295776f;
    // Brings the angle into 0-360: -90 becomes 270. A tiny negative angle such as -0.02 becomes
    // 359.98, which one decimal would print as 360.0, hence the check that follows.
    if (fFacing < 0.0f) fFacing += 360.0f;
    // A hair below a full turn prints as 0.
    if (fFacing >= 359.95f) fFacing = 0.0f;
    TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: fact facing %.1f\n", double(ms_oState.m_fDevKeyTime), double(fFacing));
  }
  if (APlayerSimProfile* pProfile = GameLoaderDevMainProfile())
    TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: fact money %d\n", double(ms_oState.m_fDevKeyTime), pProfile->GetPickups());
  // The games and rewards the player has opened.
  if (APlayerProgress* pProgress = APlayerProgress::GetSingleton())
    TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: fact unlocked %u\n", double(ms_oState.m_fDevKeyTime), pProgress->GetUnlockedFlags());
}

void ADevDriverTask::Dev_LogPlayerItems(AUnit* a_pPlayer)
{
  // Every stack of the player's inventory, group by group.
  AInventoryGroupComponent* pGroups = a_pPlayer ? a_pPlayer->GetComponent<AInventoryGroupComponent>() : TNULL;
  // The plain inventory is looked up only when the unit has no group component. It is then treated
  // as a single group, so one loop serves both cases.
  AInventoryComponent* pSingle = a_pPlayer && !pGroups ? a_pPlayer->GetComponent<AInventoryComponent>() : TNULL;
  const TINT32 iGroups = pGroups ? pGroups->GetGroupCount() : (pSingle ? 1 : 0);
  for (TINT32 iGroup = 0; iGroup < iGroups; iGroup++)
  {
    AInventoryComponent* pInventory = pGroups ? pGroups->GetGroupAt(iGroup) : pSingle;
    // Neither a missing inventory nor an empty place ends the listing: the first skips its group,
    // the second only its own line.
    for (TINT32 i = 0; pInventory && i < pInventory->GetItemCount(); i++)
      if (AInventoryItem* pItem = pInventory->GetItem(i))
        TUtil::Log(TUtil::LogType_Info, "[devkeys] mark at %.1f: item %s %d\n", double(ms_oState.m_fDevKeyTime), pItem->GetTypeName().GetString(),
                   pItem->GetCount());
  }
}
