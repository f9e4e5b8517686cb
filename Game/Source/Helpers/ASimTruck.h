// The farmer's night-time truck: a unit at the goal "simtruckgoal" of the
// network "park2" shown at night and hidden by day (a player standing next
// to it at nightfall is moved to "farmersafepos"); and the hiding of the
// farm's sixteen named characters and the player for a scene, restoring
// exactly those that had been visible.
#pragma once

#include "Math/TVector4.h"
#include "Units/Core/AUnitProxy.h"
#include "Vorlen/TRefCounted.h"

class ACollisionObject;
class AUnit;

class ASimTruck
{
public:
  static constexpr Vorlen::TINT32 NUM_CHARACTERS = 16;

  struct State
  {
    Vorlen::TRef<AUnitProxy> m_oTruck;
    ACollisionObject* m_pCollision = TNULL;
    Vorlen::TUINT32 m_uiHiddenMask = 0;
    Vorlen::TBOOL m_bCharactersHidden = TFALSE;
    Vorlen::TVector4 m_vSavedPlayerPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 0.0f);
  };

  // Makes the state and the truck; hidden unless a_bKeepShown. True.
  static Vorlen::TBOOL Create(Vorlen::TBOOL a_bKeepShown);
  static void Destroy();
  static void Place();
  static void Hide();
  static void Show();
  // To "farmersafepos"; with a_bOnlyNearTruck only from within 4 units (x
  // and z) of "simtruckgoal".
  static void MovePlayerToSafePosition(Vorlen::TBOOL a_bOnlyNearTruck);
  static void SetCharactersHidden(Vorlen::TBOOL a_bHidden);
  static AUnit* GetTruckUnit();
  // The play state's frame: at night the player leaves the truck's place
  // and the truck stands there; by day it is hidden.
  static void UpdateForTimeOfDay(Vorlen::TBOOL a_bNight);

  static const char* const ms_aszCharacterNames[NUM_CHARACTERS];
  static State* ms_pState;

private:
  static void Setup();
  static void Teardown();
};
