#include "Terrain/ATerrainInterface.h"

#include "Assets/AAssetLoader.h"
#include "Math/TMath.h"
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
