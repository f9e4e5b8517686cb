// The interaction data: the priority types, the activity set and the
// interactions. The player talks to the farmhand and to the cow ("player"
// interactions chosen by the unit's type: the farmhand's first talk gives
// the quest, sets the persistent latch "farmer_met" and plays the cut-scene
// "SS01_start" in a state pushed over the farm, later ones remind of
// the quest; the cow grows happier); the cow and the chickens also
// act on their own. The first talk is staged: a stop, faces turned to each
// other, two lines in a speech bubble. Every interaction faces, animates
// and prints a mark ("FSM: interaction ...") that the log shows in order; the two hens also
// meet: they walk into a ring around their middle, facing each other, and
// wait there. The farmhand greets only by day; the cow moos and gives the
// player milk; a hen acting alone lays an egg at the coop (one at a time);
// the player facing a carrot pulls it out into his inventory. Talking to
// the farmhand with a carrot held is a talk of its own, filmed by the
// speech camera (the first talk waits for a talk without one). Met again in
// the evening after six, the farmhand hands over the player's household
// things (the cookbook on the reward screen, then its first recipe
// announced) instead of reminding him, and
// sets up a bed and a save point in the yard, which the player uses where
// they stand. Squirted with milk ("trigger_onmilkhit"), the cow lays a trail
// of coins. At the shop's door the player enters the shop, at the kitchen's
// stove the kitchen, at the barn's door the barn, at the night barn's
// blender the cocktail bar (the loader's transition to their states). At a
// coin spawner's stump the player gets a gold-rush token and starts the coin
// rush. At the bean bed's sack he takes a
// milkweed seed, and in a plot of the bed he plants it.
// The characters take part through their interaction components.
#include "DemoWorld/DemoFamilies.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace interactions_detail {

using fixtures::PropertyNode;
typedef std::vector<std::pair<std::string, PropertyNode>> Entries;

PropertyNode Call(const char* a_szTable, const char* a_szFunction, const char* a_szArgument = nullptr)
{
  Entries aKeys = {{"table", PropertyNode::String(a_szTable)}, {"function", PropertyNode::String(a_szFunction)}};
  if (a_szArgument) aKeys.emplace_back("arguments", PropertyNode::String(a_szArgument));
  return PropertyNode::Block(aKeys);
}

// The activities, numbered in this order.
enum Activity
{
  FACE,
  ANIMATE_IDLE,
  ANIMATE_GRAZE,
  MARK_FARMHAND,
  MARK_COW,
  MARK_COW_ALONE,
  MARK_CHICKEN_ALONE,
  WALK_RING,
  WAIT_RING,
  MARK_HENS_RING,
  GIVE_QUEST,
  SET_FARMER_MET,
  MARK_FARMHAND_QUEST,
  MARK_FARMHAND_REMINDS,
  COW_HAPPIER,
  MARK_COW_GRAZING,
  PLAY_START_SCENE,
  MOO,
  GIVE_MILK,
  LAY_EGG,
  TALK_STOP,
  TALK_FARMHAND_FACES,
  TALK_PLAYER_FACES,
  TALK_BUBBLES_OPEN,
  TALK_LINE_GREETING,
  TALK_LINE_ASKING,
  TALK_BUBBLES_CLOSE,
  ANSWER_SLEEP,
  ANSWER_LATER,
  MARK_ANSWER_SLEEP,
  MARK_ANSWER_LATER,
  PUSH_SLEEP,
  HARVEST_CARROT,
  PICK_UP_CARROT,
  MARK_CARROT,
  MARK_HINT_READ,
  CARROT_TALK_CAMERA,
  CARROT_TALK_SETUP_ACTORS,
  CARROT_TALK_LINE_FARMHAND,
  CARROT_TALK_LINE_PLAYER,
  CARROT_TALK_RESET_ACTORS,
  CARROT_TALK_SIM_CAMERA,
  MARK_CARROT_TALK,
  SHOW_NEW_HINT,
  MARK_HOUSEHOLD,
  GIVE_MOBILE,
  GIVE_NOTEBOOK,
  GIVE_COOKBOOK,
  SPAWN_BED,
  SPAWN_SAVEPOINT,
  MARK_BED,
  MARK_SAVEPOINT,
  SAVE_GAME,
  LEARN_RECIPE,
  MARK_COW_SQUIRTED,
  LAY_COIN_TRAIL,
  MARK_SHOP_DOOR,
  ENTER_SHOP,
  MARK_STOVE,
  ENTER_COOKING,
  MARK_COIN_STUMP,
  GIVE_GOLDRUSH_TOKEN,
  SET_COIN_COUNT,
  START_COIN_RUSH,
  MARK_BARN_DOOR,
  BARN_START_GOAL,
  ENTER_BARN,
  MARK_BARN_EXIT,
  BARN_OUTSIDE_GOAL,
  LEAVE_BARN,
  MARK_POOL_TABLE,
  POOL_PLAYERS,
  START_POOL,
  MARK_SEED_SACK,
  GIVE_MILKWEED_SEED,
  MARK_PLANT,
  PLANT_MILKWEED,
  MARK_BLENDER,
};

