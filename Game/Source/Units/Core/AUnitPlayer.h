// The unit a player controls: an animated unit with up to two projectile
// launchers (a milk squirt in slot 0, an aimed squirt in slot 1) made from
// its type's launcher data at spawn, one of which (or a launcher given from
// outside) is active; it switches the player's manual control with the
// unit and swaps the player's model between "land" and "up".
#pragma once

#include "Units/Core/AAnimatedUnit.h"

class AProjectileLauncher;

class AUnitPlayer : public AAnimatedUnit
{
  TDECLARE_CLASS(AUnitPlayer, AAnimatedUnit)

public:
  static constexpr Vorlen::TINT32 NUM_LAUNCHERS = 2;

  // No launchers; not kept in the unit hash.
  AUnitPlayer();
  // The launchers are deactivated and deleted.
  ~AUnitPlayer() override;

  // The manual control component's input and control follow the unit's
  // movement (not for a unit marked for deletion).
  Vorlen::TBOOL SetMovement(Vorlen::TBOOL a_bActive) override;
  // The animated unit's spawn, walking speed, updates, no normal
  // interactions, the launchers of the type's data, a blob shadow.
  Vorlen::TBOOL OnSpawn(const AUnitSpawnParams& a_rParams) override;
  void OnDespawn() override;
  // The visible unit's component update, then the active launcher's.
  void UpdateComponents(Vorlen::TFLOAT a_fElapsed) override;
  // The run timer, then the visible unit's movement.
  Vorlen::TBOOL UpdateMovement(Vorlen::TFLOAT a_fElapsed) override;
  // A swapped model shown in place of the own one is shown or hidden
  // instead, with its attachments.
  void SetVisible(Vorlen::TBOOL a_bVisible) override;
  virtual Vorlen::TFLOAT GetUserValue() { return m_fUserValue; }
  virtual void SetUserValue(Vorlen::TFLOAT a_fValue) { m_fUserValue = a_fValue; }

  // -1 deactivates the active launcher; 0 or 1 makes that slot's launcher
  // active (taking the old one's ammunition with a_bHandOver); other
  // indices do nothing.
  void SelectLauncher(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bHandOver);
  // The same for any launcher; null deactivates.
  void SetActiveLauncher(AProjectileLauncher* a_pLauncher, Vorlen::TBOOL a_bHandOver);
  // The secondary (or primary) index of the type's data, handing over.
  void SelectDefaultLauncher(Vorlen::TBOOL a_bSecondary);
  AProjectileLauncher* GetSecondaryLauncher() const;
  AProjectileLauncher* GetActiveLauncher() const { return m_pActiveLauncher; }
  AProjectileLauncher* GetLauncher(Vorlen::TINT32 a_iSlot) const;
  Vorlen::TINT32 GetPrimaryLauncherIndex() const { return m_iPrimaryLauncher; }
  Vorlen::TINT32 GetSecondaryLauncherIndex() const { return m_iSecondaryLauncher; }
  // The manual control component's three movement flags.
  void SetControlFlags(Vorlen::TBOOL a_bOn);
  // The unit's components run or stop, and its manual control takes input
  // or not; nothing once the unit is marked for deletion.
  void SetEnabled(Vorlen::TBOOL a_bEnabled);
  // The model swap's "land" (shown) or "up" model of the main profile's
  // gender and costume.
  void SetLandMode(Vorlen::TBOOL a_bLand);

private:
  void Activate(AProjectileLauncher* a_pLauncher, Vorlen::TBOOL a_bHandOver);
  void DeleteLaunchers();

  AProjectileLauncher* m_apLaunchers[NUM_LAUNCHERS];
  Vorlen::TINT32 m_iPrimaryLauncher;
  Vorlen::TINT32 m_iSecondaryLauncher;
  AProjectileLauncher* m_pActiveLauncher;
  Vorlen::TFLOAT m_fUserValue;
};
