// A thing of the world with components. Least version: only what its callers need so far.
#pragma once

#include "Units/AUnitComponent.h"
#include "Vorlen/T2Vector.h"

class AUnit : public Vorlen::TObject
{
  TDECLARE_CLASS(AUnit, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_COMPONENTS = 16;

  AUnit() = default;
  ~AUnit() override = default;

  // The first component whose class is a_pClass or derives from it.
  AUnitComponent* GetComponent(const Vorlen::TClass* a_pClass) const;
  template <class C>
  C* GetComponent() const
  {
    return static_cast<C*>(GetComponent(&TGetClass(C)));
  }
  // The unit does not own its components here.
  void AddComponent(AUnitComponent* a_pComponent);

private:
  Vorlen::T2Vector<AUnitComponent*, MAX_COMPONENTS> m_aComponents;
};