// The coins the stumps' rush lays along its trail.
constexpr int kInteractionsCoinRushCoins = 12;

// The farmhand's two lines of the locale.
constexpr int kInteractionsGreeting = 3900;
constexpr int kInteractionsAsking = 3901;
// The answers of the farmhand's later talk.
constexpr int kInteractionsAnswerSleep = 3903;
constexpr int kInteractionsAnswerLater = 3904;

// The lines of the carrot talk: the farmhand's, the player's answer.
constexpr int kInteractionsCarrotAsk = 3940;
constexpr int kInteractionsCarrotAnswer = 3941;

// The demo quest (the story's one quest).
constexpr const char* kInteractionsQuest = "Farmhand Barn Door";

// A household thing given to the player (secondary) by the farmhand; the
// reward screen shows it when a_bShown.
PropertyNode HouseholdGift(const char* a_szItem, bool a_bShown)
{
  Entries aKeys = {{"itemtype", PropertyNode::String(a_szItem)},
                   {"genitem", PropertyNode::Bool(true)},
                   {"receiver", PropertyNode::String("secondary")},
                   {"category", PropertyNode::String("primary")}};
  if (a_bShown) aKeys.emplace_back("showreward", PropertyNode::Bool(true));
  return PropertyNode::Block(aKeys);
}

// One of the yard's household fixtures at its locator, once.
PropertyNode HouseholdSpawn(const char* a_szType)
{
  const std::string oLocator = std::string("household_") + a_szType;
  return PropertyNode::Block({{"unittype", PropertyNode::String(a_szType)},
                              {"locator", PropertyNode::String(oLocator)},
                              {"spawnupto", PropertyNode::Bool(true)},
                              {"name", PropertyNode::String(a_szType)}});
}

