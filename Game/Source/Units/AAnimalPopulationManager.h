// The animal population: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "GameInterface/AHackedQuickSave.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AAnimalPopulationManager : public Vorlen::TTask, public Vorlen::TSingleton<AAnimalPopulationManager>
{
  TDECLARE_CLASS(AAnimalPopulationManager, Vorlen::TTask)

public:
  AAnimalPopulationManager() = default;
  ~AAnimalPopulationManager() override = default;

  // The animals' markers after the main scene; there are none yet.
  void RenderMarkers(Vorlen::TBOOL a_bHighlight) {}
  void RemoveTemporaryMarkers() {}
  // The records of the spawn state and of the animals in the world:
  // nothing yet; true.
  Vorlen::TBOOL SaveSpawnState(AHackedQuickSave::Buffer*) { return TTRUE; }
  Vorlen::TBOOL LoadSpawnState(AHackedQuickSave::Buffer*) { return TTRUE; }
  Vorlen::TBOOL SaveUnits(AHackedQuickSave::Buffer*) { return TTRUE; }
  Vorlen::TBOOL LoadUnits(AHackedQuickSave::Buffer*) { return TTRUE; }
  // The spawn file read again.
  void LoadSpawnData() { m_iNumSpawnDataLoads++; }
  // The animals of the time of day (5 day, 6 night) spawned.
  void Populate(Vorlen::TINT32 a_iWhen, Vorlen::TBOOL a_bForce) { m_iLastPopulate = a_iWhen; }
  void SetQuestTier(Vorlen::TINT32 a_iTier, Vorlen::TBOOL a_bForce, Vorlen::TINT32 a_iValue) { m_iQuestTier = a_iTier; }
  Vorlen::TINT32 GetNumSpawnDataLoads() const { return m_iNumSpawnDataLoads; }
  Vorlen::TINT32 GetLastPopulate() const { return m_iLastPopulate; }
  Vorlen::TINT32 GetQuestTier() const { return m_iQuestTier; }

private:
  Vorlen::TINT32 m_iNumSpawnDataLoads = 0;
  Vorlen::TINT32 m_iLastPopulate = -1;
  Vorlen::TINT32 m_iQuestTier = 0;
};
