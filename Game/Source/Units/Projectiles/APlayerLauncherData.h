// The launchers a player unit type may have: a bit per launcher index
// (0 the milk squirt, 1 the aimed squirt), and the indices selected first
// and second.
// Least version: only what its callers need so far.
#pragma once

#include "Units/Core/AUnitStaticData.h"

class APlayerLauncherData : public AUnitStaticData
{
  TDECLARE_CLASS(APlayerLauncherData, AUnitStaticData)

public:
  APlayerLauncherData() = default;
  ~APlayerLauncherData() override = default;

  // "EnabledLaunchers" (class names), "PrimaryLauncher" and
  // "SecondaryLauncher" (class names; -1 when not enabled); true.
  Vorlen::TBOOL Parse(const PBProperties* a_pProperties) override;

  // 0 for the milk squirt, 1 for the aimed squirt, -1 for any other name.
  static Vorlen::TINT32 GetLauncherIndex(const char* a_szClassName);
  Vorlen::TBOOL IsLauncherEnabled(Vorlen::TINT32 a_iIndex) const
  {
    return a_iIndex >= 0 && a_iIndex < 32 && (m_uiEnabledLaunchers & (1u << a_iIndex)) != 0;
  }
  Vorlen::TINT32 GetPrimaryLauncher() const { return m_iPrimaryLauncher; }
  Vorlen::TINT32 GetSecondaryLauncher() const { return m_iSecondaryLauncher; }

private:
  Vorlen::TUINT32 m_uiEnabledLaunchers = 0;
  Vorlen::TINT32 m_iPrimaryLauncher = -1;
  Vorlen::TINT32 m_iSecondaryLauncher = -1;
};
