// The animal population: a game-system task.
// Least version: only what its callers need so far.
#pragma once

#include "Math/TMatrix44.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AUnit;
class AQuest;
struct ATerrainLocator;

class AAnimalPopulationManager : public Vorlen::TTask, public Vorlen::TSingleton<AAnimalPopulationManager>
{
  TDECLARE_CLASS(AAnimalPopulationManager, Vorlen::TTask)

public:
  AAnimalPopulationManager() = default;
  ~AAnimalPopulationManager() override = default;

  // The animals' markers after the main scene; there are none yet.
  void RenderMarkers(Vorlen::TBOOL a_bHighlight) {}
  void RemoveTemporaryMarkers() {}

  // Whether the unit takes part in a quest; no quest takes units yet.
  Vorlen::TBOOL IsUnitInQuest(AUnit* a_pUnit, AQuest* a_pQuest, Vorlen::TBOOL a_bActiveOnly) const;
  // The terrain locator of a quest place for the unit type: kind 2 the
  // tier's ("ql_a%dt%02d_%s"), kind 0 the act's default
  // ("ql_a%d_default_%s"); its transform goes to a_rOut. Null when there is
  // none, for other kinds and for "lorcan".
  const ATerrainLocator* FindQuestLocator(Vorlen::TMatrix44& a_rOut, Vorlen::TINT32 a_iKind, const char* a_szTypeName, Vorlen::TINT32 a_iAct,
                                          Vorlen::TINT32 a_iTier) const;
};
