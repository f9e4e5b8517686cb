// One animated thing of the world, made from an animatable-object type: its
// model instance.
// Least version: only what its callers need so far.
#pragma once

#include "Assets/AModelInstance.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"

class AAnimatableObjectType;
class AUnit;

class AAnimatableObject : public Vorlen::TObject
{
  TDECLARE_CLASS(AAnimatableObject, Vorlen::TObject)

public:
  AAnimatableObject();
  // Gives the model instance back.
  ~AAnimatableObject() override;

  // False when the type's model gives no instance.
  Vorlen::TBOOL Create(AAnimatableObjectType* a_pType, AUnit* a_pUnit, Vorlen::TUINT8 a_uiCreateFlags);

  Vorlen::TObjectRef<AModelInstance>& GetModelInstance() { return m_pModelInstance; }
  AAnimatableObjectType* GetType() const { return m_pType; }
  AUnit* GetUnit() const { return m_pUnit; }

private:
  AUnit* m_pUnit;
  AAnimatableObjectType* m_pType;
  Vorlen::TObjectRef<AModelInstance> m_pModelInstance;
};
