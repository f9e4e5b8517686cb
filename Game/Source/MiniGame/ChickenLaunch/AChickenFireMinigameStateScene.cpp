// Chicken launch's scene beyond the range: the portrait, the boost feathers
// display and the centre message; the chicken's goggles and its boost
// feathers at the wings; the windmills, the ambient loops; the rings and
// level 4's coins and spectators; the rays against the collision objects;
// splashes and rumble.
#include "MiniGame/ChickenLaunch/AChickenFireMinigameState.h"

#include <stdio.h>
#include <string.h>

#include "ARandom.h"
#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "Animation/AAnimatableObjectType.h"
#include "Assets/AModel.h"
#include "Assets/AModelInstance.h"
#include "GUI/T2GUIFontManager.h"
#include "Helpers/ATreeManager.h"
#include "Locale/ALocale.h"
#include "Locale/ALocaleManager.h"
#include "Math/TMath.h"
#include "Physics/ACollisionManager.h"
#include "Physics/ACollisionObject.h"
#include "Physics/APhysics.h"
#include "Platform/DX8/ASkinMaterialHAL.h"
#include "Platform/DX8/ASysMaterialHAL.h"
#include "Platform/DX8/AWorldMaterialHAL.h"
#include "Platform/DX8/AWorldShaderHAL.h"
#include "Player/APlayerProfileManager.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Render/TMaterial.h"
#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Services/AEffectService.h"
#include "Services/ASoundService.h"
#include "Terrain/ATerrainInterface.h"
#include "Terrain/ATerrainLocatorList.h"
#include "Units/Core/ASimAnimModelHelperManager.h"
#include "Units/Core/AWindmillHelper.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace {

constexpr TINT32 kChickenTextBoost = 1045;
constexpr TINT32 kChickenCueAmbient = 135;
constexpr TINT32 kChickenMaxFeathers = 5;
const char* const kChickenWingBones[2] = {"cg_l_forearm", "cg_r_forearm"};
const char* const kChickenWindmills[3] = {"wmill_01", "wmill_02", "wmill_03"};
constexpr const char* RING_TYPE = "ormondringlarge";

// Each locator of the list whose name holds the text, by its world matrix,
// while the call returns true.
template <typename Each>
void ForEachLocatorNamed(const ATerrainLocatorList& a_rLocators, const char* a_szText, Each&& a_rEach)
{
  for (TINT32 i = 0; i < a_rLocators.GetNumLocators(); i++)
  {
    const char* szName = a_rLocators.GetLocatorName(i);
    const ATerrainLocator* pLocator = a_rLocators.GetLocator(i);
    if (!szName || !pLocator || !strstr(szName, a_szText)) continue;
    TMatrix44 oMatrix;
    a_rLocators.GetWorldMatrix(*pLocator, oMatrix);
    if (!a_rEach(oMatrix)) return;
  }
}

// Every material of every level of the object's model queued in the world
// shader's order table, drawn at that table's turn of the frame.
void DrawInWorldTable(AAnimatableObject* a_pObject, TUINT32 a_uiTable)
{
  AWorldShader* pWorld = AWorldShader::GetSingleton();
  AModelInstance* pInstance = a_pObject ? a_pObject->GetModelInstance().Get() : TNULL;
  TModel* pModel = pInstance ? pInstance->GetLoadedModel() : TNULL;
  if (!pModel || !pWorld || !pWorld->IsA(&TGetClass(AWorldShaderHAL))) return;
  TOrderTable* pTable = static_cast<AWorldShaderHAL*>(pWorld)->GetOrderTable(a_uiTable);
  for (TINT32 l = 0; l < pModel->GetNumLODs(); l++)
  {
    const TModelLOD& rLOD = pModel->GetLOD(TUINT32(l));
    for (TINT32 m = 0; rLOD.m_ppMeshes && m < rLOD.m_iNumMeshes; m++)
    {
      TMaterial* pMaterial = rLOD.m_ppMeshes[m] ? rLOD.m_ppMeshes[m]->GetMaterial() : TNULL;
      if (!pMaterial) continue;
      if (pMaterial->IsA(&TGetClass(ASkinMaterialHAL)))
        static_cast<ASkinMaterialHAL*>(pMaterial)->SetOrderTable(pTable);
      else if (pMaterial->IsA(&TGetClass(AWorldMaterialHAL)))
        static_cast<AWorldMaterialHAL*>(pMaterial)->SetOrderTable(pTable);
      else if (pMaterial->IsA(&TGetClass(ASysMaterialHAL)))
        static_cast<ASysMaterialHAL*>(pMaterial)->SetOrderTable(pTable);
    }
  }
}