PropertyNode ActivitySet()
{
  return PropertyNode::Block({{"activityset", PropertyNode::Block({
                                                  {"functioncall", Call("asteer", "facecamera")},
                                                  {"functioncall", Call("aanimatableobject", "playanimation", "idle_lp")},
                                                  {"functioncall", Call("aanimatableobject", "playanimation", "graze")},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction farmhand greets the player")},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction cow greets the player")},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction cow grazes")},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction chicken pecks")},
                                                  {"walk", PropertyNode::Block({{"type", PropertyNode::String("central")},
                                                                                {"radius", PropertyNode::Float(0.85f)},
                                                                                {"nofail", PropertyNode::Bool(true)}})},
                                                  {"wait", PropertyNode::Block({{"period", PropertyNode::Float(3.0f)}})},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction hens meet in a ring")},
                                                  {"quest", PropertyNode::Block({{"name", PropertyNode::String(kInteractionsQuest)}})},
                                                  {"functioncall", PropertyNode::Block({{"table", PropertyNode::String("ainteractionmanager")},
                                                                                        {"function", PropertyNode::String("setpersistentlatch")},
                                                                                        {"arguments", PropertyNode::Array({PropertyNode::String("farmer_met"),
                                                                                                                           PropertyNode::Int(1)})}})},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction farmhand gives the quest")},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction farmhand reminds of the quest")},
                                                  {"drive", PropertyNode::Block({{"attribute", PropertyNode::String("happiness")},
                                                                                 {"change", PropertyNode::Float(0.1f)},
                                                                                 {"category", PropertyNode::String("primary")}})},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction cow grazes and listens")},
                                                  {"scriptedsequence", PropertyNode::Block({{"name", PropertyNode::String("SS01_start")},
                                                                                            {"pushstate", PropertyNode::Bool(true)}})},
                                                  {"animation", PropertyNode::Block({{"animation", PropertyNode::String("moo")},
                                                                                     {"category", PropertyNode::String("primary")}})},
                                                  {"gift", PropertyNode::Block({{"itemtype", PropertyNode::String("milk")},
                                                                                {"genitem", PropertyNode::Bool(true)},
                                                                                {"receiver", PropertyNode::String("secondary")},
                                                                                {"category", PropertyNode::String("primary")}})},
                                                  {"spawn", PropertyNode::Block({{"unittype", PropertyNode::String("egg")},
                                                                                 {"locator", PropertyNode::String("chicken_coop")},
                                                                                 {"spawnupto", PropertyNode::Bool(true)},
                                                                                 {"name", PropertyNode::String("egg")}})},
                                                  {"walk", PropertyNode::Block({{"type", PropertyNode::String("stop")}})},
                                                  {"facing", PropertyNode::Block({{"target", PropertyNode::String("interaction")},
                                                                                  {"targetcategory", PropertyNode::String("secondary")},
                                                                                  {"category", PropertyNode::String("primary")},
                                                                                  {"block", PropertyNode::Bool(true)}})},
                                                  {"facing", PropertyNode::Block({{"target", PropertyNode::String("interaction")},
                                                                                  {"targetcategory", PropertyNode::String("primary")},
                                                                                  {"category", PropertyNode::String("secondary")}})},
                                                  {"speechseq", PropertyNode::Block({{"action", PropertyNode::String("bubble")}, {"value", PropertyNode::Bool(true)}})},
                                                  {"speech", PropertyNode::Block({{"message", PropertyNode::Int(kInteractionsGreeting)}})},
                                                  {"speech", PropertyNode::Block({{"message", PropertyNode::Int(kInteractionsAsking)}})},
                                                  {"speechseq", PropertyNode::Block({{"action", PropertyNode::String("bubble")}})},
                                                  {"speech", PropertyNode::Block({{"message", PropertyNode::Int(kInteractionsAnswerSleep)}})},
                                                  {"speech", PropertyNode::Block({{"message", PropertyNode::Int(kInteractionsAnswerLater)}})},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction the player goes to bed")},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction the player gets on")},
                                                  {"functioncall", Call("agamestatecontroller", "createandpushnamedstate", "ASleepCycleChooseState")},
                                                  {"makeinstance", PropertyNode::Block({{"type", PropertyNode::String("carrot")},
                                                                                        {"category", PropertyNode::String("primary")}})},
                                                  {"inventory", PropertyNode::Block({{"itemtype", PropertyNode::String("other")},
                                                                                     {"action", PropertyNode::String("pickupdirect")},
                                                                                     {"category", PropertyNode::String("primary")}})},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction player harvests a carrot")},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction player reads a hint note")},
                                                  {"speechseq", PropertyNode::Block({{"action", PropertyNode::String("camera")},
                                                                                     {"model", PropertyNode::String("convpoint_01")}})},
                                                  {"speechseq", PropertyNode::Block({{"action", PropertyNode::String("setupactors")},
                                                                                     {"goal", PropertyNode::String("player_save")}})},
                                                  {"speech", PropertyNode::Block({{"message", PropertyNode::Int(kInteractionsCarrotAsk)}})},
                                                  {"speech", PropertyNode::Block({{"message", PropertyNode::Int(kInteractionsCarrotAnswer)},
                                                                                  {"category", PropertyNode::String("secondary")}})},
                                                  {"speechseq", PropertyNode::Block({{"action", PropertyNode::String("resetactors")}})},
                                                  {"camera", PropertyNode::Block({{"type", PropertyNode::String("simcamera")}})},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction farmhand talks about the carrot")},
                                                  {"functioncall", Call("agamestatecontroller", "createandpushnamedstate", "AHintDisplayState")},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction farmhand hands over the household things")},
                                                  {"gift", HouseholdGift("mobile", false)},
                                                  {"gift", HouseholdGift("notebook", false)},
                                                  {"gift", HouseholdGift("cookbook", true)},
                                                  {"spawn", HouseholdSpawn("bed")},
                                                  {"spawn", HouseholdSpawn("savepoint")},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction the player lies down in bed")},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction the player saves the game")},
                                                  // Saved at once, whatever quests are given.
                                                  {"functioncall", PropertyNode::Block({{"table", PropertyNode::String("agamestatecontroller")},
                                                                                        {"function", PropertyNode::String("savecurrentgamestate")},
                                                                                        {"arguments", PropertyNode::Array({PropertyNode::Bool(false),
                                                                                                                           PropertyNode::Bool(true),
                                                                                                                           PropertyNode::Bool(false)})}})},
                                                  // The cookbook's first recipe announced (and learned).
                                                  {"functioncall", Call("agamestatecontroller", "createandpushnamedstate", "ARecipeDisplayState")},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction cow is squirted")},
                                                  // Four coins along "coinspline1", for 20 seconds.
                                                  {"cointrail", PropertyNode::Block({{"time", PropertyNode::Float(20.0f)}, {"count", PropertyNode::Int(4)}})},
                                                  // The shop's door and the kitchen's stove: the loader enters
                                                  // their states.
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction the player opens the shop's door")},
                                                  {"functioncall", Call("agamestatecontroller", "startgamestate", "AGopherShopGame")},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction the player goes to the stove")},
                                                  {"functioncall", Call("agamestatecontroller", "startgamestate", "ACookingMiniGame")},
                                                  // The coin spawner's stump: a token for the rush, its coins,
                                                  // the rush pushed over the farm.
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction the player pulls the coin lever")},
                                                  {"gift", HouseholdGift("goldrush_token", false)},
                                                  {"functioncall", PropertyNode::Block({{"table", PropertyNode::String("acoinpickupmicrogame")},
                                                                                        {"function", PropertyNode::String("setnumberofcoins")},
                                                                                        {"arguments", PropertyNode::Array({PropertyNode::Int(kInteractionsCoinRushCoins)})}})},
                                                  {"functioncall", Call("agamestatecontroller", "createandpushnamedstate", "ACoinPickupMicroGame")},
                                                  // The barn's door: the player comes in at the barn's entrance.
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction the player opens the barn's door")},
                                                  {"spawn", PropertyNode::Block({{"playerrespawngoal", PropertyNode::String("barn_entrance")}})},
                                                  {"functioncall", Call("agamestatecontroller", "startgamestate", "ABarnExploreMinigameState")},
                                                  // The barn's door inside: the barn is finished, the player comes
                                                  // out on the farm.
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction the player leaves the barn")},
                                                  {"spawn", PropertyNode::Block({{"playerrespawngoal", PropertyNode::String("barn_outside")}})},
                                                  {"functioncall", Call("agamestatecontroller", "finishgamestate")},
                                                  // The night barn's pool table: the player alone in the
                                                  // mini-game's set (the computer takes the other side), pool
                                                  // on the barn's table.
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction the player takes a cue at the pool table")},
                                                  {"playerset", PropertyNode::Block({{"playerset", PropertyNode::String("minigame")},
                                                                                     {"category", PropertyNode::String("secondary")}})},
                                                  {"functioncall", PropertyNode::Block({{"table", PropertyNode::String("aminigamemanager")},
                                                                                        {"function", PropertyNode::String("startminigame")},
                                                                                        {"arguments", PropertyNode::Array({PropertyNode::String("APastRelPoolMiniGameState"),
                                                                                                                           PropertyNode::Int(5)})}})},
                                                  // The bean bed's seed sack: a milkweed seed; planted in the
                                                  // plot the player stands in.
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction the player takes a milkweed seed")},
                                                  {"gift", HouseholdGift("milkweed_seed", false)},
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction the player plants a milkweed seed")},
                                                  {"functioncall", Call("aladderbeansgame", "enablemilkweedforcurrentarea")},
                                                  // The night barn's blender: the cooking scene, which, entered
                                                  // from the barn, is the cocktail bar.
                                                  {"functioncall", Call("amiscfunctions", "debugprint", "interaction the player goes to the blender")},
                                              })}});
}

