// The player (a farmer of either gender), the farmhand, the cow and the
// chickens: boxy bodies on small skeletons, their animations (standing,
// walking, running, jumping, climbing, shaking off water, stretching) and
// their types.
#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoHousehold.h"

#include "DemoWorld/DemoControls.h"
#include "DemoWorld/DemoRig.h"
#include "Fixtures/AssetWriter.h"

namespace demoworld {

namespace characters_detail {

using fixtures::PropertyNode;

constexpr float kHalfPi = 1.5707963f;

// A person: legs, body, arms, neck and head, the hand locator last.
struct PersonBones
{
  int iRoot, iPelvis, iSpine, iNeck, iHead, iLeftArm, iRightArm, iLeftLeg, iRightLeg;
};

PersonBones AddPersonSkeleton(Rig& a_rRig, float a_fScale)
{
  const float s = a_fScale;
  PersonBones o;
  o.iRoot = a_rRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  o.iPelvis = a_rRig.AddBone("c_pelvis", o.iRoot, {0.0f, 0.0f, 0.9f * s});
  o.iSpine = a_rRig.AddBone("c_spine", o.iPelvis, {0.0f, 0.0f, 0.1f * s});
  o.iNeck = a_rRig.AddBone("c_neck", o.iSpine, {0.0f, 0.0f, 0.55f * s});
  o.iHead = a_rRig.AddBone("c_head", o.iNeck, {0.0f, 0.0f, 0.1f * s});
  o.iLeftArm = a_rRig.AddBone("c_l_clavicle", o.iNeck, {0.25f * s, 0.0f, -0.05f * s});
  o.iRightArm = a_rRig.AddBone("c_r_clavicle", o.iNeck, {-0.25f * s, 0.0f, -0.05f * s});
  o.iLeftLeg = a_rRig.AddBone("c_l_thigh", o.iPelvis, {0.12f * s, 0.0f, 0.0f});
  o.iRightLeg = a_rRig.AddBone("c_r_thigh", o.iPelvis, {-0.12f * s, 0.0f, 0.0f});
  return o;
}

// Swatches: 0 skin, 1 shirt, 2 trousers, 3 boots, 4 hair, 5 eyes; boots,
// hair and eyes are details of the near level.
void AddPersonBody(Rig& a_rRig, const PersonBones& o, float a_fScale)
{
  const float s = a_fScale;
  a_rRig.AddBox(o.iLeftLeg, {0.04f * s, -0.09f * s, 0.08f * s}, {0.2f * s, 0.09f * s, 0.92f * s}, 2);
  a_rRig.AddBox(o.iRightLeg, {-0.2f * s, -0.09f * s, 0.08f * s}, {-0.04f * s, 0.09f * s, 0.92f * s}, 2);
  a_rRig.AddBox(o.iLeftLeg, {0.03f * s, -0.16f * s, 0.0f}, {0.21f * s, 0.1f * s, 0.1f * s}, 3, true);
  a_rRig.AddBox(o.iRightLeg, {-0.21f * s, -0.16f * s, 0.0f}, {-0.03f * s, 0.1f * s, 0.1f * s}, 3, true);
  a_rRig.AddBox(o.iSpine, {-0.24f * s, -0.13f * s, 0.9f * s}, {0.24f * s, 0.13f * s, 1.52f * s}, 1);
  a_rRig.AddBox(o.iLeftArm, {0.24f * s, -0.07f * s, 0.95f * s}, {0.36f * s, 0.07f * s, 1.5f * s}, 1);
  a_rRig.AddBox(o.iRightArm, {-0.36f * s, -0.07f * s, 0.95f * s}, {-0.24f * s, 0.07f * s, 1.5f * s}, 1);
  a_rRig.AddBox(o.iHead, {-0.13f * s, -0.13f * s, 1.55f * s}, {0.13f * s, 0.13f * s, 1.82f * s}, 0);
  a_rRig.AddBox(o.iHead, {-0.14f * s, -0.02f * s, 1.75f * s}, {0.14f * s, 0.15f * s, 1.86f * s}, 4, true);
  a_rRig.AddBox(o.iHead, {-0.08f * s, -0.14f * s, 1.7f * s}, {0.08f * s, -0.13f * s, 1.74f * s}, 5, true);
}

// The gaits of a person: legs and arms swing about the model's x axis
// (left to right), the arms against the legs.
void AddPersonSequences(Rig& a_rRig, const PersonBones& o)
{
  auto Gait = [&o](const std::string& a_rName, float a_fDuration, float a_fLegs, float a_fArms, float a_fBob) {
    RigSequence oSequence{a_rName, a_fDuration, {}, a_fBob};
    oSequence.aSwings = {{o.iLeftLeg, 0, a_fLegs, 0.0f}, {o.iRightLeg, 0, a_fLegs, 0.5f}, {o.iLeftArm, 0, a_fArms, 0.5f}, {o.iRightArm, 0, a_fArms, 0.0f}};
    return oSequence;
  };
  a_rRig.AddSequence({"idle", 2.0f, {{o.iSpine, 0, 0.03f, 0.0f}, {o.iHead, 2, 0.1f, 0.25f}}});
  a_rRig.AddSequence(Gait(kPersonGaits[0].szName, kPersonGaits[0].fCycle, 0.45f, 0.35f, 0.03f));
  a_rRig.AddSequence(Gait(kPersonGaits[1].szName, kPersonGaits[1].fCycle, 0.8f, 0.7f, 0.08f));
  a_rRig.AddSequence(Gait(kPersonGaits[2].szName, kPersonGaits[2].fCycle, 1.0f, 0.9f, 0.1f));
  // Jumps: knees up and arms raised, held.
  RigSequence oJump{"jump", 0.8f, {{o.iLeftLeg, 0, 0.0f, 0.0f, -0.6f}, {o.iRightLeg, 0, 0.0f, 0.0f, -0.4f}, {o.iLeftArm, 0, 0.0f, 0.0f, -2.4f},
                                   {o.iRightArm, 0, 0.0f, 0.0f, -2.4f}}};
  a_rRig.AddSequence(oJump);
  RigSequence oFall{"fall", 0.5f, {{o.iLeftArm, 0, 0.3f, 0.0f, -2.0f}, {o.iRightArm, 0, 0.3f, 0.5f, -2.0f}, {o.iLeftLeg, 0, 0.2f, 0.0f}, {o.iRightLeg, 0, 0.2f, 0.5f}}};
  a_rRig.AddSequence(oFall);
  RigSequence oLand{"land", 0.4f, {{o.iSpine, 0, 0.0f, 0.0f, -0.3f}}};
  a_rRig.AddSequence(oLand);
  // Climbing: arms reach up in turn, legs step.
  RigSequence oClimb{"climb", 1.0f, {{o.iLeftArm, 0, 0.5f, 0.0f, -2.6f}, {o.iRightArm, 0, 0.5f, 0.5f, -2.6f}, {o.iLeftLeg, 0, 0.5f, 0.5f, -0.6f},
                                     {o.iRightLeg, 0, 0.5f, 0.0f, -0.6f}}};
  a_rRig.AddSequence(oClimb);
  // Shaking off water: the body twists fast.
  RigSequence oShake{"shake", 1.5f, {{o.iSpine, 2, 0.5f, 0.0f, 0.0f, 6}, {o.iHead, 2, 0.4f, 0.5f, 0.0f, 6}, {o.iLeftArm, 1, 0.8f, 0.0f, 0.0f, 6}}};
  a_rRig.AddSequence(oShake);
  RigSequence oThrow{"throw", 0.8f, {{o.iRightArm, 0, 1.2f, 0.0f, -1.5f}}};
  a_rRig.AddSequence(oThrow);
  // One-shot moves that end at rest (a swing of a quarter phase against an
  // equal offset rises from nothing and falls back): stretching on waking,
  // both arms up and the head back; a pull at a lever, the right arm
  // reaching out and back.
  RigSequence oStretch{"stretch", 1.2f, {{o.iLeftArm, 0, 1.3f, 0.25f, -1.3f}, {o.iRightArm, 0, 1.3f, 0.25f, -1.3f}, {o.iHead, 0, -0.15f, 0.25f, 0.15f}}};
  a_rRig.AddSequence(oStretch);
  RigSequence oPull{"pull", 0.8f, {{o.iRightArm, 0, 0.75f, 0.25f, -0.75f}}};
  a_rRig.AddSequence(oPull);
}

Rig Person(const std::string& a_rName, float a_fScale, const std::vector<uint32_t>& a_rColours, bool a_bHandLocator)
{
  Rig oRig(a_rName);
  const PersonBones o = AddPersonSkeleton(oRig, a_fScale);
  AddPersonBody(oRig, o, a_fScale);
  AddPersonSequences(oRig, o);
  // The hand that carries things, in front of the right hand.
  if (a_bHandLocator) oRig.AddBone("cb_rlocator", o.iRightArm, {-0.05f * a_fScale, -0.2f * a_fScale, 0.9f * a_fScale}, true);
  // The player's milk squirts from the front of the belt, just before the
  // shirt's front face.
  if (a_bHandLocator) oRig.AddBone("cb_udder", o.iSpine, {0.0f, -0.18f * a_fScale, 0.05f * a_fScale}, true);
  // The player's texture is in the costume libraries.
  oRig.SetOwnLibrary(!a_bHandLocator);
  oRig.SetSwatches(a_rColours);
  return oRig;
}

// A four-legged animal: body along -y (its front), head forward, four legs.
Rig Quadruped(const std::string& a_rName, float a_fLength, float a_fHeight, const std::vector<uint32_t>& a_rColours)
{
  Rig oRig(a_rName);
  const float l = a_fLength, h = a_fHeight;
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  const int iBody = oRig.AddBone("c_spine", iRoot, {0.0f, 0.0f, h * 0.65f});
  const int iNeck = oRig.AddBone("c_neck", iBody, {0.0f, -l * 0.5f, h * 0.2f});
  const int iHead = oRig.AddBone("c_head", iNeck, {0.0f, -l * 0.1f, 0.0f});
  int aiLegs[4];
  for (int i = 0; i < 4; i++)
    aiLegs[i] = oRig.AddBone("c_leg" + std::to_string(i), iBody, {(i % 2 ? -0.25f : 0.25f) * l * 0.6f, (i < 2 ? -0.35f : 0.35f) * l, 0.0f});
  // Swatches: 0 coat, 1 patches, 2 legs, 3 nose.
  oRig.AddBox(iBody, {-0.22f * l, -0.5f * l, h * 0.45f}, {0.22f * l, 0.5f * l, h * 0.95f}, 0);
  oRig.AddBox(iBody, {-0.23f * l, -0.1f * l, h * 0.6f}, {0.23f * l, 0.2f * l, h * 0.85f}, 1, true);
  oRig.AddBox(iHead, {-0.12f * l, -0.85f * l, h * 0.75f}, {0.12f * l, -0.55f * l, h * 1.05f}, 0);
  oRig.AddBox(iHead, {-0.1f * l, -0.9f * l, h * 0.75f}, {0.1f * l, -0.84f * l, h * 0.88f}, 3, true);
  for (int i = 0; i < 4; i++)
  {
    const float x = (i % 2 ? -0.25f : 0.25f) * l * 0.6f, y = (i < 2 ? -0.35f : 0.35f) * l;
    oRig.AddBox(aiLegs[i], {x - 0.06f * l, y - 0.06f * l, 0.0f}, {x + 0.06f * l, y + 0.06f * l, h * 0.5f}, 2);
  }
  auto Gait = [&aiLegs](const std::string& a_rName, float a_fDuration, float a_fSwing) {
    RigSequence oSequence{a_rName, a_fDuration, {}};
    for (int i = 0; i < 4; i++) oSequence.aSwings.push_back({aiLegs[i], 0, a_fSwing, (i == 0 || i == 3) ? 0.0f : 0.5f});
    return oSequence;
  };
  oRig.AddSequence({"idle", 3.0f, {{iHead, 0, 0.15f, 0.0f, 0.3f}}});
  oRig.AddSequence(Gait("walk", 1.2f, 0.35f));
  oRig.AddSequence(Gait("run", 0.6f, 0.7f));
  oRig.AddSequence({"graze", 2.0f, {{iNeck, 0, 0.1f, 0.0f, 0.8f}}});
  oRig.SetSwatches(a_rColours);
  return oRig;
}

std::vector<Rig> Rigs()
{
  return {
      Person(kPlayerMale, 1.0f, {0xFFE0B090, 0xFF3060C0, 0xFF304060, 0xFF402818, 0xFF603010, 0xFF101010}, true),
      Person(kPlayerFemale, 0.95f, {0xFFE8C0A0, 0xFFC04060, 0xFF304060, 0xFF402818, 0xFFD0A040, 0xFF101010}, true),
      Person("farmhand", 1.05f, {0xFFC89070, 0xFF40A040, 0xFF705030, 0xFF302010, 0xFF909090, 0xFF101010}, false),
      Quadruped("cow", 2.2f, 1.5f, {0xFFF0F0F0, 0xFF202020, 0xFFE0E0E0, 0xFFE0A0A0}),
      Quadruped("chicken", 0.45f, 0.45f, {0xFFF8F0E0, 0xFFD02020, 0xFFE8A020, 0xFFE8A020}),
  };
}

// A unit-action breakpoint: the action's mode name at a time (seconds).
struct UnitAction
{
  float fTime;
  const char* szMode;
};

struct AnimationDesc
{
  std::string oName;
  std::string oSequence;
  bool bLoop = false;
  std::vector<UnitAction> aActions;
  // Plays to its end before another request takes over.
  bool bToEnd = false;
  // Hands over to standing when it ends (a move played to its end does too).
  bool bThenIdle = false;
};

typedef std::vector<AnimationDesc> AnimationList;

// A named animation: its name, the skeleton sequence it plays, looping or
// not, its unit actions and how it finishes.
PropertyNode Animation(const AnimationDesc& a_rAnimation)
{
  std::vector<std::pair<std::string, PropertyNode>> aBlock = {{"Name", PropertyNode::String(a_rAnimation.oName)},
                                                              {"ExportedName", PropertyNode::String(a_rAnimation.oSequence)}};
  if (a_rAnimation.bLoop) aBlock.emplace_back("Loop", PropertyNode::Bool(true));
  if (a_rAnimation.bToEnd) aBlock.emplace_back("DefaultFinishType", PropertyNode::String("EndOfAnim"));
  for (const UnitAction& rAction : a_rAnimation.aActions)
    aBlock.emplace_back("Breakpoint", PropertyNode::Block({{"Type", PropertyNode::String("UnitAction")},
                                                           {"Time", PropertyNode::Float(rAction.fTime)},
                                                           {"Mode", PropertyNode::String(rAction.szMode)}}));
  return PropertyNode::Block(std::move(aBlock));
}

// The animatable-object type of a rig: its model, its one set and a
// character controller that places it at its unit and walks it.
PropertyNode ObjectType(const std::string& a_rModel, const AnimationList& a_rAnimations)
{
  std::vector<std::pair<std::string, PropertyNode>> aSet = {{"Name", PropertyNode::String("default")}};
  for (const AnimationDesc& rAnimation : a_rAnimations) aSet.emplace_back("NamedAnimation", Animation(rAnimation));
  // A move played to its end, and a one-shot that gives the body back,
  // hand over to standing: its walk and idle take over again from there.
  for (const AnimationDesc& rAnimation : a_rAnimations)
    if (rAnimation.bToEnd || rAnimation.bThenIdle)
      aSet.emplace_back("AnimationTransition", PropertyNode::Block({{"LinkFrom", PropertyNode::String(rAnimation.oName)},
                                                                    {"LinkTo", PropertyNode::String("idle_lp")},
                                                                    {"AutoTransition", PropertyNode::Bool(true)}}));
  return PropertyNode::Block({{"Model", PropertyNode::String(a_rModel)},
                              {"NamedAnimationSet", PropertyNode::Block(std::move(aSet))},
                              {"AnimControllerType", PropertyNode::Block({{"Type", PropertyNode::String("ACharacterAnimControllerType")}})}});
}

// The climb cycle reaches a rung twice ("end_bp"); the get-off at the top
// ends near the end of its animation ("end_climb_getoff_bp"), which the
// climb plays by the height climbed.
AnimationList PersonAnimations()
{
  return {{"idle_lp", "idle", true},
          {"walk_lp", "walk", true},
          {"run_lp", "run", true},
          {"sprint_lp", "sprint", true},
          {"jump_stat_up", "jump"},
          {"jump_run_up", "jump"},
          {"jump_stat_fall", "fall", true},
          {"jump_run_fall", "fall", true},
          {"jump_stat_land", "land"},
          {"jump_run_land", "land"},
          {"ladder_geton", "climb"},
          {"ladder_climb", "climb", true, {{0.01f, "end_bp"}, {0.5f, "end_bp"}}},
          {"ladder_getoff_start", "climb", false, {{0.9f, "end_climb_getoff_bp"}}},
          {"ladder_getoff_end", "land"},
          // The shake at a hit gives the body back when it ends.
          {"yuk", "shake", false, {}, false, true},
          // Lets go of what the hand holds at 0.3 s (the coop defender's
          // egg or hen).
          {"throw", "throw", false, {{0.3f, "hd_throw_bp"}}, false, true},
          // The short scenes': the kick at a tree, putting the hand's item
          // away, the pipe's repair and the milk urn's fill, lift, shake and
          // put-down.
          {"kick", "throw"},
          {"putaway", "throw"},
          {"fixpipe", "shake"},
          {"urn_fill", "shake"},
          {"urn_pickup", "throw"},
          {"urn_shakestart", "shake"},
          {"urn_shakeloop", "shake", true},
          {"urn_shakeend", "shake"},
          {"urn_putdown", "climb"},
          {"urn_holdidle", "idle", true},
          // The yawn on waking and the pull at a coin spawner's lever, each
          // played to its end.
          {"yawn", "stretch", false, {}, true},
          {"coinspawner", "pull", false, {}, true},
          // The detector held over a bump.
          {"walk_lp_uphill", "walk", true},
          {"idle_lp_uphill", "idle", true},
          // The yard games': a raccoon grabbed a fifth of a second in and let
          // go at 0.3 s (the throw then gives the body back), the carry, the
          // fall and the end poses.
          {"pickup_raccoon", "land", false, {{0.2f, "pickup_bp"}}},
          {"throw_raccoon", "throw", false, {{0.3f, "hd_throw_bp"}}, false, true},
          // The climb over the veggie patch's fence, which gives the body
          // back when it ends.
          {"fence_close", "climb", false, {}, false, true},
          // An egg or a hen picked up a fifth of a second in; the carry.
          {"pickup", "land", false, {{0.2f, "pickup_bp"}}, false, true},
          {"carry_overlay", "idle", true},
          {"defeat", "fall"},
          {"winner_start", "jump"},
          {"winner_loop", "jump", true},
          // The cheer between two rounds of a game.
          {"winner2_start", "jump"},
          {"loser_start", "shake"},
          {"loser_loop", "shake", true}};
}

AnimationList AnimalAnimations()
{
  return {{"idle_lp", "idle", true}, {"walk_lp", "walk", true}, {"run_lp", "run", true}, {"graze", "graze", true}, {"moo", "idle"}};
}

PropertyNode Traits(float a_fRadius, float a_fWalk, float a_fRun, float a_fSprint)
{
  return PropertyNode::Block({{"Radius", PropertyNode::Float(a_fRadius)},
                              {"MaxSpeed", PropertyNode::Float(a_fSprint)},
                              {"Acc", PropertyNode::Float(20.0f)},
                              {"Dec", PropertyNode::Float(30.0f)},
                              {"TurningAcc", PropertyNode::Float(40.0f)},
                              {"TurningDec", PropertyNode::Float(40.0f)},
                              {"NHolonomicRate", PropertyNode::Float(10.0f)},
                              {"LogicalWalkSpeed", PropertyNode::Float(a_fWalk)},
                              {"LogicalRunSpeed", PropertyNode::Float(a_fRun)},
                              {"LogicalSprintSpeed", PropertyNode::Float(a_fSprint)},
                              {"AnimatedWalkSpeed", PropertyNode::Float(a_fWalk)},
                              {"AnimatedRunSpeed", PropertyNode::Float(a_fRun)},
                              {"AnimatedSprintSpeed", PropertyNode::Float(a_fSprint)},
                              {"JumpPower", PropertyNode::Float(6.0f)},
                              {"MinLogicalClimbSpeed", PropertyNode::Float(0.5f)},
                              {"MaxLogicalClimbSpeed", PropertyNode::Float(2.0f)},
                              {"AnimatedClimbSpeed", PropertyNode::Float(1.0f)}});
}

// A collision radius at the feet, reaching a_fHeight higher.
PropertyNode Collision(float a_fRadius, float a_fHeight = 0.0f)
{
  return PropertyNode::Block({{"CollisionRadius", PropertyNode::Float(a_fRadius)}, {"Height", PropertyNode::Float(a_fHeight)}});
}

// The behaviour: the machine a unit starts with, none for the farmhand
// (his schedule starts his).
PropertyNode Behaviour(const std::string& a_rDefaultFSM)
{
  if (a_rDefaultFSM.empty()) return PropertyNode::Block({});
  return PropertyNode::Block({{"defaultfsm", PropertyNode::String(a_rDefaultFSM)}});
}

PropertyNode PlayerInventory()
{
  std::vector<std::pair<std::string, PropertyNode>> aGroups;
  const std::pair<const char*, int> aCategories[] = {{"Hand", 1}, {"Equip", 1}, {"BackPack", 8}, {"Knapsack", 8}, {"FlowerPack", 8}};
  for (const auto& rCategory : aCategories)
    aGroups.emplace_back("CategoryType", PropertyNode::Block({{"CategoryName", PropertyNode::String(rCategory.first)},
                                                              {"MaxItems", PropertyNode::Int(rCategory.second)}}));
  return PropertyNode::Block(std::move(aGroups));
}

}  // namespace characters_detail

using namespace characters_detail;

Rig PersonRig(const std::string& a_rName, float a_fScale, const std::vector<uint32_t>& a_rColours, bool a_bHandLocator)
{
  return Person(a_rName, a_fScale, a_rColours, a_bHandLocator);
}

Rig QuadrupedRig(const std::string& a_rName, float a_fLength, float a_fHeight, const std::vector<uint32_t>& a_rColours)
{
  return Quadruped(a_rName, a_fLength, a_fHeight, a_rColours);
}

void WriteCharacterModels(DataSet& a_rData)
{
  for (const Rig& rRig : Rigs()) rRig.Write(a_rData);
  PlayerQuadRig().Write(a_rData);
}

std::vector<uint8_t> PlayerBodyTexture(const std::string& a_rBody)
{
  for (const Rig& rRig : Rigs())
    if (rRig.Name() == a_rBody) return rRig.Texture();
  return {};
}

std::vector<std::string> MainGameObjectTypes()
{
  std::vector<std::string> aTypes = {"farmhand", "cow", "chicken", "precisioncoin"};
  for (const std::string& rType : MachineryObjectTypes()) aTypes.push_back(rType);
  for (const auto& rType : BikeObjectTypes()) aTypes.push_back(rType.first);
  return aTypes;
}

PropertyNode PlayerBodyObjectType(const char* a_szBody)
{
  return PropertyNode::Block({{"AnimatableObjectType", ObjectType(a_szBody, PersonAnimations())}});
}

std::vector<std::string> FarmPropModels()
{
  // The short scenes' posts, the doors, the stove, the coin spawners, the
  // bean stalk and its seed sack and the coin that payouts throw.
  return {"scene_post", "gopher_door", "kitchen_stove", "barn_entrance_door", "coinspawnerstump", "coinspawnerlever", "milkweed", "milkweed_sack", "buck_1"};
}

std::vector<std::pair<std::string, PropertyNode>> MainGameObjectTypeBlocks()
{
  std::vector<std::pair<std::string, PropertyNode>> aMainGameTypes({
                                                           {"farmhand", PropertyNode::Block({{"AnimatableObjectType", ObjectType("farmhand", PersonAnimations())}})},
                                                           {"cow", PropertyNode::Block({{"AnimatableObjectType", ObjectType("cow", AnimalAnimations())}})},
                                                           {"chicken", PropertyNode::Block({{"AnimatableObjectType", ObjectType("chicken", AnimalAnimations())}})},
                                                           {"windmill_tail", WindmillObjectType("windmill_tail")},
                                                           {"windmill_blades", WindmillObjectType("windmill_blades")},
                                                           {"weathervane_base", MachineryObjectType()},
                                                           {"weathervane_pointer", MachineryObjectType()},
                                                           {"waterwheel", MachineryObjectType()},
                                                           {"barnsign", MachineryObjectType()},
                                                           // The pickup coin of the coin trail (DemoCoinSpawners.cpp).
                                                           {"precisioncoin", PropertyNode::Block({{"AnimatableObjectType",
                                                                                                   PropertyNode::Block({{"Model", PropertyNode::String("precisioncoin")}})}})},
                                                       });
  for (auto& rType : BikeObjectTypes()) aMainGameTypes.push_back(std::move(rType));
  for (auto& rType : HouseholdObjectTypes()) aMainGameTypes.push_back(std::move(rType));
  std::vector<std::string> aProps = MicroScenesModels();
  for (const std::string& rProp : FarmPropModels()) aProps.push_back(rProp);
  for (const std::string& rModel : aProps)
    aMainGameTypes.emplace_back(rModel, PropertyNode::Block({{"AnimatableObjectType", PropertyNode::Block({{"Model", PropertyNode::String(rModel)}})}}));
  return aMainGameTypes;
}

void WriteCharacterObjectTypes(DataSet& a_rData)
{
  // The player's bodies: one type file each.
  for (const char* szBody : {kPlayerMale, kPlayerFemale})
    a_rData.Add(std::string("Data/modeltypes/") + szBody + ".kvz", fixtures::PropertyTreeWriter::WriteFile(PlayerBodyObjectType(szBody)));
  a_rData.Add(std::string("Data/modeltypes/") + kPlayerQuad + ".kvz", fixtures::PropertyTreeWriter::WriteFile(PlayerQuadObjectType()));
  // The main game's library.
  const std::vector<uint8_t> oMainGameTypes = fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(MainGameObjectTypeBlocks()));
  a_rData.Add("Data/modeltypes/libs/lib_maingame.kvz", oMainGameTypes);
  // The later acts (the fourth after the story's end) load the main game's
  // library under their own names.
  for (const char* szAct : {"_a2", "_a3", "_a4"}) a_rData.Add(std::string("Data/modeltypes/libs/lib_maingame") + szAct + ".kvz", oMainGameTypes);
  // The sequences' libraries have them too.
  for (const std::string& rLibrary : SequenceLibraries())
    a_rData.Add("Data/modeltypes/libs/ScriptedSequence/" + rLibrary + ".kvz", oMainGameTypes);
}

