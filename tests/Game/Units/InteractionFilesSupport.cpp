/*
 * Builds interaction data as property trees in memory, writes them to disk and creates a manager
 * that reads them back. MakeTriggeredInteractions goes through MakeInteractionManager and
 * WriteInteractionFiles, so each step can also be used alone with other data. The paths are
 * relative and fixed, so all calls in one folder share the same files and a later write replaces
 * an earlier one. PlayingTriggers and FinishAllSequences work on the sequence pool of a manager
 * that already exists.
 */
#include "Game/Units/InteractionFilesSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Units/Interaction/AInteraction.h"
#include "Units/Interaction/AInteractionEventManager.h"
#include "Units/Interaction/AInteractionSequence.h"
#include "Vorlen/TScheduler.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

namespace interactiontest {

namespace {

void InteractionFilesWrite(const std::string& a_rPath, const std::vector<uint8_t>& a_rBytes)
{
  const std::filesystem::path oPath(a_rPath);
  // Opening a stream creates the file but not its folders, so they have to exist first.
  std::filesystem::create_directories(oPath.parent_path());
  std::ofstream oFile(a_rPath, std::ios::binary | std::ios::trunc);
  oFile.write(reinterpret_cast<const char*>(a_rBytes.data()), std::streamsize(a_rBytes.size()));
}

}  // namespace

// The keys are taken by value, so the added "activities" entry stays out of the caller's list.
// Activities {0, 2} give an "activities" block whose "steps" array is [0, 2].
PropertyNode Interaction(InteractionEntries a_aKeys, std::vector<int> a_aActivities)
{
  std::vector<PropertyNode> aNumbers;
  for (int iActivity : a_aActivities) aNumbers.push_back(PropertyNode::Int(iActivity));
  a_aKeys.emplace_back("activities", PropertyNode::Block({{"steps", PropertyNode::Array(aNumbers)}}));
  return PropertyNode::Block(a_aKeys);
}

InteractionEntries NoCallActivity()
{
  return {{"functioncall", PropertyNode::Block({})}};
}

void InteractionManagerDeleter::operator()(AInteractionManager* a_pManager) const
{
  TScheduler* pScheduler = g_oSystemManager.GetScheduler();
  // The event manager is reached through the manager, so this has to happen before the delete
  // below.
  if (a_pManager->GetEventManager() && pScheduler) pScheduler->DeleteTask(a_pManager->GetEventManager());
  delete a_pManager;
}

void WriteInteractionFiles(const InteractionEntries& a_rActivities, const InteractionEntries& a_rInteractions, bool a_bPriorityTypes)
{
  // With false nothing is written, but a priority file left by an earlier call stays in place.
  if (a_bPriorityTypes)
    InteractionFilesWrite("Data/Interactions/prioritytypes.kvz",
                          fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(
                              {{"priorityrange", PropertyNode::Block({{"minpriority", PropertyNode::Int(0)}, {"maxpriority", PropertyNode::Int(100)}})},
                               {"prioritytypes", PropertyNode::Strings({"urgent", "high", "normal", "low"})}})));
  InteractionFilesWrite("Data/Interactions/ActivitySets1.kvc",
                        fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block({{"activityset", PropertyNode::Block(a_rActivities)}}), true));
  InteractionFilesWrite("Data/Interactions/AllInteractions.kvc", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(a_rInteractions), true));
}

InteractionManagerPtr MakeInteractionManager(const InteractionEntries& a_rActivities, const InteractionEntries& a_rInteractions)
{
  WriteInteractionFiles(a_rActivities, a_rInteractions);
  AInteractionManager* pManager = new AInteractionManager;
  // A task whose creation fails deletes itself.
  if (!pManager->Create())
  {
    // This marks the test as failed without stopping it, so the caller goes on with an empty
    // pointer and has to check for it.
    ADD_FAILURE() << "the interaction manager is not created";
    return InteractionManagerPtr();
  }
  return InteractionManagerPtr(pManager);
}

InteractionEntries TriggeredInteractions(const std::vector<std::string>& a_rTriggers, int a_iNumUnits)
{
  InteractionEntries aInteractions;
  // The trigger "run" gives an interaction named "irun". A trigger listed twice gives two entries
  // of the same name, since the entries are a list and not a map.
  for (const std::string& rTrigger : a_rTriggers)
    aInteractions.emplace_back("i" + rTrigger,
                               Interaction({{"trigger", PropertyNode::String(rTrigger)}, {"numunits", PropertyNode::Int(a_iNumUnits)}}, {0}));
  return aInteractions;
}

InteractionManagerPtr MakeTriggeredInteractions(const std::vector<std::string>& a_rTriggers, int a_iNumUnits,
                                                const std::vector<std::string>& a_rRequirements)
{
  InteractionEntries aRequirements;
  for (const std::string& rName : a_rRequirements)
    aRequirements.emplace_back("unittype", PropertyNode::Block({{"name", PropertyNode::String(rName)}}));
  // The "r" block goes ahead of the interactions and is there, though empty, when no requirements
  // are named.
  InteractionEntries aInteractions = {{"r", PropertyNode::Block(aRequirements)}};
  for (auto& rEntry : TriggeredInteractions(a_rTriggers, a_iNumUnits)) aInteractions.push_back(rEntry);
  return MakeInteractionManager(NoCallActivity(), aInteractions);
}

std::vector<std::string> PlayingTriggers(AInteractionManager& a_rManager)
{
  std::vector<std::string> aTriggers;
  TNodeList<AInteractionSequence>& rUsed = a_rManager.GetSequencePool().GetUsed();
  // A sequence without an interaction adds an empty string, so the result has one entry for each
  // used sequence.
  for (AInteractionSequence* pSequence = rUsed.Begin(); pSequence != rUsed.End(); pSequence = pSequence->Next())
    aTriggers.push_back(pSequence->GetInteraction() ? pSequence->GetInteraction()->GetTrigger().GetCString() : "");
  return aTriggers;
}

void FinishAllSequences(AInteractionManager& a_rManager)
{
  // This is the pool's own list, not a copy: the loop ends because finishing a sequence takes it
  // off the list. Taking the head anew each time avoids stepping on from a node that has just
  // left.
  TNodeList<AInteractionSequence>& rUsed = a_rManager.GetSequencePool().GetUsed();
  while (!rUsed.IsEmpty()) a_rManager.FinishSequence(rUsed.Head(), TFALSE);
}

}  // namespace interactiontest