// The player holds carrots (the comparison with none).
std::pair<std::string, PropertyNode> CarrotRequirement(const char* a_szName, const char* a_szCompare)
{
  return {"inventory", PropertyNode::Block({{"name", PropertyNode::String(a_szName)},
                                            {"itemtype", PropertyNode::String("carrot")},
                                            {"count", PropertyNode::Int(0)},
                                            {"compare", PropertyNode::String(a_szCompare)},
                                            {"category", PropertyNode::String("secondary")}})};
}

// A requirement that the participants of the category are of the type.
std::pair<std::string, PropertyNode> TypeRequirement(const char* a_szName, const char* a_szType, const char* a_szCategory)
{
  return {"unittype", PropertyNode::Block({{"name", PropertyNode::String(a_szName)},
                                           {"match", PropertyNode::String(a_szType)},
                                           {"category", PropertyNode::String(a_szCategory)}})};
}

// The farmhand has met the player (the persistent latch "farmer_met").
std::pair<std::string, PropertyNode> MetRequirement(const char* a_szName, int a_iValue)
{
  return {"event", PropertyNode::Block({{"name", PropertyNode::String(a_szName)},
                                        {"key", PropertyNode::String("farmer_met")},
                                        {"keyval", PropertyNode::Int(a_iValue)}})};
}

