// The controller-type base and every kind of controller type, in one place
// so that every kind is registered wherever types are made by name.
#include "Animation/AAnimControllerType.h"

#include "Animation/AAlienAnimController.h"
#include "Animation/AAlienAnimControllerType.h"
#include "Animation/AAnimationDataReader.h"
#include "Animation/AAttachedAnimController.h"
#include "Animation/AAttachedAnimControllerType.h"
#include "Animation/ABasicAnimController.h"
#include "Animation/ABasicAnimControllerType.h"
#include "Animation/ABikeAnimController.h"
#include "Animation/ABikeAnimControllerType.h"
#include "Animation/ABikeCrashAnimController.h"
#include "Animation/ABikeCrashAnimControllerType.h"
#include "Animation/ACharacterAnimController.h"
#include "Animation/ACharacterAnimControllerType.h"
#include "Animation/AChasingChicksAnimController.h"
#include "Animation/AChasingChicksAnimControllerType.h"
#include "Animation/ADartThrowAnimController.h"
#include "Animation/ADartThrowAnimControllerType.h"
#include "Animation/AFallingCowAnimController.h"
#include "Animation/AFallingCowAnimControllerType.h"
#include "Plugins/PPropertyParser/PBProperties.h"

using namespace Vorlen;

// Each line names the parent class, which is what places a kind among the base's descendants when
// types are looked up by name. The base leaves GetControllerClass pure, so it cannot be
// instantiated itself. The alien type hangs under the character type and so takes over its Create;
// a new kind needs a line here and a GetControllerClass below.
TDEFINE_CLASS_NORUNTIME(AAnimControllerType, TObject, 0, 1)
TDEFINE_CLASS(ACharacterAnimControllerType, AAnimControllerType, 0, 1)
TDEFINE_CLASS(ABasicAnimControllerType, AAnimControllerType, 0, 1)
TDEFINE_CLASS(AAttachedAnimControllerType, AAnimControllerType, 0, 1)
TDEFINE_CLASS(AAlienAnimControllerType, ACharacterAnimControllerType, 0, 1)
TDEFINE_CLASS(AChasingChicksAnimControllerType, AAnimControllerType, 0, 1)
TDEFINE_CLASS(ABikeAnimControllerType, AAnimControllerType, 0, 1)
TDEFINE_CLASS(ABikeCrashAnimControllerType, AAnimControllerType, 0, 1)
TDEFINE_CLASS(ADartThrowAnimControllerType, AAnimControllerType, 0, 1)
TDEFINE_CLASS(AFallingCowAnimControllerType, AAnimControllerType, 0, 1)

TBOOL ACharacterAnimControllerType::Create(const PBProperties* a_pProperties)
{
  // Missing properties are not an error; the setting keeps its default.
  if (!a_pProperties) return TTRUE;
  // A "UserRender" of another kind leaves the setting off.
  const PBPropertyValue* pValue = a_pProperties->GetProperty("UserRender");
  // The kind is checked before the value is read as a Bool. A value of another kind is only logged
  // and creation still succeeds, so one bad entry does not cost the object its controller.
  if (pValue && pValue->GetType() == PBPropertyValue::Type::Bool)
    m_bUserRender = pValue->GetBool();
  else if (pValue)
    AAnimationDataReader::LogWrongKind(GetClass()->GetName(), "UserRender", "a Bool");
  return TTRUE;
}

// AAnimatableObject::Create instantiates the class returned by these methods, once per object. It
// must derive from AAnimController, as an object of another class is deleted there again.
TClass* ACharacterAnimControllerType::GetControllerClass() const { return &TGetClass(ACharacterAnimController); }
TClass* ABasicAnimControllerType::GetControllerClass() const { return &TGetClass(ABasicAnimController); }
TClass* AAttachedAnimControllerType::GetControllerClass() const { return &TGetClass(AAttachedAnimController); }
// Replaces the answer inherited from the character type; without it an alien type would make plain
// character controllers.
TClass* AAlienAnimControllerType::GetControllerClass() const { return &TGetClass(AAlienAnimController); }
TClass* AChasingChicksAnimControllerType::GetControllerClass() const { return &TGetClass(AChasingChicksAnimController); }
TClass* ABikeAnimControllerType::GetControllerClass() const { return &TGetClass(ABikeAnimController); }
TClass* ABikeCrashAnimControllerType::GetControllerClass() const { return &TGetClass(ABikeCrashAnimController); }
TClass* ADartThrowAnimControllerType::GetControllerClass() const { return &TGetClass(ADartThrowAnimController); }
TClass* AFallingCowAnimControllerType::GetControllerClass() const { return &TGetClass(AFallingCowAnimController); }