// The range's locators; none while no terrain file is loaded.
ATerrainLocatorList* RangeLocators()
{
  ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton();
  return pTerrain && pTerrain->GetVIS() ? pTerrain->GetLocatorList() : TNULL;
}

}  // namespace

// The HUD: portrait, feathers and the centre message, hidden at first.
void AChickenFireMinigameState::SetUpHud()
{
  APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton();
  const char* szPicture = pProfiles ? pProfiles->GetMainProfile()->GetHideTextureName(-1, 2) : TNULL;
  m_oPortrait.Create(szPicture ? szPicture : "", AGUI2Portrait::FLAGS_LEFT);
  m_oPortrait.SetScore(0);
  m_oPortrait.SetAttachment(T2GUIATTACHMENT(0), T2GUIATTACHMENT(0));
  m_oPortrait.Hide();
  GetHudLayer().AddChildTail(m_oPortrait);
  m_oFeathers.Create(kChickenMaxFeathers);
  m_oFeathers.SetAttachment(T2GUIATTACHMENT(8), T2GUIATTACHMENT(8));
  m_oFeathers.SetShown(TFALSE);
  m_oFeathers.SetLit(0);
  GetHudLayer().AddChildTail(m_oFeathers);
  m_oMessageBox.Create(T2GUIFontManager::FindFont("Rekord18"), 0.8f * GetHudLayer().GetWidth());
  m_oMessageBox.SetAttachment(T2GUIATTACHMENT(7), T2GUIATTACHMENT(7));
  m_oMessageBox.Hide();
  GetHudLayer().AddChildTail(m_oMessageBox);
  ALocale::FormatInputTags(m_awszBoostText, TINT32(sizeof(m_awszBoostText) / sizeof(m_awszBoostText[0])), kChickenTextBoost);
  m_bHudMade = TTRUE;
}

void AChickenFireMinigameState::TearDownHud()
{
  if (!m_bHudMade) return;
  m_bHudMade = TFALSE;
  m_oMessageBox.RemoveSelf();
  m_oFeathers.RemoveSelf();
  m_oFeathers.Destroy();
  m_oPortrait.RemoveSelf();
  m_oPortrait.RemoveElements();
}

void AChickenFireMinigameState::ShowPortraitAndFeathers(TBOOL a_bShown)
{
  m_oPortrait.SetVisible(a_bShown);
  m_oFeathers.SetShown(a_bShown);
}

void AChickenFireMinigameState::ShowMessage(TINT32 a_iText)
{
  m_oMessageBox.SetText(a_iText == -1 ? m_awszBoostText : ALocaleManager::FindStringOrEmpty(a_iText));
  m_oMessageBox.Show();
}

void AChickenFireMinigameState::HideMessage() { m_oMessageBox.Hide(); }

void AChickenFireMinigameState::ShowFeathers(TINT32 a_iCount) { m_oFeathers.SetLit(a_iCount); }

void AChickenFireMinigameState::ShowBonus(TINT32 a_iBonus) { m_oPortrait.SetScore(a_iBonus); }

