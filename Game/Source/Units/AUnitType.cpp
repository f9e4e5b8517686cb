#include "Units/AUnitType.h"

using namespace Vorlen;

AUnitType::~AUnitType()
{
  for (TINT32 i = 0; i < m_oStaticData.Size(); i++) m_oStaticData[i]->Delete();
  m_oStaticData.Clear();
}

AUnitStaticData* AUnitType::GetStaticData(const TClass* a_pClass) const
{
  for (TINT32 i = 0; i < m_oStaticData.Size(); i++)
    if (m_oStaticData[i]->IsExactly(a_pClass)) return m_oStaticData[i];
  return TNULL;
}

void AUnitType::AddStaticData(AUnitStaticData* a_pData)
{
  const TINT32 iBefore = m_oStaticData.Size();
  m_oStaticData.PushBack(a_pData);
  if (m_oStaticData.Size() == iBefore) a_pData->Delete();
}
