// The player profiles: a game-system manager object. Least version: only what its callers need so far.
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
  APlayerSimProfile* GetMainProfile() { return &m_oMainProfile; }

private:
  APlayerSimProfile m_oMainProfile;
};
