// Interaction data for tests: the manager's three files ("prioritytypes.kvz",
// "ActivitySets1.kvc", "AllInteractions.kvc") written as small property
// trees into the current folder, and a manager created on them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/PropertyTreeWriter.h"
#include "Units/Interaction/AInteractionManager.h"

namespace interactiontest {

using fixtures::PropertyNode;
typedef std::vector<std::pair<std::string, PropertyNode>> InteractionEntries;

// An interaction block of these keys with its activities (numbers of the
// activity set) under one property.
PropertyNode Interaction(InteractionEntries a_aKeys, std::vector<int> a_aActivities);
// An activity set of one activity that calls nothing: a sequence playing
// only it ends at its first update.
InteractionEntries NoCallActivity();

// Deletes the manager and, before it, its event manager (outside the game's
// task tree nobody else does).
struct InteractionManagerDeleter
{
  void operator()(AInteractionManager* a_pManager) const;
};
typedef std::unique_ptr<AInteractionManager, InteractionManagerDeleter> InteractionManagerPtr;

// The three files (the priority types "urgent", "high", "normal" and "low"
// over 0..100 unless told otherwise).
void WriteInteractionFiles(const InteractionEntries& a_rActivities, const InteractionEntries& a_rInteractions, bool a_bPriorityTypes = true);
// A manager created on them.
InteractionManagerPtr MakeInteractionManager(const InteractionEntries& a_rActivities, const InteractionEntries& a_rInteractions);
// Interactions of these triggers for this many units, each playing activity 0.
InteractionEntries TriggeredInteractions(const std::vector<std::string>& a_rTriggers, int a_iNumUnits = 1);
// The NoCallActivity interactions of these triggers, for this many units,
// and requirements of these names (unit types that match the first unit).
InteractionManagerPtr MakeTriggeredInteractions(const std::vector<std::string>& a_rTriggers, int a_iNumUnits = 1,
                                                const std::vector<std::string>& a_rRequirements = {});

// The triggers of what the running sequences play, in the order they started.
std::vector<std::string> PlayingTriggers(AInteractionManager& a_rManager);
// Every running sequence finished and given back to the pool.
void FinishAllSequences(AInteractionManager& a_rManager);

}  // namespace interactiontest
