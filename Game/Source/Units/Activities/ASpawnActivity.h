// Creates units (at an area, a goal, a terrain locator or the origin, plus
// an offset), moves a named unit or the player ("teleport"), removes units
// ("unspawn") or sets the player's start goal. Keeps no run state.
#pragma once

#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Units/Activities/AInteractionActivity.h"
#include "Vorlen/TPString8.h"

class AInteriorArea;
class AInteriorGoal;
class AInteriorNetwork;
class AUnitType;

class ASpawnActivity : public AInteractionActivity
{
  TDECLARE_CLASS(ASpawnActivity, AInteractionActivity)

public:
  enum Flags : Vorlen::TUINT16
  {
    SPAWN_AREA = 0x1,
    SPAWN_RANDOM = 0x2,
    SPAWN_SETONGROUND = 0x4,
    SPAWN_GOAL = 0x10,
    SPAWN_ADDTOINTERACTION = 0x20,
    SPAWN_NAME = 0x40,
    SPAWN_STEERINGCLASS = 0x80,
    SPAWN_RANDOMY = 0x100,
    SPAWN_UNSPAWN = 0x200,
    SPAWN_TELEPORT = 0x400,
    SPAWN_DISTANCETRIGGER = 0x800,
    SPAWN_PLAYERRESPAWNGOAL = 0x1000,
    SPAWN_IGNOREFRUSTRUM = 0x2000,
    SPAWN_SPAWNUPTO = 0x4000,
    SPAWN_LOCATOR = 0x8000,
  };

  ASpawnActivity();
  ~ASpawnActivity() override = default;

  Vorlen::TBOOL Parse(const PBProperties* a_pBlock) override;
  Vorlen::TINT32 Update(AInteractionSequence* a_pSequence) override;

  Vorlen::TUINT16 GetFlags() const { return m_uiFlags; }
  // The unit lies wholly outside one of the main view's planes.
  static Vorlen::TBOOL IsOutsideView(AUnit* a_pUnit);
  // Live units of the type (not marked for deletion).
  static Vorlen::TINT32 CountUnitsOfType(const AUnitType* a_pType);

private:
  void Unspawn();
  Vorlen::TINT32 TeleportPlayer();
  // The unit of this pass of the spawn loop; null when none came.
  // The pass's unit; a_pGoal (of a_pGoalNetwork) is the goal of a spawn at
  // a goal.
  AUnit* SpawnOne(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rBase, AInteriorNetwork* a_pNetwork, AInteriorNetwork* a_pGoalNetwork,
                  AInteriorGoal* a_pGoal);
  void SpawnLoop(AInteractionSequence* a_pSequence);

  const AUnitType* m_pUnitType;
  Vorlen::TINT32 m_iCount;
  Vorlen::TVector4 m_vOffset;
  Vorlen::TPString8 m_NetworkName;
  Vorlen::TPString8 m_AreaName;
  Vorlen::TPString8 m_GoalName;
  Vorlen::TPString8 m_UnitName;
  Vorlen::TPString8 m_SteeringClassName;
  Vorlen::TVector2 m_vRandomY;
  Vorlen::TUINT16 m_uiFlags;
  Vorlen::TFLOAT m_fDistanceTriggerSq;
  Vorlen::TPString8 m_PlayerRespawnGoal;
  Vorlen::TPString8 m_LocatorName;
};
