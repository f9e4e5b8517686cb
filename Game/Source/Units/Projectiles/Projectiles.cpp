#include "Player/APlayerProfileManager.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Units/AUnit.h"
#include "Units/Projectiles/AAimedSquirtProjectileLauncher.h"
#include "Units/Projectiles/ALaunchAmmo.h"
#include "Units/Projectiles/AMilkComponent.h"
#include "Units/Projectiles/AMilkSquirtProjectileLauncher.h"
#include "Units/Projectiles/APlayerLauncherData.h"
#include "Units/Projectiles/AProjectileLauncher.h"
#include "Vorlen/T2String8.h"

using namespace Vorlen;

TDEFINE_CLASS(ALaunchAmmo, TObject, 0, 1)
TDEFINE_CLASS(AProjectileLauncher, TObject, 0, 1)
TDEFINE_CLASS(AMilkSquirtProjectileLauncher, AProjectileLauncher, 0, 1)
TDEFINE_CLASS(AAimedSquirtProjectileLauncher, AMilkSquirtProjectileLauncher, 0, 1)
TDEFINE_CLASS(APlayerLauncherData, AUnitStaticData, 0, 1)
TDEFINE_CLASS(AMilkComponent, AUnitStaticData, 0, 1)

// Launchers

AProjectileLauncher::~AProjectileLauncher()
{
  m_oOwner = TNULL;
}

void AProjectileLauncher::OnActivate()
{
  m_fFireTimer = GetFireDelay();
  m_iNumActivations++;
  m_bActive = TTRUE;
}

void AProjectileLauncher::OnDeactivate()
{
  m_fFireTimer = GetFireDelay();
  m_iNumDeactivations++;
  m_bActive = TFALSE;
}

void AProjectileLauncher::SetOwner(AUnit* a_pUnit)
{
  if (a_pUnit)
    a_pUnit->GetProxyRef(m_oOwner);
  else
    m_oOwner = TNULL;
}

AUnit* AProjectileLauncher::GetOwnerUnit() const
{
  AUnitProxy* pProxy = m_oOwner.Get();
  return pProxy ? pProxy->GetUnit() : TNULL;
}

void AProjectileLauncher::UpdateGender()
{
  if (APlayerProfileManager* pProfiles = APlayerProfileManager::GetSingleton()) m_eGender = pProfiles->GetMainGender();
}

AMilkSquirtProjectileLauncher::AMilkSquirtProjectileLauncher()
{
  m_fLaunchSpeed = 15.0f;
  m_pAmmo = &m_oAmmo;
}

// Static data

TINT32 APlayerLauncherData::GetLauncherIndex(const char* a_szClassName)
{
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
  if (a_pProperties->GetOptionalArray("EnabledLaunchers", pEnabled) && pEnabled)
    for (TUINT32 i = 0; i < pEnabled->GetSize(); i++)
    {
      const PBPropertyValue* pName = pEnabled->GetValue(i);
      if (!pName || pName->GetType() != PBPropertyValue::Type::String) continue;
      const TINT32 iIndex = GetLauncherIndex(pName->GetPString().GetString());
      if (iIndex >= 0) m_uiEnabledLaunchers |= 1u << iIndex;
    }
  TPString8 oName;
  if (a_pProperties->GetOptionalPString("PrimaryLauncher", oName))
  {
    m_iPrimaryLauncher = GetLauncherIndex(oName.GetString());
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
  const TFLOAT fDegrees = 0.017453292f;
  a_pProperties->GetOptionalFloat("milkrechargerate", m_fRechargeRate);
  if (a_pProperties->GetOptionalFloat("milkfireaccuracy", m_fFireAccuracy)) m_fFireAccuracy *= fDegrees;
  a_pProperties->GetOptionalFloat("milkfiredelay", m_fFireDelay);
  a_pProperties->GetOptionalInt("milkmaxammo", m_iMaxAmmo);
  a_pProperties->GetOptionalFloat("milkavoidfireangle", m_fAvoidFireAngle);
  a_pProperties->GetOptionalFloat("milkfirespeed", m_fFireSpeed);
  a_pProperties->GetOptionalFloat("milkgrossoutshot", m_fGrossOutShot);
  if (a_pProperties->GetOptionalFloat("milkverticalangle", m_fVerticalAngle)) m_fVerticalAngle *= fDegrees;
  return TTRUE;
}
