// Seeds of the interaction files' fuzz target: the priority types, activity
// sets and interaction files that, together, name every requirement and
// activity kind.
#include "FuzzSeeds/FuzzSeeds.h"

#include <string>
#include <utility>

#include "Fixtures/PropertyTreeWriter.h"

namespace fuzzseeds {

namespace {

using fixtures::PropertyNode;
// Builds property trees in memory, serialises them with PropertyTreeWriter and joins the files of
// a seed, labelled with their paths, into one byte string. The core seeds spell out their trees
// and list activities by hand, while the speech, society and world seeds pass two entry lists to
// InteractionKindsSeed, which derives the step numbers and requirement names from them.
// InteractionFileSeeds collects the results and is registered for the target. Entries are kept as
// a vector of pairs because kinds repeat within a block and an activity is referred to by its
// position, so both duplicates and order must survive.
typedef std::vector<std::pair<std::string, PropertyNode>> InteractionSeedEntries;

// The core and movement kinds: function calls, identity and spatial
// requirements, walks, waits, facings; and a persistent-latch record.
std::vector<Seed> InteractionCoreSeeds()
{
  using fixtures::PropertyNode;
  // All three core seeds use this tree. The "high" that i1 asks for below is one of these four
  // names, so renaming it here would leave that interaction with a priority that is not in the
  // list.
  const PropertyNode oPriorities = PropertyNode::Block(
      {{"priorityrange", PropertyNode::Block({{"minpriority", PropertyNode::Int(0)}, {"maxpriority", PropertyNode::Int(100)}})},
       {"prioritytypes", PropertyNode::Strings({"urgent", "high", "normal", "low"})}});
  // Interactions refer to these entries by zero-based position: the two function calls are 0 and
  // 1, and "unknownkind" is 2. Neither interaction below lists position 2, so that entry is part
  // of the set without being a step. Put new entries at the end, or the numbers in the
  // interactions will point at different activities.
  const PropertyNode oActivities = PropertyNode::Block({{"activityset", PropertyNode::Block({
      {"functioncall", PropertyNode::Block({{"table", PropertyNode::String("amiscfunctions")}, {"function", PropertyNode::String("debugprint")},
                                            {"arguments", PropertyNode::String("mark")}, {"category", PropertyNode::String("all")}})},
      {"functioncall", PropertyNode::Block({{"table", PropertyNode::String("ainteractionmanager")},
                                            {"function", PropertyNode::String("forcerequirementsatisfied")},
                                            {"arguments", PropertyNode::Array({PropertyNode::String("cows"), PropertyNode::Bool(true)})}})},
      {"unknownkind", PropertyNode::Block({})}})}});
  // The "r" block declares requirements, and i1 picks from them by their "name" value, not by
  // their kind: "cows" is the unittype entry and "any" the unitexists entry. "ghost" is declared
  // nowhere, and step 9 lies past the three activities of the set, so the seed also holds
  // references that lead to nothing. "named" and "hens" are declared but not asked for. The end
  // trigger "t" of i1 is the trigger of i2, and "fed" and "met" come back in the latch record, so
  // keep these spellings in step.
  const PropertyNode oInteractions = PropertyNode::Block({
      {"r", PropertyNode::Block({{"unittype", PropertyNode::Block({{"name", PropertyNode::String("cows")}, {"match", PropertyNode::String("cow")},
                                                                   {"model", PropertyNode::String("cow")}, {"class", PropertyNode::String("AUnit")}})},
                                 {"unitexists", PropertyNode::Block({{"name", PropertyNode::String("any")}, {"unittype", PropertyNode::String("cow")},
                                                                     {"minpopulation", PropertyNode::Int(0)}, {"maxpopulation", PropertyNode::Int(0)}})},
                                 {"unitname", PropertyNode::Block({{"name", PropertyNode::String("named")}, {"match", PropertyNode::String("daisy")}})},
                                 {"particularunit", PropertyNode::Block({{"name", PropertyNode::String("hens")}, {"type", PropertyNode::String("chicken")}})}})},
      {"i1", PropertyNode::Block({{"preconditions", PropertyNode::Strings({"start", "not_fed", "latch_met"})},
                                  {"postconditions", PropertyNode::Strings({"fed"})},
                                  {"requirements", PropertyNode::Strings({"cows", "any", "ghost"})},
                                  {"numunits", PropertyNode::Array({PropertyNode::Int(1), PropertyNode::Int(3)})},
                                  {"priority", PropertyNode::String("high")},
                                  {"prioritymodcategory", PropertyNode::String("primary")},
                                  {"prioritymod", PropertyNode::Array({PropertyNode::Int(1), PropertyNode::Int(2), PropertyNode::Int(3)})},
                                  {"prioritychancemod", PropertyNode::Array({PropertyNode::Int(5), PropertyNode::Int(2)})},
                                  {"endtrigger", PropertyNode::String("t")},
                                  {"interactionset", PropertyNode::String("s")},
                                  {"activities", PropertyNode::Block({{"a", PropertyNode::Array({PropertyNode::Int(0), PropertyNode::Int(1), PropertyNode::Int(9)})}})}})},
      {"i2", PropertyNode::Block({{"trigger", PropertyNode::String("t")}, {"semantic", PropertyNode::String("mission objective")},
                                  {"activities", PropertyNode::Block({{"a", PropertyNode::Array({PropertyNode::Int(0)})}})}})}});
  // Movement: walks, a wait, facings, a steer change, a manual point, an
  // obstruction, and the spatial requirements.
  auto fnBlock = [](std::vector<std::pair<std::string, PropertyNode>> a_aKeys) { return PropertyNode::Block(a_aKeys); };
  // Positions count from 0 here too: the manual point is 0, the walks are 1 to 3, the waits 4 and
  // 5, the facings 6 and 7, the steer change 8 and the obstruction 9. The manual point stands
  // before the walk of type "manual", and the step list in i1 follows the same order. The random
  // wait mixes a float and an integer in one array, which puts both number types in the same list.
  const PropertyNode oMovementActivities = fnBlock({{"activityset", fnBlock({
      {"setmanualpoint", fnBlock({{"positiontype", PropertyNode::String("goalobject")}})},
      {"walk", fnBlock({{"type", PropertyNode::String("manual")}, {"snappositiontogoal", PropertyNode::Bool(false)}})},
      {"walk", fnBlock({{"type", PropertyNode::String("central")}, {"radius", PropertyNode::Int(2)}, {"minradius", PropertyNode::Float(0.5f)},
                        {"nofail", PropertyNode::Bool(true)}, {"target", PropertyNode::String("secondary")}})},
      {"walk", fnBlock({{"type", PropertyNode::String("walkbehind")}, {"goaltolerance", PropertyNode::Float(0.3f)}})},
      {"wait", fnBlock({{"random", PropertyNode::Array({PropertyNode::Float(0.1f), PropertyNode::Int(1)})}, {"unitexempt", PropertyNode::String("cow")}})},
      {"wait", fnBlock({{"quest", PropertyNode::String("q")}, {"queststate", PropertyNode::String("assigned")}, {"tier", PropertyNode::Int(3)}})},
      {"facing", fnBlock({{"target", PropertyNode::String("interaction")}, {"targetcategory", PropertyNode::String("secondary")},
                          {"block", PropertyNode::Bool(true)}})},
      {"facing", fnBlock({{"target", PropertyNode::String("search")}, {"targettype", PropertyNode::String("cow")}, {"maxradius", PropertyNode::Int(5)}})},
      {"steer", fnBlock({{"type", PropertyNode::String("whennetwork")}, {"steer", PropertyNode::String("AInteriorSteer")}})},
      {"kinematicsobstruction", fnBlock({})}})}});
  // The short strings in the requirements list of i1 are the "name" values declared in "r";
  // "location" occurs twice, once as a position with a radius and once as an inverted world test,
  // and only the names "l" and "w" tell them apart. The vehicle entry "v" is declared but not
  // listed. The steps run from 0 to 9 without 5, so the wait on a quest state stays in the set but
  // is not played by i1. Moving an activity above means renumbering this list.
  const PropertyNode oMovementInteractions = fnBlock({
      {"r", fnBlock({{"facing", fnBlock({{"name", PropertyNode::String("f")}, {"target", PropertyNode::String("interaction")},
                                         {"targetcategory", PropertyNode::String("secondary")}, {"threshold", PropertyNode::Float(0.5f)}})},
                     {"location", fnBlock({{"name", PropertyNode::String("l")}, {"position", PropertyNode::Array({PropertyNode::Float(1.0f), PropertyNode::Int(0), PropertyNode::Int(2)})},
                                           {"maxradius", PropertyNode::Int(50)}})},
                     {"location", fnBlock({{"name", PropertyNode::String("w")}, {"world", PropertyNode::String("barn")}, {"invert", PropertyNode::Bool(true)}})},
                     {"proximity", fnBlock({{"name", PropertyNode::String("p")}, {"mindistance", PropertyNode::Int(0)}, {"maxdistance", PropertyNode::Int(30)}})},
                     {"closeunit", fnBlock({{"name", PropertyNode::String("c")}, {"unittype", PropertyNode::String("chicken")}, {"maxradius", PropertyNode::Int(20)}})},
                     {"closeinstance", fnBlock({{"name", PropertyNode::String("i")}, {"type", PropertyNode::String("fruit")}, {"maxradius", PropertyNode::Int(3)}})},
                     {"steer", fnBlock({{"name", PropertyNode::String("s")}, {"steer", PropertyNode::String("aplayersteer")}, {"invert", PropertyNode::Bool(true)}})},
                     {"vehicle", fnBlock({{"name", PropertyNode::String("v")}})}})},
      {"i1", fnBlock({{"preconditions", PropertyNode::Strings({"start"})}, {"requirements", PropertyNode::Strings({"f", "l", "w", "p", "c", "i", "s"})},
                      {"numunits", PropertyNode::Array({PropertyNode::Int(1), PropertyNode::Int(3)})},
                      {"activities", fnBlock({{"a", PropertyNode::Array({PropertyNode::Int(0), PropertyNode::Int(1), PropertyNode::Int(2), PropertyNode::Int(3),
                                                                          PropertyNode::Int(4), PropertyNode::Int(6), PropertyNode::Int(7), PropertyNode::Int(8),
                                                                          PropertyNode::Int(9)})}})}})}});
  // The record: count 2, then "met\0" 1 and "fed\0" 0.
  std::vector<uint8_t> oLatches = {2, 0, 0, 0, 'm', 'e', 't', 0, 1, 0, 0, 0, 'f', 'e', 'd', 0, 0, 0, 0, 0};
  // The three seeds differ in which files they carry: "all" has the three trees and the latch
  // record, "movement" has the trees alone, and "priorities_only" stops after the priority types.
  // In this code WriteFile gets true for the .kvc files and its default for the .kvz one, so keep
  // flag and extension together when adding a file. The latch record stores its count and values
  // as four bytes, lowest first, and its names with a closing zero, which makes 4 + 2 * (4 + 4) =
  // 20 bytes.
  return {{"all", JoinFiles({{"Data/Interactions/prioritytypes.kvz", fixtures::PropertyTreeWriter::WriteFile(oPriorities)},
                             {"Data/Interactions/ActivitySets1.kvc", fixtures::PropertyTreeWriter::WriteFile(oActivities, true)},
                             {"Data/Interactions/AllInteractions.kvc", fixtures::PropertyTreeWriter::WriteFile(oInteractions, true)},
                             {"latches", oLatches}})},
          {"movement", JoinFiles({{"Data/Interactions/prioritytypes.kvz", fixtures::PropertyTreeWriter::WriteFile(oPriorities)},
                                  {"Data/Interactions/ActivitySets1.kvc", fixtures::PropertyTreeWriter::WriteFile(oMovementActivities, true)},
                                  {"Data/Interactions/AllInteractions.kvc", fixtures::PropertyTreeWriter::WriteFile(oMovementInteractions, true)}})},
          {"priorities_only", JoinFiles({{"Data/Interactions/prioritytypes.kvz", fixtures::PropertyTreeWriter::WriteFile(oPriorities)}})}};
}

// Gives nested brace lists one named parameter type to convert to, which keeps the large tables
// below readable. Taking the entries by value lets callers pass either a temporary list or a list
// they still need: InteractionKindsSeed hands over its const requirements, which are copied here
// and stay unchanged.
PropertyNode InteractionSeedBlock(InteractionSeedEntries a_aKeys)
{
  // The parameter is this function's own copy and is not used again, so it can be moved on instead
  // of copied a second time.
  return PropertyNode::Block(std::move(a_aKeys));
}

// Serves both the fixed lists in the tables and the list of names that InteractionKindsSeed
// gathers at run time. Order and duplicates are passed on as they come, since nothing is sorted or
// filtered here.
PropertyNode InteractionSeedNames(const std::vector<std::string>& a_rNames)
{
  return PropertyNode::Strings(a_rNames);
}

// The three files of a seed whose one interaction plays every activity of
// the set and names every requirement (by the "name" each one has).
std::vector<uint8_t> InteractionKindsSeed(const InteractionSeedEntries& a_rActivities, const InteractionSeedEntries& a_rRequirements)
{
  // The same range and names as in the core seeds, so the seeds built here differ from those in
  // their activities and requirements, not in their priorities.
  const PropertyNode oPriorities = InteractionSeedBlock(
      {{"priorityrange", InteractionSeedBlock({{"minpriority", PropertyNode::Int(0)}, {"maxpriority", PropertyNode::Int(100)}})},
       {"prioritytypes", InteractionSeedNames({"urgent", "high", "normal", "low"})}});
  std::vector<PropertyNode> aSteps;
  // The step list is simply 0 to size - 1, so an activity added to a caller's table is played
  // without further edits, and no step can point past the set. The society seed, for example, has
  // eight activities and gets steps 0 to 7. An empty table gives an empty list.
  for (size_t i = 0; i < a_rActivities.size(); i++) aSteps.push_back(PropertyNode::Int(int(i)));
  std::vector<std::string> aNames;
  // Looks only at the direct keys of each requirement, so a "name" nested in a deeper block is not
  // picked up. The comparison is exact and case-sensitive. A requirement without such a key adds
  // nothing and would sit in the file without the interaction asking for it, so new table entries
  // need a "name". Names are gathered in table order: the speech seed gives "cam", "conv", "told"
  // and "always".
  for (const auto& rRequirement : a_rRequirements)
    for (const auto& rKey : rRequirement.second.aProperties)
      if (rKey.first == "name") aNames.push_back(rKey.second.oText);
  // The requirements are declared under "r" and then listed by name in i1, both from the same
  // table, so the two cannot drift apart. i1 is the only interaction of the file, with "start" as
  // its one precondition, so the whole table hangs on it. The unit numbers 1 and 3 are the same as
  // in the core seeds.
  const PropertyNode oInteractions = InteractionSeedBlock(
      {{"r", InteractionSeedBlock(a_rRequirements)},
       {"i1", InteractionSeedBlock({{"preconditions", InteractionSeedNames({"start"})},
                                    {"requirements", InteractionSeedNames(aNames)},
                                    {"numunits", PropertyNode::Array({PropertyNode::Int(1), PropertyNode::Int(3)})},
                                    {"activities", InteractionSeedBlock({{"a", PropertyNode::Array(aSteps)}})}})}});
  // Uses the same labels, order and write flags as the full core seeds, but adds no "latches"
  // entry. The activity set is built only at this point from the caller's table, in its original
  // order, which is what makes the step numbers computed above fit.
  return JoinFiles({{"Data/Interactions/prioritytypes.kvz", fixtures::PropertyTreeWriter::WriteFile(oPriorities)},
                    {"Data/Interactions/ActivitySets1.kvc",
                     fixtures::PropertyTreeWriter::WriteFile(InteractionSeedBlock({{"activityset", InteractionSeedBlock(a_rActivities)}}), true)},
                    {"Data/Interactions/AllInteractions.kvc", fixtures::PropertyTreeWriter::WriteFile(oInteractions, true)}});
}

// Lines, their staging, the camera, fades and cut-scenes; what the player
// was told and when he last talked.
std::vector<uint8_t> InteractionSpeechSeed()
{
  // This is the inner block of activities, keyed by kind. Both outcomes of the suggestion below
  // put it under their own "activities" key, so they carry their wait in place and do not refer to
  // the set by position.
  const PropertyNode oWait = InteractionSeedBlock({{"wait", InteractionSeedBlock({{"period", PropertyNode::Float(0.5f)}})}});
  // The order of the first table is the order of the steps: thirteen activities give steps 0 to
  // 12, with the camera, actor set-up and bubble before the spoken lines and the actors' reset
  // after the answer. The speech entry has the key "message" twice, 12 and 13, which only works
  // because a block keeps repeated keys. The question "weather" is used by the answer, by the
  // propagated knowledge and by the "told" requirement, so change it in all three places. "test"
  // is a kind in both tables, with different keys.
  return InteractionKindsSeed(
      {{"speechseq", InteractionSeedBlock({{"action", PropertyNode::String("camera")}, {"model", PropertyNode::String("convpoint_02")}})},
       {"speechseq", InteractionSeedBlock({{"action", PropertyNode::String("setupactorsfromlocator")}, {"goal", PropertyNode::String("talkspot")}})},
       {"speechseq", InteractionSeedBlock({{"action", PropertyNode::String("bubble")}, {"value", PropertyNode::Bool(true)}})},
       {"speech", InteractionSeedBlock({{"message", PropertyNode::Int(12)}, {"message", PropertyNode::Int(13)},
                                        {"talkanim", PropertyNode::String("talk_02")}, {"listenanim", PropertyNode::String("idle_aux")},
                                        {"bubblevisible", PropertyNode::Bool(true)}, {"bubblevisibleforplayer", PropertyNode::Bool(true)},
                                        {"forcenoanim", PropertyNode::Bool(false)}, {"camera", PropertyNode::Int(2)}, {"sfx", PropertyNode::Int(7)},
                                        {"category", PropertyNode::String("secondary")}})},
       {"answer", InteractionSeedBlock({{"question", PropertyNode::String("weather")}, {"answer", PropertyNode::String("sunny")}})},
       {"speechseq", InteractionSeedBlock({{"action", PropertyNode::String("resetactors")}})},
       {"camera", InteractionSeedBlock({{"type", PropertyNode::String("speech")}})},
       {"fade", InteractionSeedBlock({{"fade", PropertyNode::String("in")}, {"time", PropertyNode::Float(0.5f)}})},
       {"gfx", InteractionSeedBlock({{"visible", PropertyNode::Bool(false)}, {"category", PropertyNode::String("secondary")}})},
       {"scriptedsequence", InteractionSeedBlock({{"name", PropertyNode::String("SS01_start")}, {"pushstate", PropertyNode::Bool(true)}})},
       {"propagateknowledge", InteractionSeedBlock({{"question", PropertyNode::String("weather")}})},
       {"test", InteractionSeedBlock({{"time", PropertyNode::Int(2)}})},
       {"suggestion", InteractionSeedBlock({{"fsm", PropertyNode::String("graze")}, {"fsmparams", PropertyNode::Array({PropertyNode::Int(1), PropertyNode::String("meadow")})},
                                            {"drivestrength", PropertyNode::Float(0.5f)},
                                            {"true", InteractionSeedBlock({{"activities", oWait}, {"postconditions", InteractionSeedNames({"fed"})}})},
                                            {"false", InteractionSeedBlock({{"activities", oWait}})}})}},
      {{"camera", InteractionSeedBlock({{"name", PropertyNode::String("cam")}, {"type", PropertyNode::String("inview")},
                                        {"viewdistance", PropertyNode::Float(20.0f)}})},
       {"conversation", InteractionSeedBlock({{"name", PropertyNode::String("conv")}, {"action", PropertyNode::String("lastplayerinteraction")},
                                              {"compare", PropertyNode::String("lessthan")}, {"time", PropertyNode::Float(10.0f)}})},
       {"playerknowledge", InteractionSeedBlock({{"name", PropertyNode::String("told")}, {"question", PropertyNode::String("weather")},
                                                 {"answer", PropertyNode::String("any")}})},
       {"test", InteractionSeedBlock({{"name", PropertyNode::String("always")}})}});
}

// Events and what units know of them, relationships, reputation, interest,
// drives, quests and the state machines.
std::vector<uint8_t> InteractionSocietySeed()
{
  // Some entries depend on each other through plain strings. The group "either" lists "fed" and
  // "afraid", the names of the event and fear requirements before it, so renaming one of those
  // means changing the group too. Both also have a "name" of their own, so i1 asks for them
  // directly as well as through the group. The quest title is repeated in the quest and
  // questelement activities and in the "given" requirement, and must match in all three. Kinds
  // such as "drive" and "quest" occur in both tables with different keys, so an entry cannot
  // simply be copied across.
  return InteractionKindsSeed(
      {{"generateevent", InteractionSeedBlock({{"event", PropertyNode::String("fear")}, {"forceinteractionperiod", PropertyNode::Float(2.0f)},
                                               {"createnew", PropertyNode::Bool(true)}})},
       {"propagateevent", InteractionSeedBlock({{"unit", PropertyNode::String("secondary")}, {"event", PropertyNode::String("gift")},
                                                {"mutatechance", PropertyNode::Float(0.5f)}, {"forcemutatelevel", PropertyNode::Int(1)}})},
       {"relationship", InteractionSeedBlock({{"action", PropertyNode::String("add")}, {"flags", PropertyNode::String("friend")}})},
       {"reputation", InteractionSeedBlock({{"action", PropertyNode::String("remove")}, {"flags", PropertyNode::String("kind")},
                                            {"playerreputation", PropertyNode::Bool(true)}})},
       {"interest", InteractionSeedBlock({{"action", PropertyNode::String("add")}, {"flags", PropertyNode::String("food")},
                                          {"playerinterest", PropertyNode::Bool(true)}})},
       {"drive", InteractionSeedBlock({{"attribute", PropertyNode::String("happiness")}, {"change", PropertyNode::Float(0.5f)},
                                       {"rate", PropertyNode::Float(-0.1f)}, {"wait", PropertyNode::Float(2.0f)}, {"block", PropertyNode::Bool(true)},
                                       {"suggestfsm", PropertyNode::String("graze")}})},
       {"quest", InteractionSeedBlock({{"name", PropertyNode::String("Farmhand Barn Door")}, {"forcestate", PropertyNode::String("completed")},
                                       {"thank", PropertyNode::Bool(true)}})},
       {"questelement", InteractionSeedBlock({{"quest", PropertyNode::String("Farmhand Barn Door")}, {"questinstancenum", PropertyNode::Int(0)},
                                              {"elementnum", PropertyNode::Int(1)}, {"completed", PropertyNode::Bool(true)}})}},
      {{"event", InteractionSeedBlock({{"name", PropertyNode::String("fed")}, {"key", PropertyNode::String("fed")}, {"keyval", PropertyNode::Int(3)}})},
       {"fear", InteractionSeedBlock({{"name", PropertyNode::String("afraid")}, {"unittype", PropertyNode::String("coyote")},
                                      {"fear", PropertyNode::Bool(false)}, {"category", PropertyNode::String("primary")}})},
       {"playerinsult", InteractionSeedBlock({{"name", PropertyNode::String("insulted")}})},
       {"group", InteractionSeedBlock({{"name", PropertyNode::String("either")}, {"boolean", PropertyNode::String("or")},
                                       {"requirements", InteractionSeedNames({"fed", "afraid"})}})},
       {"rumour", InteractionSeedBlock({{"name", PropertyNode::String("heard")}, {"event", PropertyNode::String("fear")},
                                        {"occuring", PropertyNode::Bool(true)}, {"unitknows", PropertyNode::Bool(true)}, {"mutatelevel", PropertyNode::Int(1)}})},
       {"topictype", InteractionSeedBlock({{"name", PropertyNode::String("topics")}, {"type", PropertyNode::String("gift")}})},
       {"relationship", InteractionSeedBlock({{"name", PropertyNode::String("friends")}, {"flags", PropertyNode::String("friend")}})},
       {"reputation", InteractionSeedBlock({{"name", PropertyNode::String("kind")}, {"flags", PropertyNode::String("kind")},
                                            {"playerreputation", PropertyNode::Bool(true)}})},
       {"interest", InteractionSeedBlock({{"name", PropertyNode::String("hungry")}, {"flags", PropertyNode::String("food")}})},
       {"drive", InteractionSeedBlock({{"name", PropertyNode::String("happy")}, {"attribute", PropertyNode::String("happiness")},
                                       {"range", PropertyNode::Array({PropertyNode::Float(0.2f), PropertyNode::Float(0.4f)})}})},
       {"quest", InteractionSeedBlock({{"name", PropertyNode::String("given")}, {"quest", PropertyNode::String("Farmhand Barn Door")},
                                       {"questelement", PropertyNode::Int(1)}, {"event", PropertyNode::String("given")},
                                       {"interestweight", PropertyNode::Float(0.5f)}})},
       {"tieract", InteractionSeedBlock({{"name", PropertyNode::String("later")}, {"act", PropertyNode::Int(2)}, {"tier", PropertyNode::Int(3)}})},
       {"fsm", InteractionSeedBlock({{"name", PropertyNode::String("grazing")}, {"fsm", PropertyNode::String("graze")},
                                     {"fsmstate", PropertyNode::String("eat")}})},
       {"behaviour", InteractionSeedBlock({{"name", PropertyNode::String("running")}, {"script", PropertyNode::String("graze")},
                                           {"running", PropertyNode::Bool(true)}})},
       {"state", InteractionSeedBlock({{"name", PropertyNode::String("farm")}, {"state", PropertyNode::String("ASimState")}})}});
}

// Animation and attachment, spawning, gifts, sounds and icons, game state
// and time, the player's sets and profile, world conditions, inventories,
// the item counter, coin trails and the GUI trigger.
std::vector<uint8_t> InteractionWorldSeed()
{
  // Unlike oWait in the speech seed, this block already includes the "activities" key, so it can
  // be used directly as the value of "true" and "false". Wrapping it again would nest one
  // "activities" block in another. Both outcomes of the gift get the same content.
  const PropertyNode oGiven = InteractionSeedBlock({{"activities", InteractionSeedBlock({{"test", InteractionSeedBlock({{"time", PropertyNode::Int(1)}})}})}});
  // The largest table: 25 activities give steps 0 to 24, and 16 requirements give as many names.
  // "sound" is there twice because one entry uses "sfx" and the other "streamedvo3d". The "squirt"
  // activity has an empty block, so it is a kind without any keys, while the requirement of that
  // kind has a count. The animation's breakpoint "attach_bp" is named again by the
  // animationbreakpoint entry that follows it, so the two strings must stay equal. That entry
  // spells its key "Type" with a capital, unlike the "type" keys elsewhere in the table.
  return InteractionKindsSeed(
      {{"animation", InteractionSeedBlock({{"animation", PropertyNode::String("moo")}, {"namedanimationset", PropertyNode::String("cow")},
                                           {"block", PropertyNode::Bool(true)}, {"breakpoint", PropertyNode::String("attach_bp")}})},
       {"animationbreakpoint", InteractionSeedBlock({{"Type", PropertyNode::String("attach_bp")}})},
       {"animationset", InteractionSeedBlock({{"animationset", PropertyNode::String("bk")}})},
       {"attach", InteractionSeedBlock({{"mode", PropertyNode::String("attach")}, {"childbonename", PropertyNode::String("hand")},
                                        {"parentbonename", PropertyNode::String("head")}})},
       {"break", InteractionSeedBlock({{"breaktype", PropertyNode::String("fallappart")}, {"unitname", PropertyNode::String("crate")}})},
       {"snaptoanimation", InteractionSeedBlock({{"animation", PropertyNode::String("idle_lp")}, {"waitforplayend", PropertyNode::Bool(true)}})},
       {"spawn", InteractionSeedBlock({{"unittype", PropertyNode::String("egg")}, {"count", PropertyNode::Int(3)}, {"spawnupto", PropertyNode::Bool(true)},
                                       {"randomy", PropertyNode::Array({PropertyNode::Int(1), PropertyNode::Int(1)})}, {"locator", PropertyNode::String("coop")}})},
       {"addunits", InteractionSeedBlock({{"unitname", PropertyNode::String("daisy")}, {"force", PropertyNode::Bool(true)}})},
       {"removeunits", InteractionSeedBlock({{"category", PropertyNode::String("secondary")}})},
       {"makeinstance", InteractionSeedBlock({{"make", PropertyNode::Bool(true)}, {"type", PropertyNode::String("fruit")}, {"maxradius", PropertyNode::Int(3)}})},
       {"gift", InteractionSeedBlock({{"itemtype", PropertyNode::String("milk")}, {"count", PropertyNode::Int(4)}, {"receiver", PropertyNode::String("primary")},
                                      {"genitem", PropertyNode::Bool(true)}, {"showreward", PropertyNode::Bool(false)}})},
       {"gift_deprecated", InteractionSeedBlock({{"object", PropertyNode::String("milk")}, {"swap", PropertyNode::Bool(true)},
                                                 {"forcetrigger", PropertyNode::String("thanks")}, {"true", oGiven}, {"false", oGiven}})},
       {"sound", InteractionSeedBlock({{"sfx", PropertyNode::Int(12)}})},
       {"sound", InteractionSeedBlock({{"streamedvo3d", PropertyNode::Int(4)}})},
       {"icon", InteractionSeedBlock({{"action", PropertyNode::String("questionadd")}, {"unitname", PropertyNode::String("daisy")}})},
       {"gamestate", InteractionSeedBlock({{"state1", PropertyNode::String("ASimState")}, {"state2", PropertyNode::String("AMapState")}})},
       {"gametime", InteractionSeedBlock({{"action", PropertyNode::String("advancephase")}, {"phase", PropertyNode::Int(2)}})},
       {"minigamerecruitment", InteractionSeedBlock({{"minigamestate", PropertyNode::String("ACowTippingState")}})},
       {"playerset", InteractionSeedBlock({{"playerset", PropertyNode::Int(1)}, {"additionalaiplayers", PropertyNode::Int(1)}})},
       {"playersimprofile", InteractionSeedBlock({{"mode", PropertyNode::String("add")}, {"type", PropertyNode::String("money")},
                                                  {"value", PropertyNode::Int(50)}})},
       {"squirt", InteractionSeedBlock({})},
       {"inventory", InteractionSeedBlock({{"action", PropertyNode::String("spillmoneyrand")}, {"itemtype", PropertyNode::String("buck_1")},
                                           {"count", PropertyNode::Int(25)}, {"maxradius", PropertyNode::Int(4)}})},
       {"itemcounthud", InteractionSeedBlock({{"texture", PropertyNode::String("coin")}, {"mode", PropertyNode::Int(2)}, {"setrequired", PropertyNode::Int(3)},
                                              {"addcount", PropertyNode::Int(1)}})},
       {"cointrail", InteractionSeedBlock({{"time", PropertyNode::Float(2.0f)}, {"count", PropertyNode::Int(10)}})},
       {"triggergui", InteractionSeedBlock({{"behaviour", PropertyNode::String("activate")}, {"forceanswertime", PropertyNode::Float(2.0f)}})}},
      {{"animatable", InteractionSeedBlock({{"name", PropertyNode::String("moos")}, {"animation", PropertyNode::String("moo")}})},
       {"attachedunit", InteractionSeedBlock({{"name", PropertyNode::String("holding")}, {"parentbonename", PropertyNode::String("head")},
                                              {"unittype", PropertyNode::String("egg")}})},
       {"gift", InteractionSeedBlock({{"name", PropertyNode::String("held")}, {"match", PropertyNode::String("any")}, {"mintimeheld", PropertyNode::Int(5)},
                                      {"giver", PropertyNode::String("secondary")}})},
       {"gametime", InteractionSeedBlock({{"name", PropertyNode::String("evening")}, {"compare", PropertyNode::String("lessthan")},
                                          {"timeofday", PropertyNode::String("06:00:00pm")}})},
       {"gender", InteractionSeedBlock({{"name", PropertyNode::String("male")}, {"gender", PropertyNode::String("male")}})},
       {"minigameresult", InteractionSeedBlock({{"name", PropertyNode::String("won")}, {"minigame", PropertyNode::String("darts")},
                                                {"compare", PropertyNode::String("greaterthan")}, {"winratio", PropertyNode::Float(0.5f)}})},
       {"replay", InteractionSeedBlock({{"name", PropertyNode::String("replay")}, {"minigame", PropertyNode::String("darts")}})},
       {"barnopen", InteractionSeedBlock({{"name", PropertyNode::String("barn")}})},
       {"gopheropen", InteractionSeedBlock({{"name", PropertyNode::String("gopher")}})},
       {"launcher", InteractionSeedBlock({{"name", PropertyNode::String("aimed")}, {"launcher", PropertyNode::String("aimed")}})},
       {"squirt", InteractionSeedBlock({{"name", PropertyNode::String("squirted")}, {"numsquirted", PropertyNode::Int(3)}})},
       {"treasure", InteractionSeedBlock({{"name", PropertyNode::String("eggs")}, {"egg", PropertyNode::Bool(true)}, {"totalcreated", PropertyNode::Int(2)},
                                          {"compare", PropertyNode::String("equal")}})},
       {"worldevent", InteractionSeedBlock({{"name", PropertyNode::String("inbarn")}, {"type", PropertyNode::String("player_in_barn")}})},
       {"specialevent", InteractionSeedBlock({{"name", PropertyNode::String("kitchen")}, {"type", PropertyNode::String("can_enter_kitchen")}})},
       {"specificunit", InteractionSeedBlock({{"name", PropertyNode::String("hens")}, {"type", PropertyNode::String("chicken")}})},
       {"inventory", InteractionSeedBlock({{"name", PropertyNode::String("carrying")}, {"playerhand", PropertyNode::Bool(true)},
                                           {"itemtype", PropertyNode::String("milk")}, {"count", PropertyNode::Int(1)},
                                           {"compare", PropertyNode::String("greaterthanequal")}})}});
}

}  // namespace

// Returns six seeds: "all", "movement" and "priorities_only" from the core function, then one for
// each of the three themed functions. They are built anew on each call, as nothing is cached.
std::vector<Seed> InteractionFileSeeds()
{
  // The core function already returns a list of named seeds, so it starts the result; the
  // functions below return bare bytes and get their names here.
  std::vector<Seed> aSeeds = InteractionCoreSeeds();
  // The seed name becomes the file name in the target's folder, and main opens files with
  // truncation, so a name used twice within this list would leave only the later seed on disk.
  aSeeds.push_back({"speech_and_staging", InteractionSpeechSeed()});
  aSeeds.push_back({"events_and_society", InteractionSocietySeed()});
  aSeeds.push_back({"world_and_items", InteractionWorldSeed()});
  return aSeeds;
}
// The function is handed over by constructing this object, not by a call in this code, so removing
// the line would cut the link between the target name and the seeds. The name is also the folder
// that main writes them to.
const SeedRegistration kRegisterInteractionFileSeeds{"interaction_files", InteractionFileSeeds};

}  // namespace fuzzseeds
