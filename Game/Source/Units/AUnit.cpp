#include "Units/AUnit.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnit, TObject, 2, 0)

AUnitComponent* AUnit::GetComponent(const TClass* a_pClass) const
{
  for (TINT32 i = 0; i < m_aComponents.Size(); i++)
    if (m_aComponents[i] && m_aComponents[i]->IsA(a_pClass)) return m_aComponents[i];
  return TNULL;
}

void AUnit::AddComponent(AUnitComponent* a_pComponent)
{
  if (a_pComponent && !m_aComponents.IsFull()) m_aComponents.PushBack(a_pComponent);
}
