/*
 * Creates animatable objects through their manager and hands each to a scene together with a
 * release function that gives it back to the manager. The attaching and detaching helpers change
 * only where an object hangs, not who destroys it.
 */
#include "MiniGame/AMiniGameSceneObjects.h"

#include "Animation/AAnimatableObject.h"
#include "Animation/AAnimatableObjectManager.h"
#include "MiniGame/AMiniGameScene.h"
#include "Math/TQuaternion.h"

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
  // The manager is looked up again at release time instead of being captured, since a captureless
  // lambda is what converts to the scene's plain function pointer; with the manager gone, nothing
  // is done.
  a_rScene.Add(pObject, [](void* a_pAny) {
    if (AAnimatableObjectManager* pManager = AAnimatableObjectManager::GetSingleton())
      pManager->DestroyAnimatableObject(static_cast<AAnimatableObject*>(a_pAny));
  });
  return pObject;
}

AAnimatableObject* AMiniGameSceneObjects::CreateOnHead(AMiniGameScene& a_rScene, AAnimatableObject* a_pHead, const char* a_szType, const char* a_szOwnBone)
{
  if (!a_pHead) return TNULL;
  AAnimatableObject* pObject = Create(a_rScene, a_szType);
  if (!pObject) return TNULL;
  // The manager needs no null check here, because Create could not have returned an object without
  // it.
  AAnimatableObjectManager::GetSingleton()->AttachObjectToBone(pObject, a_pHead, TPString8(a_szOwnBone ? a_szOwnBone : ""), TPString8("c_head"),
                                                               TVector4(0.0f, 0.0f, 0.0f, 0.0f), TQuaternion::IDENTITY, 1.0f);
  pObject->SetVisible(TTRUE, TTRUE);
  return pObject;
}

void AMiniGameSceneObjects::TakeOffHead(AAnimatableObject* a_pObject, AAnimatableObject* a_pHead)
{
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  // The scene's entry stays, so an object taken off the head is still destroyed when the scene is
  // released.
  if (pObjects && a_pObject && a_pHead) pObjects->DetachObject(a_pObject, a_pHead);
}
