/*
 * Defines the class records of the ammo, projectile and static data classes, and reads the static
 * data of launchers and milk from properties. Both Parse methods accept missing properties and
 * return true, leaving the fields at the values they had.
 */
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Units/Projectiles/AChasingChicksMilkProjectile.h"
#include "Units/Projectiles/AChasingChicksThrowProjectile.h"
#include "Units/Projectiles/AChickenCoopDefenderMilkProjectile.h"
#include "Units/Projectiles/AChickenCoopDefenderThrowProjectile.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/ALaunchUnitAmmo.h"
#include "Units/Projectiles/AMilkComponent.h"
#include "Units/Projectiles/AMilkPrecisionProjectile.h"
#include "Units/Projectiles/AMilkSquirtProjectileLauncher.h"
#include "Units/Projectiles/APlayerLauncherData.h"
#include "Units/Projectiles/AVeggieDefenderMilkProjectile.h"
#include "Units/Projectiles/AVeggieThrowProjectile.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(ALaunchAmmo, TObject, 0, 1)
TDEFINE_CLASS(ALaunchUnitAmmo, ALaunchAmmo, 0, 1)
TDEFINE_CLASS(AVeggieDefenderMilkProjectile, AMilkProjectile, 0, 1)
TDEFINE_CLASS(AVeggieThrowProjectile, AProjectileWithUnit, 0, 1)
TDEFINE_CLASS(AChasingChicksThrowProjectile, AProjectileWithUnit, 0, 1)
TDEFINE_CLASS(AChickenCoopDefenderThrowProjectile, AProjectileWithUnit, 0, 1)
TDEFINE_CLASS(AMilkPrecisionProjectile, AMilkProjectile, 0, 1)
TDEFINE_CLASS(AChickenCoopDefenderMilkProjectile, AMilkProjectile, 0, 1)
TDEFINE_CLASS(AChasingChicksMilkProjectile, AMilkProjectile, 0, 1)
TDEFINE_CLASS(APlayerLauncherData, AUnitStaticData, 0, 1)
TDEFINE_CLASS(AMilkComponent, AUnitStaticData, 0, 1)

// Static data

TINT32 APlayerLauncherData::GetLauncherIndex(const char* a_szClassName)
{
  // The search is limited to classes under AProjectileLauncher, so a name of some other class
  // gives -1, as a null or unknown name does. The index returned is also the launcher's bit number
  // in the enabled mask.
  TClass* pClass = a_szClassName ? TClass::Find(a_szClassName, &TGetClass(AProjectileLauncher)) : TNULL;
  if (!pClass) return -1;
  if (pClass == &TGetClass(AMilkSquirtProjectileLauncher)) return 0;
  if (T2String8::Compare(pClass->GetName(), "AAimedSquirtProjectileLauncher") == 0) return 1;
  return -1;
}

TBOOL APlayerLauncherData::Parse(const PBProperties* a_pProperties)
{
  if (!a_pProperties) return TTRUE;
  const PBPropertyValueArray* pEnabled = TNULL;
  // The enabled list must be read before the primary and secondary launchers, which are checked
  // against the mask it builds.
  if (a_pProperties->GetOptionalArray("EnabledLaunchers", pEnabled) && pEnabled)
    for (TUINT32 i = 0; i < pEnabled->GetSize(); i++)
    {
      const PBPropertyValue* pName = pEnabled->GetValue(i);
      if (!pName || pName->GetType() != PBPropertyValue::Type::String) continue;
      const TINT32 iIndex = GetLauncherIndex(pName->GetPString().GetString());
      // Bits are added to the mask, so a name listed twice changes nothing; both launchers
      // together give 1 | 2 = 3. Entries that are not strings or not known launchers are skipped.
      if (iIndex >= 0) m_uiEnabledLaunchers |= 1u << iIndex;
    }
  TPString8 oName;
  if (a_pProperties->GetOptionalPString("PrimaryLauncher", oName))
  {
    m_iPrimaryLauncher = GetLauncherIndex(oName.GetString());
    // A launcher that is named but not enabled is dropped to -1, so naming it here does not enable
    // it.
    if (!IsLauncherEnabled(m_iPrimaryLauncher)) m_iPrimaryLauncher = -1;
  }
  if (a_pProperties->GetOptionalPString("SecondaryLauncher", oName))
  {
    m_iSecondaryLauncher = GetLauncherIndex(oName.GetString());
    if (!IsLauncherEnabled(m_iSecondaryLauncher)) m_iSecondaryLauncher = -1;
  }
  return TTRUE;
}

TBOOL AMilkComponent::Parse(const PBProperties* a_pProperties)
{
  if (!a_pProperties) return TTRUE;
  // Radians per degree, pi / 180.
  const TFLOAT fDegrees = 0.017453292f;
  a_pProperties->GetOptionalFloat("milkrechargerate", m_fRechargeRate);
  // Scaling happens only when the property was present, so a default is never multiplied. A value
  // of 10 in the data becomes about 0.1745.
  if (a_pProperties->GetOptionalFloat("milkfireaccuracy", m_fFireAccuracy)) m_fFireAccuracy *= fDegrees;
  a_pProperties->GetOptionalFloat("milkfiredelay", m_fFireDelay);
  a_pProperties->GetOptionalInt("milkmaxammo", m_iMaxAmmo);
  a_pProperties->GetOptionalFloat("milkavoidfireangle", m_fAvoidFireAngle);
  a_pProperties->GetOptionalFloat("milkfirespeed", m_fFireSpeed);
  a_pProperties->GetOptionalFloat("milkgrossoutshot", m_fGrossOutShot);
  // Converted under the same condition as the accuracy: 45 becomes about 0.785, and an absent
  // property leaves the field alone.
  if (a_pProperties->GetOptionalFloat("milkverticalangle", m_fVerticalAngle)) m_fVerticalAngle *= fDegrees;
  return TTRUE;
}