// The chicken's goggles at its head, its wing bones for the boost feathers.
void AChickenFireMinigameState::DressChicken()
{
  AModelInstance* pChicken = m_pChicken ? m_pChicken->GetModelInstance().Get() : TNULL;
  for (TINT32 i = 0; i < 2; i++) m_aiWingBones[i] = pChicken ? pChicken->GetBoneID(TPString8(kChickenWingBones[i])) : -1;
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  const TINT32 iHead = pChicken ? pChicken->GetBoneID(TPString8("CG_Head")) : -1;
  // The goggles go with the chicken's body: not the scene's.
  m_pGoggles = NewObject("cfp_goggles", TTRUE);
  if (m_pGoggles) m_pGoggles->SetVisible(TTRUE, TTRUE);
  if (m_pChicken)
  {
    m_pChicken->DeleteAnimControllers();
    m_pChicken->QueueAnimation(TPString8("flightloop"));
  }
  if (!m_pGoggles) return;
  // Without a body to wear them they go at once; without a head they stand
  // where the chicken was made.
  if (!m_pChicken)
  {
    DeleteObject(m_pGoggles);
    return;
  }
  if (iHead < 0 || iHead > 127)
  {
    if (AModelInstance* pInstance = m_pGoggles->GetModelInstance().Get()) pInstance->SetPositionAndDirection(m_oGame.m_vChicken, TVector4(0.0f, 0.0f, -1.0f, 0.0f));
    return;
  }
  pObjects->AttachObject(m_pGoggles, m_pChicken, -1, TINT8(iHead), TVector4(0.0f, -0.03f, 0.0f, 1.0f), TQuaternion::IDENTITY, 1.0f);
}

// The three windmills of the range, taken out with the scene.
void AChickenFireMinigameState::SetUpWindmills()
{
  ASimAnimModelHelperManager* pHelpers = ASimAnimModelHelperManager::GetSingleton();
  if (!pHelpers) return;
  AWindmillHelper* pWindmills = new AWindmillHelper;
  for (const char* szLocator : kChickenWindmills) pWindmills->AddWindmill(szLocator, 1.5f, 180.0f, 200.0f);
  pHelpers->AddModelHelper(pWindmills);
  m_pWindmills = pWindmills;
  GetScene().Add(pWindmills, [](void* a_pAny) {
    AWindmillHelper* pHelper = static_cast<AWindmillHelper*>(a_pAny);
    if (ASimAnimModelHelperManager* pManager = ASimAnimModelHelperManager::GetSingleton()) pManager->RemoveModelHelper(pHelper);
    pHelper->OnDestroy();
    delete pHelper;
  });
}

// The sequences, the ambient bank and its two loops.
void AChickenFireMinigameState::SetUpSounds(const TVector4& a_rLaunch)
{
  if (ASSeqController* pSequences = ASSeqController::GetSingleton())
  {
    pSequences->LoadSequence("cfp_overpwr_failcase.tso", a_rLaunch);
    pSequences->LoadSequence("cfp_underpwr_failcase.tso", a_rLaunch);
  }
  GetSession().LoadAmbientSounds("Data/Sound/launch.kvz");
  ASoundService& rSound = ASoundService::Get();
  m_aiAmbientCues[0] = rSound.PlayCueAtPositionEx(kChickenCueAmbient, TVector4(4.0f, -32.0f, -156.0f, 1.0f), 0.3f, TFALSE, 0.0f, -1);
  m_aiAmbientCues[1] = rSound.PlayCueAtPositionEx(kChickenCueAmbient, TVector4(-6.0f, -17.0f, -356.0f, 1.0f), 0.3f, TFALSE, 0.0f, -1);
}

// The loops go with the state (the bank with its session).
void AChickenFireMinigameState::TearDownSounds()
{
  for (TINT32& riCue : m_aiAmbientCues)
  {
    if (riCue != -1) ASoundService::Get().StopCue(riCue);
    riCue = -1;
  }
}

// Level 4: the two spectators beside the launch, facing the chicken.
void AChickenFireMinigameState::SetUpSpectators()
{
  CreateCharityActors(TFALSE);
  PlaceCharityActorsFacing(TVector4(4.52f, 0.0f, 173.0f, 1.0f), TVector4(4.52f, 0.0f, 171.0f, 1.0f), -4.5f, m_oGame.m_vChicken);
}

// Level 4's coins made anew along the route, sorted as the rings; past the
// record's capacity the rest are skipped (the record warns).
void AChickenFireMinigameState::CreateCoins()
{
  ATerrainLocatorList* pLocators = RangeLocators();
  if (pLocators)
    CreateCoins(*pLocators);
  else
  {
    FinishCollectEffects();
    DestroyCoins();
  }
}

