// The veggie-patch defender's fixed models and the player's gear: the two
// prompt arrows, the gate and the scarecrow (each with a collision mesh),
// the fence boards at the "fncb02" locators, the player's launchers, his
// sunglasses and target arrows; and the bobbing prompt arrow.
#include <string.h>

#include "Assets/AModelInstance.h"
#include "Assets/AModelRepos.h"
#include "Math/TMath.h"
#include "Math/TMatrix44.h"
#include "MiniGame/AMiniGameSceneObjects.h"
#include "MiniGame/VeggiePatchDefender/AVeggiePatchDefenderGame.h"
#include "Physics/ACollisionObjectMesh.h"
#include "Player/APlayerProfileManager.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "Units/Core/AUnitPlayer.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AProjectileLauncher.h"

using namespace Vorlen;

namespace {

// Handed to the scene along with each fixed model, so the model goes back to the repository when
// the scene releases it.
void VeggieModelRelease(void* a_pModel)
{
  if (AModelRepos* pRepos = AModelRepos::GetSingleton()) pRepos->DestroyModelInstance(static_cast<AModelInstance*>(a_pModel));
}

}  // namespace

// Makes a model, gives it to the scene and returns a pointer the scene owns, or null if it could
// not be made. Without a locator the model stays hidden and unplaced, as the prompt arrows need
// until ShowPromptArrow sets their transform.
AModelInstance* AVeggiePatchDefenderGame::CreateFixedModel(const char* a_szModel, const char* a_szLocator, TBOOL a_bSkinLighting)
{
  AModelRepos* pRepos = AModelRepos::GetSingleton();
  AModelInstance* pModel = pRepos ? pRepos->InstantiateNewModel(TPString8(a_szModel), TNULL) : TNULL;
  if (!pModel) return TNULL;
  GetScene().Add(pModel, VeggieModelRelease);
  pModel->SetVisible(a_szLocator != TNULL);
  if (!a_bSkinLighting) pModel->DisableSkinHDLighting();
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton(); pTerrain && a_szLocator)
  {
    TMatrix44 oTransform;
    pTerrain->GetLocatorTransform(a_szLocator, oTransform);
    pModel->SetTransform(oTransform);
  }
  return pModel;
}

// The collision goes before the model in the scene's reverse release.
ACollisionObjectMesh* AVeggiePatchDefenderGame::CreateCollision(AModelInstance* a_pModel)
{
  // Accepts the null that CreateFixedModel returns on failure, so CreateFixedModels can chain the
  // two calls without a test.
  if (!a_pModel || !a_pModel->GetSceneObject()) return TNULL;
  // Built after the model has been given its locator's transform; the scene owns the mesh.
  ACollisionObjectMesh* pMesh = new ACollisionObjectMesh;
  pMesh->CreateFromSceneObject(a_pModel->GetSceneObject());
  GetScene().AddOwned(pMesh);
  return pMesh;
}

void AVeggiePatchDefenderGame::CreateFixedModels()
{
  for (AModelInstance*& rpArrow : m_apPromptArrows) rpArrow = CreateFixedModel("data\\models\\veggie_arrow", TNULL, TTRUE);
  m_pGate = CreateFixedModel("data\\models\\fncveggate", "fncveggate", TFALSE);
  m_pGateCollision = CreateCollision(m_pGate);
  m_pScarecrow = CreateFixedModel("data\\models\\scarecrow_day", "scarecrow", TTRUE);
  m_pScarecrowCollision = CreateCollision(m_pScarecrow);
  m_iNumBoards = 0;
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  const ATerrainLocatorList* pLocators = pTerrain ? pTerrain->GetLocatorList() : TNULL;
  for (TINT32 i = 0; pLocators && i < pLocators->GetNumLocators(); i++)
  {
    const char* szName = pLocators->GetLocatorName(i);
    // The first six characters pick the locators, so "fncb02_07" gets a board; "fncb02_01" is left
    // out by its full name.
    if (!szName || strncmp(szName, "fncb02", 6) != 0 || strcmp(szName, "fncb02_01") == 0) continue;
    if (CreateFixedModel("data\\models\\fncb02", szName, TFALSE)) m_iNumBoards++;
  }
}

