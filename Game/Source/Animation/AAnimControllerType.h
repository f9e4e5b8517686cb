// The data of one animation controller, read once per animatable-object type
// from an "AnimControllerType" block and shared by every object of the type.
// Kinds are made by class name, looked up among this class's descendants.
#pragma once

#include "Vorlen/T2DList.h"
#include "Vorlen/TObject.h"

class PBProperties;

class AAnimControllerType : public Vorlen::TObject, public Vorlen::T2GenericDList::Node
{
  TDECLARE_CLASS(AAnimControllerType, Vorlen::TObject)

public:
  AAnimControllerType() = default;
  ~AAnimControllerType() override = default;

  // Reads the type's settings; the base reads nothing.
  virtual Vorlen::TBOOL Create(const PBProperties* a_pProperties) { return TTRUE; }
  // The class of the controllers this type makes.
  virtual Vorlen::TClass* GetControllerClass() const = 0;
};
