// The player profiles: a game-system manager object.
// Least version: only what its callers need so far.
#pragma once

#include "Player/APlayerSimProfile.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class APlayerProfileManager : public Vorlen::TObject, public Vorlen::TSingleton<APlayerProfileManager>
{
  TDECLARE_CLASS(APlayerProfileManager, Vorlen::TObject)

public:
  APlayerProfileManager() = default;
  ~APlayerProfileManager() override = default;

  // The per-frame update of the main profile.
  void UpdateMainProfile(Vorlen::TFLOAT a_fDeltaTime) {}

  // The main player: 0 male, 1 female; the costume 0 to 6.
  Vorlen::TINT32 GetMainGender() const { return m_iMainGender; }
  void SetMainGender(Vorlen::TINT32 a_iGender) { m_iMainGender = a_iGender; }
  Vorlen::TINT32 GetMainCostume() const { return m_iMainCostume; }
  void SetMainCostume(Vorlen::TINT32 a_iCostume) { m_iMainCostume = a_iCostume; }
  APlayerSimProfile* GetMainProfile() { return &m_oMainProfile; }

private:
  Vorlen::TINT32 m_iMainGender = 0;
  Vorlen::TINT32 m_iMainCostume = 0;
  APlayerSimProfile m_oMainProfile;
};