// The milk of kind 1 and the thrown thieves of kind 3; the sunglasses and
// the target arrows.
void AVeggiePatchDefenderGame::ArmPlayer()
{
  // Launcher 0 must be active before the ammo is set below, as DisarmPlayer looks for the game's
  // ammo on launcher 0. The player must exist: SetUpPlayer returns before this call if he does
  // not.
  if (m_pPlayer->GetActiveLauncher() != m_pPlayer->GetLauncher(0)) m_pPlayer->SelectLauncher(0, TFALSE);
  m_oVeggieAmmo.SetProjectileType(THROWN_PROJECTILE_TYPE);
  if (AProjectileLauncher* pLauncher = m_pPlayer->GetActiveLauncher())
  {
    if (ALaunchAmmo* pMilk = pLauncher->GetAmmo()) pMilk->SetProjectileType(MILK_PROJECTILE_TYPE);
    // The launcher is given the address of a member of this game, so DisarmPlayer has to take it
    // back before the game goes.
    pLauncher->SetUnitAmmo(&m_oVeggieAmmo);
  }
  // Made once; a repeated set-up keeps the pair he wears.
  if (!m_pSunglasses)
  {
    APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
    const TBOOL bFemale = pProfiles && pProfiles->GetMainGender() == 1;
    m_pSunglasses = AMiniGameSceneObjects::CreateOnHead(GetScene(), m_pPlayer->GetAnimatableObject(), "sunglasses1", bFemale ? "americanf_loc" : TNULL);
  }
  m_oTargetArrows.Create(m_pPlayer, 50.0f, &GetHudLayer());
}

void AVeggiePatchDefenderGame::DisarmPlayer()
{
  // The ammo is removed only if it is still this game's, so another set in the meantime is left in
  // place. This needs m_pPlayer, which OnGameRemoval therefore clears later.
  if (m_pPlayer)
    if (AProjectileLauncher* pLauncher = m_pPlayer->GetLauncher(0); pLauncher && pLauncher->GetUnitAmmo() == &m_oVeggieAmmo) pLauncher->SetUnitAmmo(TNULL);
  // The scene destroys them.
  AMiniGameSceneObjects::TakeOffHead(m_pSunglasses, m_pPlayer ? m_pPlayer->GetAnimatableObject() : TNULL);
  m_pSunglasses = TNULL;
  m_oTargetArrows.SetEnabled(TFALSE);
  // Just the pointers are dropped from here on; destroying the models here as well would release
  // them twice.
  for (AModelInstance*& rpArrow : m_apPromptArrows) rpArrow = TNULL;
  m_pGate = m_pScarecrow = TNULL;
  m_pGateCollision = m_pScarecrowCollision = TNULL;
  m_iNumBoards = 0;
}

// UpdatePrompt calls this first each time, so an arrow stays visible only while a target is found
// again.
void AVeggiePatchDefenderGame::HidePromptArrows()
{
  for (AModelInstance* pArrow : m_apPromptArrows)
    if (pArrow) pArrow->SetVisible(TFALSE);
}

// The second arrow, opaque, turning once in 2 s and bobbing once a second
// at the point.
void AVeggiePatchDefenderGame::ShowPromptArrow(const TVector4& a_rPoint)
{
  AModelInstance* pArrow = m_apPromptArrows[1];
  if (!pArrow) return;
  const TFLOAT fElapsed = GetElapsedTime();
  TMatrix44 oMatrix = TMatrix44::IDENTITY;
  // Tipped a quarter turn about x first and then spun about y; in the other order the tip would
  // not stay fixed while the arrow turns.
  oMatrix.RotateX(TMath::HALF_PI);
  // The angle grows by pi a second, so a full turn of 2 pi takes 2 s.
  oMatrix.RotateY(fElapsed * TMath::PI);
  // Up is -y, so the sine is subtracted: after 0.25 s the arrow is 0.25 units above the point,
  // after 0.75 s as far below it.
  oMatrix.SetTranslation(TVector4(a_rPoint.x, a_rPoint.y - 0.25f * TMath::Sin(fElapsed * TMath::TWO_PI), a_rPoint.z, 1.0f));
  pArrow->SetTransform(oMatrix);
  pArrow->SetVisible(TTRUE);
  pArrow->SetOpacity(1.0f);
}
