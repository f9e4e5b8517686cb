// The particle-effect locators: places that show an effect of the particle
// library while their flag 0x10 (LOCATOR_FLAG_ENABLED) is set. A game-system
// task: every frame an enabled locator without an effect makes one, and a
// disabled one stops its effect (its particles die out).
//
// A locator list is the file of its name in "data\Particles\LocatorLists";
// its symbol "Main" is a count and that many FileRecords (the effect type's
// name, position, direction, scale and flag byte). A damaged list adds
// nothing and says why in the log.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AParticleEffect;
class AParticleLibrary;
namespace Vorlen {
class TKVZ;
}

class AParticleEffectLocatorManager : public Vorlen::TTask, public Vorlen::TSingleton<AParticleEffectLocatorManager>
{
  TDECLARE_CLASS(AParticleEffectLocatorManager, Vorlen::TTask)

public:
  static constexpr Vorlen::TINT32 MAX_LOCATORS = 64;
  static constexpr Vorlen::TUINT8 LOCATOR_FLAG_ENABLED = 0x10;
  static constexpr Vorlen::TINT32 NAME_SIZE = 32;
  static constexpr const char* FOLDER = "data\\Particles\\LocatorLists\\";

  struct FileRecord
  {
    char szEffect[NAME_SIZE];
    Vorlen::TFLOAT afPosition[3];
    Vorlen::TFLOAT afDirection[3];
    Vorlen::TFLOAT fScale;
    Vorlen::TUINT32 uiFlags;
  };
  static_assert(sizeof(FileRecord) == 64);

  // A place that shows a particle effect type.
  struct Locator
  {
    Vorlen::TINT32 m_iEffectType;
    Vorlen::TUINT8 m_uiFlags;
    char m_szEffect[NAME_SIZE];
    Vorlen::TVector4 m_vPosition;
    Vorlen::TVector4 m_vDirection;
    Vorlen::TFLOAT m_fScale;
    AParticleEffect* m_pEffect;
  };

  AParticleEffectLocatorManager() = default;
  // Ends the locators' effects.
  ~AParticleEffectLocatorManager() override;

  // Shows and stops the locators' effects.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  // Removes the locators and ends their effects.
  Vorlen::TBOOL Reset() override;
  void ClearLocators();

  // The new locator (of an effect type of the current library), or null
  // when the manager is full.
  Locator* AddLocator(Vorlen::TINT32 a_iEffectType);
  Vorlen::TINT32 GetNumLocators() const { return m_iNumLocators; }
  Locator& GetLocator(Vorlen::TINT32 a_iIndex) { return m_aLocators[a_iIndex]; }

  // Loads the locator list of that name; false (nothing added) when it
  // cannot be read.
  Vorlen::TBOOL LoadLocators(const char* a_szName);
  // Adds the locators of a loaded list; false (nothing added, a log line)
  // when the list is damaged or does not fit.
  Vorlen::TBOOL ReadLocators(const Vorlen::TKVZ& a_rFile);
  // Lists loaded.
  Vorlen::TINT32 GetNumLists() const { return m_iNumLists; }

private:
  void ShowLocator(Locator& a_rLocator);
  void EndEffect(Locator& a_rLocator);
  // The types by name again after the library changed.
  void ResolveTypes();
  static void OnEffectEnded(AParticleEffect* a_pEffect, void* a_pLocator);

  Locator m_aLocators[MAX_LOCATORS] = {};
  Vorlen::TINT32 m_iNumLocators = 0;
  Vorlen::TINT32 m_iNumLists = 0;
  const AParticleLibrary* m_pResolvedLibrary = TNULL;
};