namespace characters_detail_player {

// The player's unit: its bodies, input map and the game states its controls
// work in.
PropertyNode PlayerUnitBlock(const std::string& a_rName, const std::vector<std::string>& a_rModels, const std::string& a_rInputMap,
                             const std::vector<std::string>& a_rGameStates, const std::string& a_rControl = "APlayerControlComponent")
{
  return PropertyNode::Block({
                                    {"Unit", UnitBlock(a_rName, "AUnitPlayer", "APlayerSteer")},
                                    {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings(a_rModels)}})},
                                    {"ASteerTraits", Traits(0.5f, 1.6f, 5.0f, 7.0f)},
                                    {"AUnitCollisionComponentData", Collision(0.4f)},
                                    {"AControlComponentData", PropertyNode::Block({{"type", PropertyNode::String(a_rControl)},
                                                                                   {"inputmap", PropertyNode::String(a_rInputMap)},
                                                                                   {"gamestates", PropertyNode::Strings(a_rGameStates)}})},
                                    {"AInventoryGroupComponentData", PlayerInventory()},
                                    {"AInteractionComponentData", PropertyNode::Block({})},
                                    // The milk squirt out, full (milk bottles refill it); "Switch"
                                    // holds the aimed squirt out instead.
                                    {"APlayerLauncherData",
                                     PropertyNode::Block({{"EnabledLaunchers", PropertyNode::Strings({"AMilkSquirtProjectileLauncher", "AAimedSquirtProjectileLauncher"})},
                                                          {"PrimaryLauncher", PropertyNode::String("AMilkSquirtProjectileLauncher")},
                                                          {"SecondaryLauncher", PropertyNode::String("AAimedSquirtProjectileLauncher")}})},
                                    {"AMilkComponent", PropertyNode::Block({{"milkmaxammo", PropertyNode::Int(20)},
                                                                            {"milkrechargerate", PropertyNode::Float(0.1f)},
                                                                            {"milkfiredelay", PropertyNode::Float(0.4f)},
                                                                            {"milkfirespeed", PropertyNode::Float(15.0f)},
                                                                            {"milkverticalangle", PropertyNode::Int(20)},
                                                                            {"milkfireaccuracy", PropertyNode::Float(5.0f)},
                                                                            {"milkavoidfireangle", PropertyNode::Float(30.0f)},
                                                                            {"milkgrossoutshot", PropertyNode::Float(2.0f)}})},
                                });
}

}  // namespace characters_detail_player