// The participant runs its "graze" machine (or, inverted, does not).
std::pair<std::string, PropertyNode> GrazingRequirement(const char* a_szName, bool a_bInvert)
{
  return {"fsm", PropertyNode::Block({{"name", PropertyNode::String(a_szName)},
                                      {"fsm", PropertyNode::String("graze")},
                                      {"category", PropertyNode::String("primary")},
                                      {"invert", PropertyNode::Bool(a_bInvert)}})};
}

PropertyNode Interaction(Entries a_aKeys, const std::vector<int>& a_rActivities)
{
  std::vector<PropertyNode> aSteps;
  for (int iActivity : a_rActivities) aSteps.push_back(PropertyNode::Int(iActivity));
  a_aKeys.emplace_back("activities", PropertyNode::Block({{"steps", PropertyNode::Array(aSteps)}}));
  return PropertyNode::Block(a_aKeys);
}

// The player using a thing where it stands ("playerobject"): the thing's
// type requirement and the player.
PropertyNode PlayerObjectInteraction(const char* a_szThing, const std::vector<int>& a_rActivities)
{
  return Interaction({{"trigger", PropertyNode::String("playerobject")},
                      {"numunits", PropertyNode::Int(2)},
                      {"priority", PropertyNode::String("high")},
                      {"requirements", PropertyNode::Strings({a_szThing, "player"})}},
                     a_rActivities);
}

