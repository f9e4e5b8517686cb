// A small per-object policy that chooses, each frame, which named animations
// an animatable object plays. One controller is made per controller type of
// the object's type, by the controller class the type names.
#pragma once

#include "Vorlen/T2DList.h"
#include "Vorlen/TObject.h"

class AAnimControllerType;
class AAnimatableObject;
class ANamedAnimation;
class AUnit;
class AVorlenAnimationInterface;
class AVorlenAnimationRef;
namespace Vorlen {
class TPString8;
}

class AAnimController : public Vorlen::TObject, public Vorlen::T2GenericDList::Node
{
  TDECLARE_CLASS(AAnimController, Vorlen::TObject)

public:
  AAnimController() : m_pUnit(TNULL), m_pAnimatableObject(TNULL), m_pType(TNULL), m_bDisabled(0) {}
  ~AAnimController() override = default;

  // Stores the three and returns OnCreate.
  Vorlen::TBOOL Create(AUnit* a_pUnit, AAnimatableObject* a_pObject, AAnimControllerType* a_pType);

  virtual Vorlen::TBOOL OnCreate() { return TTRUE; }
  virtual void OnUpdate(Vorlen::TFLOAT a_fDeltaTime) {}
  // Whether an animation requested from outside has control.
  virtual Vorlen::TBOOL IsOverridden(Vorlen::TUINT32 a_uiUnused) const { return TTRUE; }
  // Asked before a requested animation plays; false vetoes it.
  virtual Vorlen::TBOOL OnAnimationRequested(ANamedAnimation* a_pNamedAnimation) { return TTRUE; }

  AVorlenAnimationInterface& GetAnimationInterface() const;
  // Plays the animation on the object when its current set has it (a
  // negative weight takes the default); the entry as the interface gives it,
  // or null.
  AVorlenAnimationRef* PlayIfInSet(const Vorlen::TPString8& a_rName, Vorlen::TFLOAT a_fWeight = -1.0f) const;
  static AVorlenAnimationRef* PlayIfInSet(AVorlenAnimationInterface& a_rInterface, const Vorlen::TPString8& a_rName, Vorlen::TFLOAT a_fWeight = -1.0f);
  AUnit* GetUnit() const { return m_pUnit; }
  AAnimatableObject* GetAnimatableObject() const { return m_pAnimatableObject; }
  AAnimControllerType* GetType() const { return m_pType; }
  Vorlen::TBOOL IsDisabled() const { return m_bDisabled != 0; }
  void SetDisabled(Vorlen::TBOOL a_bDisabled) { m_bDisabled = a_bDisabled ? 1 : 0; }

protected:
  AUnit* m_pUnit;
  AAnimatableObject* m_pAnimatableObject;
  AAnimControllerType* m_pType;
  Vorlen::TUINT8 m_bDisabled;
};
