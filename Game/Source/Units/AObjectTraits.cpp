/*
 * Packs a unit type's yes/no properties into one byte of flags, which the inline getters test.
 */
#include "Units/AObjectTraits.h"

#include "Plugins/PPropertyParser/PBProperties.h"

using namespace Vorlen;

TDEFINE_CLASS(AObjectTraits, AUnitStaticData, 0, 1)

TBOOL AObjectTraits::Parse(const PBProperties* a_pProperties)
{
  // The order must match the Flags enum: index i sets bit 1 << i, so "AutoPickup" at index 2 gives
  // 0x04, FLAG_AUTO_PICKUP.
  static const char* const s_aKeys[] = {"Heavy", "Detector", "AutoPickup", "Obstruction"};
  m_uiFlags = 0;
  if (!a_pProperties) return TTRUE;
  for (TUINT32 i = 0; i < sizeof(s_aKeys) / sizeof(s_aKeys[0]); i++)
  {
    TBOOL bValue = TFALSE;
    if (a_pProperties->GetOptionalBool(s_aKeys[i], bValue) && bValue) m_uiFlags |= TUINT8(1u << i);
  }
  return TTRUE;
}
