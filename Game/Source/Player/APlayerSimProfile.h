// The main player's profile in the story: the money ("pickups").
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"

class APlayerSimProfile : public Vorlen::TObject
{
  TDECLARE_CLASS(APlayerSimProfile, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_PICKUPS = 9999;
  static constexpr Vorlen::TINT32 PICKUP_SOUND_CUE = 165;

  APlayerSimProfile() : m_iPickups(0), m_iDisplayedPickups(0) {}
  ~APlayerSimProfile() override = default;

  // Clamped to 0 .. MAX_PICKUPS, shown and heard.
  void SetPickups(Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bFlag1, Vorlen::TBOOL a_bFlag2);
  Vorlen::TINT32 GetPickups() const { return m_iPickups; }
  Vorlen::TINT32 GetDisplayedPickups() const { return m_iDisplayedPickups; }

private:
  Vorlen::TINT32 m_iPickups;
  Vorlen::TINT32 m_iDisplayedPickups;
};