void AChickenFireMinigameState::CreateCoins(const ATerrainLocatorList& a_rLocators)
{
  FinishCollectEffects();
  DestroyCoins();
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (!pObjects || !pObjects->FindAnimatableObjectType(TPString8("barnbuck"))) return;
  ForEachLocatorNamed(a_rLocators, "coin_", [&](TMatrix44& a_rMatrix) {
    a_rMatrix.RotateZ(RandomFloat() * 6.2831855f);
    a_rMatrix.Scale(2.0f);
    // A full record warns and keeps no more.
    const TINT32 iAt = m_oGame.AddCoin(a_rMatrix.GetTranslation());
    if (iAt < 0) return TFALSE;
    for (TINT32 k = m_oGame.m_iNumCoins - 1; k > iAt; k--) m_apCoins[k] = m_apCoins[k - 1];
    m_apCoins[iAt] = NewShownObject("barnbuck", a_rMatrix);
    return TTRUE;
  });
}

void AChickenFireMinigameState::DestroyCoins()
{
  for (AAnimatableObject*& rpCoin : m_apCoins) DeleteObject(rpCoin);
  m_oGame.m_iNumCoins = 0;
  m_oGame.m_iCoinsPassed = 0;
}

// The level's rings from the terrain's locators.
void AChickenFireMinigameState::CreateRings()
{
  const ATerrainLocatorList* pLocators = RangeLocators();
  if (pLocators)
    CreateRings(*pLocators);
  else
    DestroyRingModels();
}

// Two counter-spinning models per ring locator, turned half round about the
// locator's own z, both vectors sorted down the range; the ring model drawn
// in the world's order table 3. A model has room for 250 instances: the
// rings it cannot take both models of are skipped (warned).
void AChickenFireMinigameState::CreateRings(const ATerrainLocatorList& a_rLocators)
{
  DestroyRingModels();
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  const AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(TPString8(RING_TYPE)) : TNULL;
  const AModel* pModel = pType ? pType->GetModel() : TNULL;
  char acPattern[16];
  snprintf(acPattern, sizeof(acPattern), "%s%d", "ring_", int(m_oGame.m_iLevel == 4 ? 2 : m_oGame.m_iLevel));
  ForEachLocatorNamed(a_rLocators, acPattern, [&](TMatrix44& a_rMatrix) {
    if (pModel && pModel->GetNumInstances() > AModel::MAX_NUM_INSTANCES - 2)
    {
      TUtil::Log(TUtil::LogType_Warning, "AChickenFireMinigameState: the ring model has no room for more than %d rings; the rest skipped\n",
                 int(m_oGame.m_iNumRings));
      return TFALSE;
    }
    a_rMatrix.RotateZ(3.1415927f);
    // A full record warns and keeps no more.
    const TINT32 iAt = m_oGame.AddRing(a_rMatrix.GetTranslation());
    if (iAt < 0) return TFALSE;
    for (TINT32 k = m_oGame.m_iNumRings - 1; k > iAt; k--)
    {
      m_apRingsA[k] = m_apRingsA[k - 1];
      m_apRingsB[k] = m_apRingsB[k - 1];
    }
    m_apRingsA[iAt] = NewShownObject(RING_TYPE, a_rMatrix);
    m_apRingsB[iAt] = NewShownObject(RING_TYPE, a_rMatrix);
    return TTRUE;
  });
  DrawInWorldTable(m_apRingsA[0], 3);
}

void AChickenFireMinigameState::DestroyRingModels()
{
  for (TINT32 i = 0; i < AChickenFireGame::MAX_RINGS; i++)
  {
    DeleteObject(m_apRingsA[i]);
    DeleteObject(m_apRingsB[i]);
  }
  m_oGame.m_iNumRings = 0;
  m_oGame.m_iRingsPassed = 0;
}

void AChickenFireMinigameState::DestroyRings()
{
  DestroyRingModels();
  for (AAnimatableObject*& rpCard : m_apScoreCards) DeleteObject(rpCard);
}

// A ring's or a coin's model at its place, shown, its model flag set.
AAnimatableObject* AChickenFireMinigameState::NewShownObject(const char* a_szType, const TMatrix44& a_rTransform)
{
  AAnimatableObject* pObject = NewObject(a_szType, TTRUE);
  if (!pObject) return TNULL;
  if (AModelInstance* pInstance = pObject->GetModelInstance().Get()) pInstance->SetTransform(a_rTransform);
  pObject->SetVisible(TTRUE, TTRUE);
  return pObject;
}

