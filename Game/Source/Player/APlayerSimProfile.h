// The main player's profile in the story: the money ("pickups"), the
// costume and the stamina limit that each game day lowers.
// Least version: only what its callers need so far.
#pragma once

#include "Helpers/AGameTimeManager.h"
#include "Player/APlayerProfile.h"

class APlayerSimProfile : public APlayerProfile
{
  TDECLARE_CLASS(APlayerSimProfile, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_PICKUPS = 9999;
  static constexpr Vorlen::TINT32 PICKUP_SOUND_CUE = 165;
  static constexpr Vorlen::TFLOAT MIN_MAX_STAMINA = 1.0f;
  static constexpr Vorlen::TFLOAT MAX_MAX_STAMINA = 5.0f;

  APlayerSimProfile() : m_iPickups(0), m_iDisplayedPickups(0), m_iCostume(0), m_fMaxStamina(MAX_MAX_STAMINA) {}
  ~APlayerSimProfile() override = default;

  // Clamped to 0 .. MAX_PICKUPS, shown and heard.
  void SetPickups(Vorlen::TINT32 a_iCount, Vorlen::TBOOL a_bFlag1, Vorlen::TBOOL a_bFlag2);
  Vorlen::TINT32 GetPickups() const { return m_iPickups; }
  Vorlen::TINT32 GetDisplayedPickups() const { return m_iDisplayedPickups; }
  // 0 to 6.
  Vorlen::TINT32 GetCostume() const { return m_iCostume; }
  void SetCostume(Vorlen::TINT32 a_iCostume) { m_iCostume = a_iCostume; }
  Vorlen::TFLOAT GetMaxStamina() const { return m_fMaxStamina; }
  // Kept within [1, 5]; the stamina is lowered to it when above.
  void SetMaxStamina(Vorlen::TFLOAT a_fMaxStamina);
  Vorlen::TFLOAT GetStamina() const { return m_fStamina; }
  // Kept within [0, max stamina]; nothing while stamina updates are off.
  void AddStamina(Vorlen::TFLOAT a_fAmount);
  void SetUpdateStamina(Vorlen::TBOOL a_bOn) { m_bUpdateStamina = a_bOn; }
  // Stamina a sprint spends per second; its users apply it.
  Vorlen::TFLOAT GetStaminaWasteSpeed() const { return m_fStaminaWasteSpeed; }
  void SetStaminaWasteSpeed(Vorlen::TFLOAT a_fSpeed) { m_fStaminaWasteSpeed = a_fSpeed; }
  // A new day costs one point of max stamina. True.
  Vorlen::TBOOL OnDateChanged(const AGameTimeManager::DateChangeEvent* a_pEvent);

private:
  Vorlen::TINT32 m_iPickups;
  Vorlen::TINT32 m_iDisplayedPickups;
  Vorlen::TINT32 m_iCostume;
  Vorlen::TFLOAT m_fMaxStamina;
  Vorlen::TFLOAT m_fStamina = MAX_MAX_STAMINA;
  Vorlen::TFLOAT m_fStaminaWasteSpeed = 0.8f;
  Vorlen::TBOOL m_bUpdateStamina = TTRUE;
};
