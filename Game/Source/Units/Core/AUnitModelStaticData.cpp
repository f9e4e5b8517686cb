/*
 * Reads the model names of a unit type from a property block into an array and builds an
 * animatable object from the first of them. Parse gives the array its capacity and count before it
 * writes any name, because indexing is checked against the capacity. CreateFirstModel later
 * fetches the parsed record from the unit type by class and looks up entry 0 with the object
 * manager.
 */
#include "Units/Core/AUnitModelStaticData.h"

#include "Animation/AAnimatableObjectManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Core/AUnitType.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AUnitModelStaticData, AUnitStaticData, 0, 1)

void AUnitModelStaticData::ModelNameArray::SetCapacity(TINT32 a_iCapacity)
{
  if (a_iCapacity <= 0)
  {
    delete[] m_pNames;
    m_pNames = TNULL;
    m_iCount = 0;
    m_iCapacity = 0;
    return;
  }
  TPString8* pNames = new TPString8[a_iCapacity];
  // With 3 names, a new capacity of 2 keeps the first two, and a capacity of 5 keeps all three and
  // leaves two default names behind them.
  const TINT32 iKept = m_iCount < a_iCapacity ? m_iCount : a_iCapacity;
  // The names are copied before the old storage is deleted, since it is their only source.
  for (TINT32 i = 0; i < iKept; i++) pNames[i] = m_pNames[i];
  delete[] m_pNames;
  m_pNames = pNames;
  m_iCapacity = a_iCapacity;
  if (m_iCount > a_iCapacity) m_iCount = a_iCapacity;
}

void AUnitModelStaticData::ModelNameArray::SetCount(TINT32 a_iCount)
{
  // With a capacity of 4, a count of 9 becomes 4 and -1 becomes 0. Nothing is allocated here, so
  // SetCapacity has to come first.
  m_iCount = a_iCount < 0 ? 0 : (a_iCount > m_iCapacity ? m_iCapacity : a_iCount);
}

TPString8& AUnitModelStaticData::ModelNameArray::operator[](TINT32 a_iIndex)
{
  static TPString8 s_oNone;
  // The shared fallback is writable, so it is emptied on each bad access; otherwise text written
  // through an earlier bad index would show up here.
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex < m_iCapacity)) return s_oNone = TPString8();
  return m_pNames[a_iIndex];
}

const TPString8& AUnitModelStaticData::ModelNameArray::operator[](TINT32 a_iIndex) const
{
  static const TPString8 s_oNone;
  if (!TVERIFY(a_iIndex >= 0 && a_iIndex < m_iCapacity)) return s_oNone;
  return m_pNames[a_iIndex];
}

TBOOL AUnitModelStaticData::Parse(const PBProperties* a_pProperties)
{
  if (!a_pProperties) return TTRUE;
  const PBPropertyValue* pValue = a_pProperties->GetProperty("Models");
  // "Model" is read only when "Models" is absent altogether; a "Models" value of the wrong type
  // does not fall back to it.
  if (!pValue) pValue = a_pProperties->GetProperty("Model");
  if (!pValue) return TTRUE;

  if (pValue->GetType() == PBPropertyValue::Type::Array)
  {
    const PBPropertyValueArray* pArray = pValue->GetArray();
    const TUINT32 uiSize = pArray ? pArray->GetSize() : 0;
    // False makes AUnitType::ParseStaticData delete this record instead of listing it.
    if (uiSize < 1) return TFALSE;
    m_oModelNames.SetCapacity(TINT32(uiSize));
    m_oModelNames.SetCount(TINT32(uiSize));
    for (TUINT32 i = 0; i < uiSize; i++)
    {
      const PBPropertyValue* pName = pArray->GetValue(i);
      // An entry that is no string keeps its slot and still counts, so the indices stay in step
      // with the data.
      if (pName && pName->GetType() == PBPropertyValue::Type::String)
        m_oModelNames[TINT32(i)] = pName->GetPString();
      else
        TUtil::Log(TUtil::LogType_Warning, "AUnitModelStaticData: model name %u is no string\n", i);
    }
    return TTRUE;
  }
  if (pValue->GetType() == PBPropertyValue::Type::String)
  {
    m_oModelNames.SetCapacity(1);
    m_oModelNames.SetCount(1);
    m_oModelNames[0] = pValue->GetPString();
  }
  return TTRUE;
}

AAnimatableObject* AUnitModelStaticData::CreateFirstModel(const AUnitType* a_pType)
{
  const AUnitModelStaticData* pData = a_pType ? static_cast<const AUnitModelStaticData*>(a_pType->GetStaticData(&TGetClass(AUnitModelStaticData))) : TNULL;
  AAnimatableObjectManager* pObjects = AAnimatableObjectManager::GetSingleton();
  if (!pData || pData->GetNumModelNames() <= 0 || !pObjects) return TNULL;
  AAnimatableObjectType* pType = pObjects->FindAnimatableObjectType(pData->GetModelName(0));
  return pType ? pObjects->CreateAnimatableObject(pType, TNULL, 0) : TNULL;
}