void AChickenFireMinigameState::SpinCoin(TINT32 a_iCoin, TFLOAT a_fAngle)
{
  AAnimatableObject* pCoin = a_iCoin >= 0 && a_iCoin < AChickenFireGame::MAX_COINS ? m_apCoins[a_iCoin] : TNULL;
  AModelInstance* pInstance = pCoin ? pCoin->GetModelInstance().Get() : TNULL;
  if (!pInstance) return;
  TMatrix44 oMatrix;
  pInstance->GetLocalMatrix(oMatrix);
  oMatrix.RotateZ(a_fAngle);
  pInstance->SetTransform(oMatrix);
}

void AChickenFireMinigameState::CollectCoin(TINT32 a_iCoin)
{
  if (a_iCoin >= 0 && a_iCoin < AChickenFireGame::MAX_COINS && m_apCoins[a_iCoin]) StartCollectEffect(m_apCoins[a_iCoin], 1, 20.0f);
}

// A ring's two models spin against each other about their own y.
void AChickenFireMinigameState::SpinRing(TINT32 a_iRing, TFLOAT a_fAngle)
{
  if (a_iRing < 0 || a_iRing >= AChickenFireGame::MAX_RINGS) return;
  const TFLOAT afAngles[2] = {a_fAngle, -a_fAngle};
  AAnimatableObject* apModels[2] = {m_apRingsA[a_iRing], m_apRingsB[a_iRing]};
  for (TINT32 i = 0; i < 2; i++)
  {
    AModelInstance* pInstance = apModels[i] ? apModels[i]->GetModelInstance().Get() : TNULL;
    if (!pInstance) continue;
    TMatrix44 oMatrix;
    pInstance->GetLocalMatrix(oMatrix);
    oMatrix.RotateY(afAngles[i]);
    pInstance->SetTransform(oMatrix);
  }
}

// A boost's feathers at the wings that have none yet.
void AChickenFireMinigameState::StartBoostFeathers()
{
  AEffectService& rEffects = AEffectService::Get();
  AModelInstance* pChicken = m_pChicken ? m_pChicken->GetModelInstance().Get() : TNULL;
  const TINT32 iType = rEffects.FindEffectType("OrmondFeth_flight");
  for (TINT32 i = 0; i < 2; i++)
  {
    if (m_apBoostEffects[i]) continue;
    m_apBoostEffects[i] = rEffects.CreateEffect(iType, TVector4(0.0f, 0.0f, 0.0f, 1.0f), TVector4(0.0f, 0.0f, -1.0f, 0.0f));
    if (m_apBoostEffects[i] && pChicken && m_aiWingBones[i] >= 0) rEffects.AttachEffect(m_apBoostEffects[i], pChicken, m_aiWingBones[i], 1, 0);
  }
}

// Each live boost feather looks along the direction, its place kept.
void AChickenFireMinigameState::TurnBoostFeathers(const TVector4& a_rDirection)
{
  if (a_rDirection.MagnitudeSq() == 0.0f) return;
  AEffectService& rEffects = AEffectService::Get();
  for (AParticleEffect* pEffect : m_apBoostEffects)
    if (pEffect) rEffects.GetEffectMatrix(pEffect).LookAtDirection(a_rDirection, TVector4(0.0f, -1.0f, 0.0f, 0.0f));
}

void AChickenFireMinigameState::ReleaseBoostFeathers()
{
  for (AParticleEffect*& rpEffect : m_apBoostEffects)
  {
    if (rpEffect) AEffectService::Get().StopEffect(rpEffect);
    rpEffect = TNULL;
  }
}

