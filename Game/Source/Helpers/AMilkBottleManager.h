// The milk bottles of one game state: pick-ups that spin in place and fill
// the active launcher of player 0 when he comes within 2 units; a taken
// bottle comes back 16 seconds later. All bottles share one model instance,
// moved to each bottle in turn when drawn. The owning state fills it on
// insertion (from a network's goals or the terrain's locators), updates and
// renders it every frame, and empties it on removal.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TVector4.h"

class AInteriorGoal;
class AInteriorNetwork;
class AModelInstance;
class ATerrainLocatorList;

class AMilkBottle
{
public:
  AMilkBottle(const Vorlen::TVector4& a_rPosition, AInteriorGoal* a_pGoal) : m_vPosition(a_rPosition), m_pGoal(a_pGoal) {}

  // Taken: back after 16 seconds of updates; else present with no spin.
  void SetCollected(Vorlen::TBOOL a_bCollected);
  // The countdown while taken; the goal's floor retried and the spin while
  // present.
  void Update(Vorlen::TFLOAT a_fDeltaTime);

  Vorlen::TBOOL m_bCollected = TFALSE;
  Vorlen::TVector4 m_vPosition;
  AInteriorGoal* m_pGoal = TNULL;
  // Present: the spin angle about the world Y axis; taken: the seconds
  // until it comes back.
  Vorlen::TFLOAT m_fSpin = 0.0f;
  Vorlen::TFLOAT m_fRetryTime = 0.0f;
};

class AMilkBottleManager
{
public:
  static constexpr Vorlen::TINT32 MAX_BOTTLES = 40;
  // The bottle stands this far above the point it is given.
  static constexpr Vorlen::TFLOAT HEIGHT = 0.75f;
  static constexpr Vorlen::TFLOAT COLLECT_DISTANCE_SQ = 4.0f;
  static constexpr Vorlen::TFLOAT RESPAWN_TIME = 16.0f;
  static constexpr Vorlen::TFLOAT SPIN_SPEED = 2.0f;
  static constexpr Vorlen::TFLOAT GOAL_RETRY_TIME = 2.0f;
  static constexpr Vorlen::TINT32 COLLECT_CUE = 194;
  static constexpr const char* BOTTLE_NAME = "powerup_full_milk";
  static constexpr const char* BOTTLE_MODEL = "data/models/milk_bottle_01";

  AMilkBottleManager() = default;
  // Destroys the model; the owner removes the bottles before.
  ~AMilkBottleManager();
  AMilkBottleManager(const AMilkBottleManager&) = delete;
  AMilkBottleManager& operator=(const AMilkBottleManager&) = delete;

  // A present bottle 0.75 above the position; null when the manager is
  // full.
  AMilkBottle* AddBottle(const Vorlen::TVector4& a_rPosition, AInteriorGoal* a_pGoal);
  // A bottle at every goal named "powerup_full_milk", last goal first; the
  // bottles held afterwards (0 for no network).
  Vorlen::TINT32 AddBottlesFromNetwork(AInteriorNetwork* a_pNetwork);
  // A bottle at every locator whose name begins with "powerup_full_milk";
  // the bottles held afterwards (0 for no list).
  Vorlen::TINT32 AddBottlesFromLocators(const ATerrainLocatorList* a_pList);
  // Frees every bottle; the model stays.
  void RemoveAll();
  // Nothing during a bike ride; else player 0 takes the present bottles
  // within 2 units (when allowed) and every bottle is updated.
  void Update(Vorlen::TFLOAT a_fDeltaTime, Vorlen::TBOOL a_bAllowCollect);
  // The shared model drawn at every present bottle.
  void Render();
  void SetAllCollected(Vorlen::TBOOL a_bCollected);
  // The nearest present bottle closer than the distance (its distance
  // written back); null, the distance unchanged, when none is.
  AMilkBottle* FindNearest(const Vorlen::TVector4& a_rPosition, Vorlen::TFLOAT& a_rfMaxDistance);

  Vorlen::TINT32 GetNumBottles() const { return m_iNumBottles; }
  AMilkBottle* GetBottle(Vorlen::TINT32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < m_iNumBottles ? m_apBottles[a_iIndex] : TNULL; }
  AModelInstance* GetModel() const { return m_pModel; }
  // Terrain data and the bottle model have +Z up; the world has -Y up.
  static const Vorlen::TMatrix44& GetAxisMatrix();
  // The matrix the model is drawn with at the bottle.
  static void GetBottleMatrix(const AMilkBottle& a_rBottle, Vorlen::TMatrix44& a_rOut);

private:
  void LoadModel();

  Vorlen::TINT32 m_iNumBottles = 0;
  AMilkBottle* m_apBottles[MAX_BOTTLES] = {};
  AModelInstance* m_pModel = TNULL;
};
