/*
 * Reads the list of accessory model names from a unit type's properties and gives each unit of the
 * type a component built from it. ParseModelNames is static and takes the target list and a reader
 * name for its log lines, so other data classes can use it too.
 */
#include "Units/Components/AModelAttachComponentData.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Components/AModelAttachComponent.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AModelAttachComponentData, AUnitStaticData, 0, 1)

TBOOL AModelAttachComponentData::ParseModelNames(const PBProperties* a_pProperties, AUnitModelStaticData::ModelNameArray& a_rNames,
                                                 const char* a_szReader)
{
  const PBPropertyValue* pValue = a_pProperties ? a_pProperties->GetProperty("Models") : TNULL;
  // A missing or non-array property counts as success and leaves the list untouched.
  if (!pValue || pValue->GetType() != PBPropertyValue::Type::Array || !pValue->GetArray()) return TTRUE;
  const PBPropertyValueArray* pArray = pValue->GetArray();
  const TINT32 iSize = TINT32(pArray->GetSize());
  if (iSize == 0) return TFALSE;
  if (a_rNames.GetCapacity() < iSize) a_rNames.SetCapacity(iSize);
  // Sized before filling, so an entry that is no string is logged but keeps its slot, and later
  // names hold their index.
  a_rNames.SetCount(iSize);
  for (TINT32 i = 0; i < iSize; i++)
  {
    const PBPropertyValue* pName = pArray->GetValue(TUINT32(i));
    if (pName && pName->GetType() == PBPropertyValue::Type::String)
      a_rNames[i] = pName->GetPString();
    else
      TUtil::Log(TUtil::LogType_Warning, "%s: model name %d is no string\n", a_szReader, i);
  }
  return TTRUE;
}

TBOOL AModelAttachComponentData::Parse(const PBProperties* a_pProperties)
{
  return ParseModelNames(a_pProperties, m_oModelNames, "AModelAttachComponentData");
}

void AModelAttachComponentData::CreateComponent(AUnit* a_pUnit)
{
  if (!a_pUnit) return;
  AModelAttachComponent* pComponent = new AModelAttachComponent;
  // The models are made before the unit receives the component. Initialise only reads the names
  // and keeps no pointer to this data.
  pComponent->Initialise(a_pUnit, this);
  a_pUnit->AddComponent(pComponent);
}
