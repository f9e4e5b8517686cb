#include "Terrain/ATerrainInterface.h"

#include "Assets/AAssetLoader.h"
#include "Math/TMath.h"
#include "Physics/ACollisionData.h"
#include "Render/TModel.h"
#include "Render/TSceneObject.h"
#include "Terrain/ATerrainSection.h"

using namespace Vorlen;

void ATerrainInterface::CreateModelInstance(ATerrainModelNode* a_pNode, const char* a_szModelName, const char* a_szInstanceName)
{
  if (!TVERIFY(a_pNode != TNULL)) return;
  TManagedModel& rModel = a_pNode->GetManagedModel();
  if (!rModel.GetModel() && a_szModelName && a_szModelName[0])
    rModel.Create(a_szModelName, AAssetLoader::GetAssetKVZ(AAssetType_Library));
  if (!rModel.GetModel() || a_pNode->GetSceneObject()) return;
  a_pNode->SetSceneObject(rModel.CreateSceneObject(a_szInstanceName));
}

TBOOL ATerrainInterface::AddCollision(ACollisionData* a_pData)
{
  if (!TVERIFY(a_pData != TNULL) || m_oCollision.Find(a_pData) != m_oCollision.End()) return TFALSE;
  if (!TVERIFY(!m_oCollision.IsFull())) return TFALSE;
  m_oCollision.PushBack(a_pData);
  return TTRUE;
}

void ATerrainInterface::RemoveCollision(ACollisionData* a_pData)
{
  m_oCollision.FindAndErase(a_pData);
}

TBOOL ATerrainInterface::CollideRay(const TVector4& a_rStart, const TVector4& a_rDirection, TFLOAT& a_rfDistance, TUINT32 a_uiTypeMask, TBOOL a_bCull)
{
  TBOOL bHit = TFALSE;
  for (TINT32 i = 0; i < m_oCollision.Size(); i++) bHit |= m_oCollision[i]->CollideRay(a_rStart, a_rDirection, a_rfDistance, a_uiTypeMask, a_bCull);
  return bHit;
}

TFLOAT ATerrainInterface::GetGroundHeightTop(TFLOAT a_fX, TFLOAT a_fZ, TUINT32 a_uiTypeMask)
{
  TFLOAT fDistance = 80.0f;
  if (!CollideRay(TVector4(a_fX, -40.0f, a_fZ, 1.0f), TVector4::VEC_POSY, fDistance, a_uiTypeMask, TTRUE)) return 0.0f;
  return -40.0f + fDistance;
}

TFLOAT ATerrainInterface::GetGroundHeightBottom(TFLOAT a_fX, TFLOAT a_fZ, TUINT32 a_uiTypeMask)
{
  TFLOAT fDistance = 80.0f;
  if (!CollideRay(TVector4(a_fX, 40.0f, a_fZ, 1.0f), TVector4::VEC_NEGY, fDistance, a_uiTypeMask, TFALSE)) return 0.0f;
  return 40.0f - fDistance;
}

void ATerrainInterface::ScaleSpeedBySlopeSoft(TFLOAT& a_rfSpeed, const TVector4& a_rNormal, TFLOAT a_fSlopeStart, TFLOAT a_fSlopeEnd)
{
  if (a_rNormal.y <= a_fSlopeStart) return;
  if (a_rNormal.y <= a_fSlopeEnd)
  {
    a_rfSpeed = 0.0f;
    return;
  }
  a_rfSpeed *= TMath::Min(1.0f, TMath::Pow(a_rNormal.y - a_fSlopeEnd, 0.25f) / (1.0f - a_fSlopeEnd));
}
