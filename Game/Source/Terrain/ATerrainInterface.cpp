#include "Terrain/ATerrainInterface.h"

#include "Assets/AAssetLoader.h"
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