PropertyNode Interactions()
{
  const PropertyNode oTalk = PropertyNode::String("player");
  const PropertyNode oAlone = PropertyNode::Strings({"start"});
  return PropertyNode::Block({
      {"r", PropertyNode::Block({TypeRequirement("farmhand", "farmhand", "primary"), TypeRequirement("cow", "cow", "primary"),
                                 TypeRequirement("chicken", "chicken", "primary"), TypeRequirement("player", "player", "secondary"),
                                 TypeRequirement("other_chicken", "chicken", "secondary"),
                                 TypeRequirement("harvester", "player", "primary"),
                                 TypeRequirement("reader", "player", "primary"),
                                 TypeRequirement("bed", "bed", "primary"), TypeRequirement("savepoint", "savepoint", "primary"),
                                 TypeRequirement("shopdoor", "gopher_door", "primary"), TypeRequirement("stove", "kitchen_stove", "primary"),
                                 TypeRequirement("coinstump", "coinspawnerstump", "primary"),
                                 TypeRequirement("barndoor", "barn_entrance_door", "primary"),
                                 TypeRequirement("barnexit", "barn_exit_door", "primary"),
                                 TypeRequirement("pooltable", "barn_pool_table", "primary"),
                                 TypeRequirement("blender", "barn_blender", "primary"),
                                 TypeRequirement("seedsack", "milkweed_sack", "primary"), TypeRequirement("planter", "player", "primary"),
                                 MetRequirement("notmet", 0), MetRequirement("met", 1),
                                 CarrotRequirement("carrot", "greaterthan"), CarrotRequirement("nocarrot", "equal"),
                                 {"quest", PropertyNode::Block({{"name", PropertyNode::String("questgiven")},
                                                                {"quest", PropertyNode::String(kInteractionsQuest)},
                                                                {"given", PropertyNode::Bool(true)}})},
                                 GrazingRequirement("grazing", false), GrazingRequirement("notgrazing", true),
                                 // By day: from six in the morning to six in the evening.
                                 {"gametime", PropertyNode::Block({{"name", PropertyNode::String("morning")},
                                                                   {"compare", PropertyNode::String("greaterthanequal")},
                                                                   {"timeofday", PropertyNode::String("06:00:00am")}})},
                                 {"gametime", PropertyNode::Block({{"name", PropertyNode::String("evening")},
                                                                   {"compare", PropertyNode::String("lessthan")},
                                                                   {"timeofday", PropertyNode::String("06:00:00pm")}})},
                                 // From six in the evening to midnight.
                                 {"gametime", PropertyNode::Block({{"name", PropertyNode::String("night")},
                                                                   {"compare", PropertyNode::String("greaterthanequal")},
                                                                   {"timeofday", PropertyNode::String("06:00:00pm")}})}})},
      {"ifarmhand_player", Interaction({{"trigger", oTalk},
                                        {"numunits", PropertyNode::Int(2)},
                                        {"priority", PropertyNode::String("high")},
                                        {"requirements", PropertyNode::Strings({"farmhand", "player", "morning", "evening"})}},
                                       {FACE, ANIMATE_IDLE, MARK_FARMHAND})},
      {"icow_player", Interaction({{"trigger", oTalk},
                                   {"numunits", PropertyNode::Int(2)},
                                   {"priority", PropertyNode::String("high")},
                                   {"requirements", PropertyNode::Strings({"cow", "player"})}},
                                  {FACE, ANIMATE_IDLE, MARK_COW})},
      {"icow_alone", Interaction({{"preconditions", oAlone},
                                  {"numunits", PropertyNode::Int(1)},
                                  {"priority", PropertyNode::String("low")},
                                  {"requirements", PropertyNode::Strings({"cow"})}},
                                 {ANIMATE_GRAZE, MARK_COW_ALONE})},
      {"ihens_ring", Interaction({{"preconditions", oAlone},
                                  {"numunits", PropertyNode::Int(2)},
                                  {"priority", PropertyNode::String("normal")},
                                  {"requirements", PropertyNode::Strings({"chicken", "other_chicken"})}},
                                 {WALK_RING, WAIT_RING, MARK_HENS_RING})},
      // The first talk is staged: both stop and face each other, the
      // farmhand says two lines in a bubble, then gives the quest. Later talks
      // remind of it while it is given, before six in the evening; after it
      // the farmhand hands over the player's things. The cow listens the happier, and
      // grazing it says so.
      {"ifarmhand_first", Interaction({{"trigger", oTalk},
                                       {"numunits", PropertyNode::Int(2)},
                                       {"priority", PropertyNode::String("urgent")},
                                       {"requirements", PropertyNode::Strings({"farmhand", "player", "notmet", "nocarrot"})}},
                                      {TALK_STOP, TALK_FARMHAND_FACES, TALK_PLAYER_FACES, TALK_BUBBLES_OPEN, TALK_LINE_GREETING, TALK_LINE_ASKING,
                                       TALK_BUBBLES_CLOSE, GIVE_QUEST, SET_FARMER_MET, MARK_FARMHAND_QUEST, PLAY_START_SCENE})},
      {"ifarmhand_remind", Interaction({{"trigger", oTalk},
                                        {"numunits", PropertyNode::Int(2)},
                                        {"priority", PropertyNode::String("urgent")},
                                        {"requirements", PropertyNode::Strings({"farmhand", "player", "met", "questgiven", "evening"})},
                                        {"postconditions", PropertyNode::Strings({"farmhand_asks"})},
                                        {"nextprimary", PropertyNode::String("keep")}},
                                       {FACE, ANIMATE_IDLE, MARK_FARMHAND_REMINDS})},
      {"ifarmhand_household", Interaction({{"trigger", oTalk},
                                           {"numunits", PropertyNode::Int(2)},
                                           {"priority", PropertyNode::String("urgent")},
                                           {"requirements", PropertyNode::Strings({"farmhand", "player", "met", "night"})}},
                                          {FACE, ANIMATE_IDLE, MARK_HOUSEHOLD, GIVE_MOBILE, GIVE_NOTEBOOK, GIVE_COOKBOOK, LEARN_RECIPE, SPAWN_BED, SPAWN_SAVEPOINT})},
      // After the reminder the player answers: to bed (first in display
      // order) or back to work.
      {"ifarmhand_answer_sleep", Interaction({{"numunits", PropertyNode::Int(2)},
                                              {"priority", PropertyNode::String("normal")},
                                              {"displayorder", PropertyNode::Int(0)},
                                              {"preconditions", PropertyNode::Strings({"farmhand_asks"})},
                                              {"requirements", PropertyNode::Strings({"farmhand", "player", "met"})}},
                                             {TALK_BUBBLES_OPEN, ANSWER_SLEEP, TALK_BUBBLES_CLOSE, MARK_ANSWER_SLEEP, PUSH_SLEEP})},
      {"ifarmhand_answer_later", Interaction({{"numunits", PropertyNode::Int(2)},
                                              {"priority", PropertyNode::String("normal")},
                                              {"displayorder", PropertyNode::Int(1)},
                                              {"preconditions", PropertyNode::Strings({"farmhand_asks"})},
                                              {"requirements", PropertyNode::Strings({"farmhand", "player", "met"})}},
                                             {TALK_BUBBLES_OPEN, ANSWER_LATER, TALK_BUBBLES_CLOSE, MARK_ANSWER_LATER})},
      {"icow_player_grazing", Interaction({{"trigger", oTalk},
                                           {"numunits", PropertyNode::Int(2)},
                                           {"priority", PropertyNode::String("urgent")},
                                           {"requirements", PropertyNode::Strings({"cow", "player", "grazing"})}},
                                          {FACE, COW_HAPPIER, MARK_COW, MARK_COW_GRAZING, MOO, GIVE_MILK})},
      {"icow_player_happier", Interaction({{"trigger", oTalk},
                                           {"numunits", PropertyNode::Int(2)},
                                           {"priority", PropertyNode::String("urgent")},
                                           {"requirements", PropertyNode::Strings({"cow", "player", "notgrazing"})}},
                                          {FACE, ANIMATE_IDLE, COW_HAPPIER, MARK_COW, MOO, GIVE_MILK})},
      // The player facing a carrot in the row pulls it out and pockets it;
      // its place grows a new one.
      {"iplayer_carrot", Interaction({{"trigger", PropertyNode::String("playerinstance")},
                                      {"numunits", PropertyNode::Int(1)},
                                      {"priority", PropertyNode::String("high")},
                                      {"requirements", PropertyNode::Strings({"harvester"})}},
                                     {HARVEST_CARROT, PICK_UP_CARROT, MARK_CARROT})},
      {"ichicken_alone", Interaction({{"preconditions", oAlone},
                                      {"numunits", PropertyNode::Int(1)},
                                      {"priority", PropertyNode::String("low")},
                                      {"requirements", PropertyNode::Strings({"chicken"})}},
                                     {ANIMATE_IDLE, MARK_CHICKEN_ALONE, LAY_EGG})},
      // The player in front of a hint note reads it: the hint pages open on
      // the new hint, which is collected.
      {"iplayer_hint", Interaction({{"trigger", PropertyNode::String("trigger_hint")},
                                    {"numunits", PropertyNode::Int(1)},
                                    {"priority", PropertyNode::String("high")},
                                    {"requirements", PropertyNode::Strings({"reader"})}},
                                   {MARK_HINT_READ, SHOW_NEW_HINT})},
      // The player bringing a carrot: the farmhand's talk about it is
      // filmed by the speech camera from the rig "convpoint_01" at
      // "player_save"; each line waits for "Interact", then both go back
      // where they stood and the player's camera follows again.
      {"ifarmhand_carrot", Interaction({{"trigger", oTalk},
                                        {"numunits", PropertyNode::Int(2)},
                                        {"priority", PropertyNode::String("urgent")},
                                        {"requirements", PropertyNode::Strings({"farmhand", "player", "carrot"})}},
                                       {TALK_STOP, TALK_FARMHAND_FACES, TALK_PLAYER_FACES, CARROT_TALK_CAMERA, CARROT_TALK_SETUP_ACTORS, TALK_BUBBLES_OPEN,
                                        CARROT_TALK_LINE_FARMHAND, CARROT_TALK_LINE_PLAYER, TALK_BUBBLES_CLOSE, CARROT_TALK_RESET_ACTORS,
                                        CARROT_TALK_SIM_CAMERA, MARK_CARROT_TALK})},
      // The player at the bed goes to sleep; at the save point he saves.
      {"iplayer_bed", PlayerObjectInteraction("bed", {MARK_BED, PUSH_SLEEP})},
      {"iplayer_savepoint", PlayerObjectInteraction("savepoint", {MARK_SAVEPOINT, SAVE_GAME})},
      // The player at the shop's door enters the shop; at the stove, the
      // kitchen.
      {"iplayer_shopdoor", PlayerObjectInteraction("shopdoor", {MARK_SHOP_DOOR, ENTER_SHOP})},
      {"iplayer_stove", PlayerObjectInteraction("stove", {MARK_STOVE, ENTER_COOKING})},
      // The player at a coin spawner's stump starts the coin rush.
      {"iplayer_coinstump", PlayerObjectInteraction("coinstump", {MARK_COIN_STUMP, GIVE_GOLDRUSH_TOKEN, SET_COIN_COUNT, START_COIN_RUSH})},
      // At the barn's door, the barn.
      {"iplayer_barndoor", PlayerObjectInteraction("barndoor", {MARK_BARN_DOOR, BARN_START_GOAL, ENTER_BARN})},
      {"iplayer_barnexit", PlayerObjectInteraction("barnexit", {MARK_BARN_EXIT, BARN_OUTSIDE_GOAL, LEAVE_BARN})},
      {"iplayer_pooltable", PlayerObjectInteraction("pooltable", {MARK_POOL_TABLE, POOL_PLAYERS, START_POOL})},
      // At the bar's blender, the cooking scene as the cocktail bar.
      {"iplayer_blender", PlayerObjectInteraction("blender", {MARK_BLENDER, ENTER_COOKING})},
      // The player at the bean bed's sack takes a milkweed seed; standing
      // in a closed plot with one, he plants it (the scan asks for
      // "milkweed").
      {"iplayer_seedsack", PlayerObjectInteraction("seedsack", {MARK_SEED_SACK, GIVE_MILKWEED_SEED})},
      {"iplayer_milkweed", Interaction({{"trigger", PropertyNode::String("milkweed")},
                                        {"numunits", PropertyNode::Int(1)},
                                        {"priority", PropertyNode::String("urgent")},
                                        {"requirements", PropertyNode::Strings({"planter"})}},
                                       {MARK_PLANT, PLANT_MILKWEED})},
      // A squirt of milk on the cow: she lays a trail of coins across the
      // paddock.
      {"icow_milkhit", Interaction({{"trigger", PropertyNode::String("trigger_onmilkhit")},
                                    {"numunits", PropertyNode::Int(1)},
                                    {"priority", PropertyNode::String("urgent")},
                                    {"requirements", PropertyNode::Strings({"cow"})}},
                                   {MARK_COW_SQUIRTED, LAY_COIN_TRAIL})},
  });
}

}  // namespace interactions_detail

using namespace interactions_detail;

void WriteInteractionFiles(DataSet& a_rData)
{
  a_rData.Add("Data/Interactions/prioritytypes.kvz",
              fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(
                  {{"priorityrange", PropertyNode::Block({{"minpriority", PropertyNode::Int(0)}, {"maxpriority", PropertyNode::Int(100)}})},
                   {"prioritytypes", PropertyNode::Strings({"urgent", "high", "normal", "low"})}})));
  a_rData.Add("Data/Interactions/ActivitySets1.kvc", fixtures::PropertyTreeWriter::WriteFile(ActivitySet(), true));
  a_rData.Add("Data/Interactions/AllInteractions.kvc", fixtures::PropertyTreeWriter::WriteFile(Interactions(), true));
}

const FamilyRegistration kInteractionsFamily{"interactions", 150, WriteInteractionFiles};

}  // namespace demoworld