using namespace characters_detail_player;

PropertyNode MiniGamePlayerUnitType(const std::string& a_rName, const std::vector<std::string>& a_rModels, const std::string& a_rGameState)
{
  return PlayerUnitBlock(a_rName, a_rModels, a_rGameState, {a_rGameState});
}

PropertyNode MiniGamePlayerUnitType(const std::string& a_rName, const std::vector<std::string>& a_rModels, const std::string& a_rGameState,
                                    const std::string& a_rInputMap, const std::string& a_rControl)
{
  return PlayerUnitBlock(a_rName, a_rModels, a_rInputMap, {a_rGameState}, a_rControl);
}

TypeBlocks CharacterUnitTypes()
{
  TypeBlocks oTypes;
  // The player walks on the farm (also under the coin rush) and in the barn.
  oTypes.emplace_back("player", PlayerUnitBlock("player", {kPlayerMale, kPlayerFemale, kPlayerMale, kPlayerFemale}, kPlayerInputMap,
                                                {"ASimState", "ACoinPickupMicroGame", "ABarnExploreMinigameState"}));
  // His quad, for either gender, shown in "land" mode (the farmer train).
  oTypes.back().second.aProperties.emplace_back("AModelSwapComponentData",
                                              PropertyNode::Block({{"Models", PropertyNode::Strings({kPlayerQuad, kPlayerQuad})}}));
  oTypes.emplace_back("farmhand", PropertyNode::Block({
                                      {"Unit", UnitBlock("farmhand", "ACharacterUnit", "AInteriorSteer", 3902)},
                                      {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"farmhand"})}})},
                                      {"ASteerTraits", Traits(0.5f, 1.4f, 4.0f, 5.0f)},
                                      {"AUnitCollisionComponentData", Collision(0.4f)},
                                      {"AUnitBehaviourData", Behaviour("")},
                                      {"ANPCBehaviourComponentData", PropertyNode::Block({})},
                                      {"AInteractionComponentData", PropertyNode::Block({})},
                                  }));
  oTypes.emplace_back("cow", PropertyNode::Block({
                                 {"Unit", UnitBlock("cow", "ACharacterUnit", "AInteriorSteer", 3973)},
                                 {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"cow"})}})},
                                 {"ASteerTraits", Traits(1.0f, 1.0f, 3.0f, 4.0f)},
                                 // Up to her back, where the player's milk meets her.
                                 {"AUnitCollisionComponentData", Collision(0.9f, 0.6f)},
                                 {"AUnitBehaviourData", Behaviour("graze")},
                                 {"AInteractionComponentData", PropertyNode::Block({})},
                             }));
  oTypes.emplace_back("chicken", PropertyNode::Block({
                                     {"Unit", UnitBlock("chicken", "ACharacterUnit", "AInteriorSteer", 3974)},
                                     {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"chicken"})}})},
                                     {"ASteerTraits", Traits(0.3f, 0.8f, 2.5f, 3.0f)},
                                     {"AUnitCollisionComponentData", Collision(0.25f)},
                                     {"AUnitBehaviourData", Behaviour("graze")},
                                     {"AInteractionComponentData", PropertyNode::Block({})},
                                 }));
  return oTypes;
}

}  // namespace demoworld
