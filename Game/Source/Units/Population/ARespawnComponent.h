// Keeps a companion near the player inside an interior: every few seconds
// it finds the numbered respawn goal ("goal01", "goal02"...) of the current
// network nearest to the player and, when neither that goal nor the
// character is seen by the camera, moves the character there at once.
#pragma once

#include "Math/TVector4.h"
#include "Units/Components/AUnitComponent.h"
#include "Vorlen/TPString8.h"

class ARespawnComponentData;

class ARespawnComponent : public AUnitComponent
{
  TDECLARE_CLASS(ARespawnComponent, AUnitComponent)

public:
  enum State : Vorlen::TUINT32
  {
    STATE_COOLING_DOWN = 0x2,
    STATE_WATCHING = 0x4,
  };

  static constexpr Vorlen::TFLOAT COOL_DOWN = 5.0f;
  static constexpr Vorlen::TFLOAT WATCH_TIME = 3.0f;
  static constexpr Vorlen::TFLOAT NEAR_RADIUS = 2.0f;
  static constexpr Vorlen::TFLOAT FAR_RADIUS = 15.0f;
  static constexpr Vorlen::TFLOAT FORWARD_DOT = 0.3f;
  static constexpr Vorlen::TFLOAT ARRIVED_DISTANCE_SQ = 0.09f;

  ARespawnComponent() : m_uiState(0), m_fTimer(0.0f), m_iNumGoals(0) {}
  ~ARespawnComponent() override = default;

  // The general component manager.
  AUnitComponentManager* GetManager() override;
  void Update(Vorlen::TFLOAT a_fDeltaTime) override;

  // Cooling down for 5 s; the goals of the current network counted.
  Vorlen::TBOOL Initialise(AUnit* a_pUnit, ARespawnComponentData* a_pData);
  // The nearest numbered goal to the position in the ground plane; false
  // without goals.
  Vorlen::TBOOL FindNearestRespawnGoal(const Vorlen::TVector4& a_rPosition, Vorlen::TVector4& a_rGoalPosition, Vorlen::TVector4& a_rGoalDirection);
  // Within the near radius of the current camera, or within the far radius
  // and ahead of it; false without a camera.
  static Vorlen::TBOOL IsSeenByCamera(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT a_fNear, Vorlen::TFLOAT a_fFar);

  Vorlen::TUINT32 GetState() const { return m_uiState; }
  Vorlen::TFLOAT GetTimer() const { return m_fTimer; }
  Vorlen::TINT32 GetNumGoals() const { return m_iNumGoals; }

private:
  Vorlen::TUINT32 m_uiState;
  Vorlen::TPString8 m_strGoalName;
  Vorlen::TFLOAT m_fTimer;
  Vorlen::TINT32 m_iNumGoals;
};
