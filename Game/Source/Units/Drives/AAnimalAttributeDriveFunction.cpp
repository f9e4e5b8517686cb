/*
 * Looks up one animal attribute by name at parse time and then hands its value, or one minus it,
 * to the drive. Parse fixes the index and the inversion, and Evaluate only reads them, so one
 * instance can serve many units.
 */
#include "Units/Drives/AAnimalAttributeDriveFunction.h"

#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Core/AUnit.h"
#include "Units/Population/AAnimalAttributes.h"

using namespace Vorlen;

TDEFINE_CLASS(AAnimalAttributeDriveFunction, ADriveFunction, 0, 1)

AAnimalAttributeDriveFunction::AAnimalAttributeDriveFunction() : m_iAttribute(AAnimalAttributes::ATTRIBUTE_NUMOF), m_bInvert(TFALSE) {}

TBOOL AAnimalAttributeDriveFunction::Parse(const PBProperties* a_pProperties, TINT32&)
{
  if (!a_pProperties) return TFALSE;
  TPString8 oName;
  if (!a_pProperties->GetOptionalPString("attribute", oName)) return TFALSE;
  m_iAttribute = AAnimalAttributes::GetAttributeIndex(oName.GetCString());
  // An index outside the attribute range fails the parse, and ADriveFunction::Create then deletes
  // the function and returns null.
  if (m_iAttribute >= AAnimalAttributes::ATTRIBUTE_NUMOF) return TFALSE;
  a_pProperties->GetOptionalBool("invert", m_bInvert);
  return TTRUE;
}

void AAnimalAttributeDriveFunction::Evaluate(AUnit* a_pUnit, TUINT8*, TFLOAT& a_rfValue)
{
  AUnitComponent* pComponent = a_pUnit ? a_pUnit->GetComponentExact(&TGetClass(AAnimalAttributes)) : TNULL;
  if (!pComponent) return;
  const TFLOAT fValue = static_cast<AAnimalAttributes*>(pComponent)->GetAttribute(m_iAttribute);
  // With "invert" an attribute of 0.3 yields 0.7.
  a_rfValue = m_bInvert ? 1.0f - fValue : fValue;
}
