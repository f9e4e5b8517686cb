// The units of the world: a game-system task. It owns the component managers
// (created with it, deleted with it) and updates them once per frame.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TVector4.h"
#include "Units/AUnitHash.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AUnitComponentManagerList;

// Where and how a unit is spawned.
struct AUnitSpawnParams
{
  Vorlen::TVector4 m_vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
  Vorlen::TVector4 m_vDirection = Vorlen::TVector4(0.0f, 0.0f, 1.0f, 1.0f);
  Vorlen::TINT32 m_iFirst = 0;
  Vorlen::TINT32 m_iModelIndex = -1;
  Vorlen::TINT32 m_iThird = -1;
  Vorlen::TBOOL m_bCreateObstruction = TTRUE;
};

class AUnitManager : public Vorlen::TTask, public Vorlen::TSingleton<AUnitManager>
{
  TDECLARE_CLASS(AUnitManager, Vorlen::TTask)

public:
  AUnitManager();
  // Deletes the component managers.
  ~AUnitManager() override;

  // Creates the component managers.
  Vorlen::TBOOL OnCreate() override;
  // The component managers' update with the time gathered since the last one.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  // Destroys every unit; there are none yet.
  void DestroyAllUnits() {}
  // The renderer's per-frame late update of the units; there are none yet.
  void LateUpdateUnits(Vorlen::TFLOAT a_fDeltaTime) {}

  AUnitComponentManagerList* GetComponentManagerList() const { return m_pComponentManagers; }

  // The units near a place, by the unit hash (its shared results array).
  AUnitHashResult* FindUnitsInRange(const Vorlen::TVector4& a_rCentre, Vorlen::TFLOAT a_fRadius, Vorlen::TUINT32& a_ruiCount, Vorlen::TBOOL a_bThreeD,
                                    Vorlen::TINT32 a_iMaximum, Vorlen::TBOOL a_bBruteForce, AUnitHash::t_Filter a_fnFilter)
  {
    return m_oUnitHash.FindUnitsInRange(a_rCentre, a_fRadius, a_ruiCount, a_bThreeD, a_iMaximum, a_bBruteForce, a_fnFilter);
  }
  AUnitHash& GetUnitHash() { return m_oUnitHash; }

private:
  AUnitComponentManagerList* m_pComponentManagers;
  Vorlen::TFLOAT m_fComponentManagerTime;
  AUnitHash m_oUnitHash;
};
