// The component that holds a gift given to its unit (at most one) and, every
// frame, tries to start the gift's interaction for the unit until one
// starts; then the gift is deleted.
#pragma once

#include "Units/Components/AUnitComponent.h"

class AGift;
class AGiftComponentData;

class AGiftComponent : public AUnitComponent
{
  TDECLARE_CLASS(AGiftComponent, AUnitComponent)

public:
  AGiftComponent() : m_pData(TNULL), m_pGift(TNULL) {}
  // The held gift goes with it.
  ~AGiftComponent() override;

  // The general component manager.
  AUnitComponentManager* GetManager() override;
  // The held gift's interaction, once it starts the gift is deleted.
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // False (the giver keeps it) for null or while a gift is held; otherwise
  // the component owns it, stamped now.
  Vorlen::TBOOL ReceiveGift(AGift* a_pGift);
  // The held gift, which the caller now owns; null when none.
  AGift* TakeGift();
  AGift* GetGift() const { return m_pGift; }
  void SetData(AGiftComponentData* a_pData) { m_pData = a_pData; }
  AGiftComponentData* GetData() const { return m_pData; }

private:
  AGiftComponentData* m_pData;
  AGift* m_pGift;
};
