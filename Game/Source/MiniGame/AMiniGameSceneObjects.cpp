#include "MiniGame/AMiniGameSceneObjects.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "MiniGame/AMiniGameScene.h"

using namespace Vorlen;

AAnimatableObject* AMiniGameSceneObjects::Create(AMiniGameScene& a_rScene, const char* a_szType, TBOOL a_bFlag1)
{
  AAnimatableObject* pObject = Create(a_rScene, a_szType);
  if (pObject) pObject->SetModelInstanceFlag1(a_bFlag1);
  return pObject;
}

AAnimatableObject* AMiniGameSceneObjects::Create(AMiniGameScene& a_rScene, const char* a_szType)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  AAnimatableObjectType* pType = pObjects ? pObjects->FindAnimatableObjectType(TPString8(a_szType)) : TNULL;
  AAnimatableObject* pObject = pType ? pObjects->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
  if (!pObject) return TNULL;
  a_rScene.Add(pObject, [](void* a_pAny) {
    if (AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton())
      pManager->DestroyAnimatableObject(static_cast<AAnimatableObject*>(a_pAny));
  });
  return pObject;
}