// The collision objects on the ray, the chicken's own unit left out.
TINT32 AChickenFireMinigameState::CastObjects(const TVector4& a_rFrom, const TVector4& a_rDirection, TFLOAT a_fLength, AChickenFireHit* a_pHits,
                                              TINT32 a_iMaxHits)
{
  ACollisionManager* pCollisions = ACollisionManager::GetSingleton();
  if (!pCollisions || a_iMaxHits <= 0) return 0;
  TVector4 vDirection = a_rDirection;
  vDirection.w = 0.0f;
  if (vDirection.MagnitudeSq() == 0.0f) return 0;
  vDirection.Normalise();
  // The chicken's own unit is left out.
  ACollisionManager::HitVector oHits(GetGlobalAllocator(), a_iMaxHits, a_iMaxHits);
  AHitResult oNearest;
  pCollisions->CollideRayWithObjects(GetChickenUnit(), APhysics::ARay(a_rFrom, vDirection, a_fLength), &oHits, oNearest, 0u, 0u);
  TINT32 iCount = 0;
  for (TINT32 i = 0; i < oHits.Size() && iCount < a_iMaxHits; i++)
  {
    const AHitResult& rResult = oHits[i];
    if (!rResult.m_pObject) continue;
    AChickenFireHit& rHit = a_pHits[iCount++];
    rHit = AChickenFireHit();
    rHit.m_fDistance = rResult.m_fDistance;
    rHit.m_uiFlags = rResult.m_pObject->GetFlags();
    rHit.m_vNormal = rResult.m_vNormal;
    DescribeTree(rResult.m_pObject, rHit);
  }
  return iCount;
}

// A tree's foliage places, when the object is one of the tree manager's.
void AChickenFireMinigameState::DescribeTree(ACollisionObject* a_pObject, AChickenFireHit& a_rHit)
{
  ATreeManager* pTrees = ATreeManager::GetSingleton();
  ATreeManager::TreeInstance* pTree = pTrees ? pTrees->FindTreeByCollision(a_pObject->GetCollisionData()) : TNULL;
  if (!pTree) return;
  a_rHit.m_bTree = TTRUE;
  a_rHit.m_iNumLeaves = TMath::Min(pTrees->GetNumFOBs(pTree), AChickenFireHit::MAX_LEAVES);
  for (TINT32 i = 0; i < a_rHit.m_iNumLeaves; i++) a_rHit.m_avLeaves[i] = pTrees->GetFOBPosition(pTree, i);
}

void AChickenFireMinigameState::Splash(const TVector4& a_rPoint)
{
  AEffectService::Get().CreateSplash(a_rPoint, TVector4(0.0f, -1.0f, 0.0f, 0.0f), 1.0f, 1);
}

void AChickenFireMinigameState::Rumble() { AEffectService::Get().RumbleMainPad(1.0f, 0.5f); }

void AChickenFireMinigameState::OnTumbleOver()
{
  if (m_oGame.m_iLevel == 4) SetCharityActorsSkeletonUpdating(TFALSE);
}

// The bash winds the throw back: a press plays the pull-backs on, a pause
// of 0.35 s lets them unwind at double speed.
void AChickenFireMinigameState::ScrubPullBack(TFLOAT a_fDeltaTime, TFLOAT a_fPhaseTime)
{
  AAnimatableObject* apObjects[2] = {m_pPlayerModel, m_pChicken};
  for (TINT32 i = 0; i < 2; i++)
  {
    const TPString8 oName(PULL_BACKS[i]);
    if (!apObjects[i] || !apObjects[i]->IsAnimationPlaying(oName, 0.0f)) continue;
    if (m_afPullBackDurations[i] == -1.0f) m_afPullBackDurations[i] = apObjects[i]->GetAnimationDuration(oName);
    TFLOAT fTime = apObjects[i]->GetAnimationTime(oName);
    if (a_fPhaseTime == 0.0f)
      fTime += a_fDeltaTime;
    else if (a_fPhaseTime >= 0.35f)
      fTime -= 2.0f * a_fDeltaTime;
    fTime = TMath::Max(TMath::Min(fTime, m_afPullBackDurations[i] - 0.001f), 0.0f);
    apObjects[i]->SetAnimationTime(oName, fTime);
    m_afPullBackTimes[i] = fTime;
  }
}

// Level 4's turn start: the coins anew, the spectators moving, no pick-ups.
void AChickenFireMinigameState::StartLevelFourTurn()
{
  if (m_oGame.m_iLevel != 4) return;
  CreateCoins();
  SetCharityActorsSkeletonUpdating(TTRUE);
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) pProfiles->GetMainProfile()->SetMiniGamePickups(0);
  GetPickUpHud().SetCount(0);
}
