// Animatable objects a game makes for its scene: created by type name and
// put in the scene, which destroys them in reverse on the state's removal.
#pragma once

#include "Core/Types.h"

class AAnimatableObject;
class AMiniGameScene;

class AMiniGameSceneObjects
{
public:
  // Null when the type is unknown; the object's model flag is set as asked.
  static AAnimatableObject* Create(AMiniGameScene& a_rScene, const char* a_szType, Vorlen::TBOOL a_bFlag1);
  // The same with the model's flag left as it is.
  static AAnimatableObject* Create(AMiniGameScene& a_rScene, const char* a_szType);
  // An object of the type made for the scene and shown on the head's
  // "c_head" bone, hung by its own bone (none for null); null when the type
  // is unknown or there is no head.
  static AAnimatableObject* CreateOnHead(AMiniGameScene& a_rScene, AAnimatableObject* a_pHead, const char* a_szType, const char* a_szOwnBone);
  // Takes it off the head again (both may be null).
  static void TakeOffHead(AAnimatableObject* a_pObject, AAnimatableObject* a_pHead);
};
