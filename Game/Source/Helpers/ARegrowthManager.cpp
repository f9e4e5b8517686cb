#include "Helpers/ARegrowthManager.h"

using namespace Vorlen;

TDEFINE_CLASS(ARegrowthManager, TObject, 1, 0)

TBOOL ARegrowthManager::SetType(TINT32 a_iType, TUINT32 a_uiFlags, const GrowthMapping& a_rMapping)
{
  if (a_iType < 0 || a_iType >= MAX_TYPES) return TFALSE;
  m_auiTypeFlags[a_iType] = a_uiFlags;
  m_aMappings[a_iType] = a_rMapping;
  return TTRUE;
}

TBOOL ARegrowthManager::HasTypeFlag(TINT32 a_iType, TUINT32 a_uiFlag) const
{
  return a_iType >= 0 && a_iType < MAX_TYPES && (m_auiTypeFlags[a_iType] & a_uiFlag) != 0;
}

const ARegrowthManager::GrowthMapping* ARegrowthManager::GetGrowthMapping(TINT32 a_iType) const
{
  return (a_iType >= 0 && a_iType < MAX_TYPES) ? &m_aMappings[a_iType] : TNULL;
}

TBOOL ARegrowthManager::AddObject(TINT32 a_iType, ACollisionObject* a_pObject)
{
  for (TINT32 i = 0; i < MAX_OBJECTS; i++)
    if (!m_apObjects[i])
    {
      m_apObjects[i] = a_pObject;
      m_aiObjectTypes[i] = a_iType;
      return TTRUE;
    }
  return TFALSE;
}

TINT32 ARegrowthManager::FindTypeOfObject(ACollisionObject* a_pObject) const
{
  if (!a_pObject) return -1;
  for (TINT32 i = 0; i < MAX_OBJECTS; i++)
    if (m_apObjects[i] == a_pObject) return m_aiObjectTypes[i];
  return -1;
}

void ARegrowthManager::TakeObject(TINT32, ACollisionObject* a_pObject)
{
  for (TINT32 i = 0; i < MAX_OBJECTS; i++)
    if (a_pObject && m_apObjects[i] == a_pObject)
    {
      m_apObjects[i] = TNULL;
      m_iNumTaken++;
    }
}
