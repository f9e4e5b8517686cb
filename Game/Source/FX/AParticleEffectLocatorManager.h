// The particle-effect locators: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AParticleEffectLocatorManager : public Vorlen::TTask, public Vorlen::TSingleton<AParticleEffectLocatorManager>
{
  TDECLARE_CLASS(AParticleEffectLocatorManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_LOCATORS = 64;
  static constexpr Vorlen::TUINT8 LOCATOR_FLAG_ENABLED = 0x10;

  // A place that shows a particle effect type.
  struct Locator
  {
    Vorlen::TINT32 m_iEffectType;
    Vorlen::TUINT8 m_uiFlags;
  };

  AParticleEffectLocatorManager() = default;
  ~AParticleEffectLocatorManager() override = default;

  // The new locator, or null when the manager is full.
  Locator* AddLocator(Vorlen::TINT32 a_iEffectType)
  {
    if (!TVERIFY(m_iNumLocators < MAX_LOCATORS)) return TNULL;
    m_aLocators[m_iNumLocators] = Locator{a_iEffectType, 0};
    return &m_aLocators[m_iNumLocators++];
  }
  Vorlen::TINT32 GetNumLocators() const { return m_iNumLocators; }
  // The locator list emptied (the play state's end).
  void ClearLocators() { m_iNumLocators = 0; }
  Locator& GetLocator(Vorlen::TINT32 a_iIndex) { return m_aLocators[a_iIndex]; }

  // Loads one named set of locators.
  void LoadLocators(const char* a_szName) { m_iNumLocatorSets++; }
  Vorlen::TINT32 GetNumLocatorSets() const { return m_iNumLocatorSets; }

private:
  Vorlen::TINT32 m_iNumLocatorSets = 0;
  Locator m_aLocators[MAX_LOCATORS] = {};
  Vorlen::TINT32 m_iNumLocators = 0;
};
