// The target units that no game places yet: the precision squirt's coyote,
// raccoon, scarecrow, target item and cow; the bee swarm; the car-chase car
// and its wheels; the pool ball, cue and marker; the golf gopher, its sods
// and the golf ball. Each a box model, a model type of the animations the
// unit plays (the gopher's with the breakpoints it listens to) and a unit
// type; their effects are in the particle library (DemoEffects.cpp).
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
#include "Fixtures/PropertyTreeWriter.h"

#include <string>
#include <vector>

namespace demoworld {

namespace targetunits_detail {

using fixtures::PropertyNode;

struct TargetUnitModel
{
  std::string oName;
  uint32_t uiColour = 0;
  float afSize[3] = {0.5f, 0.5f, 0.5f};
  std::vector<MiniGameAnimation> aAnimations;
  // Attachment bones at the box's corners and top.
  std::vector<std::string> aBones;
  // A white band round the box's middle (a striped ball).
  bool bStriped = false;
  // The box runs from the origin back along +y (behind a cue's tip).
  bool bBehind = false;
};

std::vector<MiniGameAnimation> TargetLoops(const std::vector<const char*>& a_rLoops, const std::vector<const char*>& a_rOnce)
{
  std::vector<MiniGameAnimation> aAnimations;
  for (const char* szName : a_rLoops) aAnimations.push_back({szName, "still", true});
  for (const char* szName : a_rOnce) aAnimations.push_back({szName, "still", false});
  return aAnimations;
}

// The gopher's animations: each of its breakpoints on an animation of its name.
std::vector<MiniGameAnimation> GopherAnimations()
{
  std::vector<MiniGameAnimation> aAnimations = TargetLoops({"idle_lp", "tunnel_lp", "idle", "hold_idle", "aim"}, {"victory_end", "lose_end", "pickup", "windup"});
  for (const char* szName : {"inground_surface", "aboveground_surface", "surface", "aboveground_dive", "victory_surface", "lose_surface", "inground_dive",
                             "strike", "victory", "lose"})
    aAnimations.push_back({szName, "still", false, szName, 0.5f});
  return aAnimations;
}

std::vector<TargetUnitModel> TargetUnitModels()
{
  const std::vector<const char*> aFlee = {"idle_lp", "run_lp"};
  std::vector<TargetUnitModel> aModels = {
      {"precisioncoyote", 0xFFA08050, {0.3f, 0.8f, 0.7f}, TargetLoops(aFlee, {"yuk"}), {}},
      {"precisionracoon", 0xFF606060, {0.25f, 0.5f, 0.5f}, TargetLoops(aFlee, {"yuk"}), {}},
      {"precisionscarecrow", 0xFFC0A040, {0.5f, 0.2f, 1.8f}, TargetLoops({"idle_lp"}, {"yuk"}), {}},
      {"precisiontarget", 0xFFD03030, {0.3f, 0.3f, 0.6f}, TargetLoops({"idle_lp"}, {"hit"}), {}},
      {"precisioncow", 0xFFF0F0F0, {0.5f, 1.2f, 1.4f}, TargetLoops({"idle_lp", "run_lp"}, {"yawn", "yuk", "yuk_start", "yuk_end"}), {}},
      {"beeswarm", 0xFFE0C020, {0.6f, 0.6f, 0.6f},
       TargetLoops({"swarm_lp", "attack_lp", "pollen_lp", "sting_lp", "disperse_lp", "wingsBuzz"},
                   {"disperse", "sting1", "sting2", "sting3", "sting4"}),
       {}},
      {"carchasecar1", 0xFF2040C0, {0.9f, 2.0f, 1.2f}, TargetLoops({"idle"}, {"idle1"}),
       {"base_bone", "headight_01", "headight_02", "rearlight_1", "rearlight_02", "siren_01", "siren_02", "wheel01", "wheel02", "wheel03", "wheel04"}},
      {"carwheel_cop", 0xFF202020, {0.3f, 0.3f, 0.3f}, TargetLoops({"idle"}, {}), {}},
      // The balls' looks by kind: the cue ball, the black, the red group's
      // and the yellow group's (striped), and the followers' glint.
      {"poolball", 0xFFF0F0F0, {0.04f, 0.04f, 0.08f}, TargetLoops({"idle_lp"}, {}), {}},
      {"poolball_black", 0xFF181818, {0.04f, 0.04f, 0.08f}, TargetLoops({"idle_lp"}, {}), {}},
      {"poolball_red", 0xFFD02018, {0.04f, 0.04f, 0.08f}, TargetLoops({"idle_lp"}, {}), {}, true},
      {"poolball_yellow", 0xFFF0D020, {0.04f, 0.04f, 0.08f}, TargetLoops({"idle_lp"}, {}), {}, true},
      {"poolball_glint", 0x60FFFFFF, {0.01f, 0.01f, 0.01f}, TargetLoops({"idle_lp"}, {}), {}},
      // The cue lies along its aim, its tip at the origin.
      {"poolcue", 0xFF8B5A2B, {0.012f, 1.4f, 0.012f}, TargetLoops({"idle_lp"}, {"strike"}), {}, false, true},
      {"poolbfa", 0xFF30C030, {0.1f, 0.1f, 0.05f}, TargetLoops({"idle_lp"}, {}), {}},
      {"golfgopher", 0xFF805030, {0.25f, 0.3f, 0.6f}, GopherAnimations(), {}},
      {"golfball", 0xFFFFFFFF, {0.05f, 0.05f, 0.1f}, TargetLoops({"idle_lp"}, {}), {}},
  };
  for (const char* szSod : {"sod_1", "sod_2", "sod_3"})
    aModels.push_back({szSod, 0xFF503018, {0.3f, 0.3f, 0.2f}, TargetLoops({}, {"l_tunnel", "r_tunnel", "submerge", "surface"}), {}});
  return aModels;
}

Rig TargetUnitRig(const TargetUnitModel& a_rModel)
{
  Rig oRig(a_rModel.oName);
  oRig.SetSwatches({a_rModel.uiColour, 0xFFF8F8F8});
  const int iRoot = oRig.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  const float x = a_rModel.afSize[0], y = a_rModel.afSize[1], z = a_rModel.afSize[2];
  if (a_rModel.bBehind)
    oRig.AddBox(iRoot, {-x, 0.0f, -z}, {x, y, z}, 0);
  else
    oRig.AddBox(iRoot, {-x, -y, 0.0f}, {x, y, z}, 0);
  if (a_rModel.bStriped) oRig.AddBox(iRoot, {-x * 1.1f, -y * 1.1f, z * 0.35f}, {x * 1.1f, y * 1.1f, z * 0.65f}, 1);
  for (size_t i = 0; i < a_rModel.aBones.size(); i++)
  {
    const float fSide = (i & 1) != 0 ? x : -x, fEnd = (i & 2) != 0 ? y : -y;
    oRig.AddBone(a_rModel.aBones[i], iRoot, {fSide, fEnd, z * 0.5f}, true);
  }
  oRig.AddSequence({"still", 1.0f, {}});
  return oRig;
}

// The pool ball's looks, by its kind (cue, black, red, yellow), then its
// follower's.
const std::vector<std::string>& PoolBallLooks()
{
  static const std::vector<std::string> s_aLooks = {"poolball", "poolball_black", "poolball_red", "poolball_yellow", "poolball_glint"};
  return s_aLooks;
}

// A rolling unit's sphere of a_fRadius; a target a squirt can hit, a body
// of a_fBody; a unit that chases over a network, its top speed a_fSpeed
// (0: none of each).
PropertyNode TargetUnitType(const char* a_szName, const char* a_szClass, const char* a_szSteer, const char* a_szModel, float a_fRadius,
                            float a_fBody, float a_fSpeed)
{
  // The pool ball's looks by its kind.
  const std::vector<std::string> aModels = std::string(a_szName) == "poolball" ? PoolBallLooks() : std::vector<std::string>{a_szModel};
  std::vector<std::pair<std::string, PropertyNode>> aBlock = {{"Unit", UnitBlock(a_szName, a_szClass, a_szSteer)},
                                                              {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings(aModels)}})}};
  if (a_fRadius > 0.0f) aBlock.emplace_back("ASteerTraits", PropertyNode::Block({{"Radius", PropertyNode::Float(a_fRadius)}}));
  if (a_fSpeed > 0.0f)
    aBlock.emplace_back("ASteerTraits", PropertyNode::Block({{"Radius", PropertyNode::Float(0.5f)},
                                                             {"MaxSpeed", PropertyNode::Float(a_fSpeed)},
                                                             {"Acc", PropertyNode::Float(20.0f)},
                                                             {"Dec", PropertyNode::Float(30.0f)},
                                                             {"TurningAcc", PropertyNode::Float(40.0f)},
                                                             {"TurningDec", PropertyNode::Float(40.0f)},
                                                             {"LogicalWalkSpeed", PropertyNode::Float(a_fSpeed)},
                                                             {"LogicalRunSpeed", PropertyNode::Float(a_fSpeed)}}));
  if (a_fBody > 0.0f)
    aBlock.emplace_back("AUnitCollisionComponentData",
                        PropertyNode::Block({{"CollisionRadius", PropertyNode::Float(a_fBody)}, {"Height", PropertyNode::Float(0.0f)}}));
  return PropertyNode::Block(std::move(aBlock));
}

}  // namespace targetunits_detail

using namespace targetunits_detail;

TypeBlocks TargetUnitTypes()
{
  struct Row
  {
    const char* szName;
    const char* szClass;
    const char* szSteer;
    float fRadius = 0.0f;
    float fBody = 0.0f;
    float fSpeed = 0.0f;
  };
  const Row aRows[] = {{"precisioncoyote", "APrecisionCoyote", "AStationarySteer"},
                       {"precisionracoon", "APrecisionRacoon", "AStationarySteer"},
                       {"precisionscarecrow", "APrecisionScarecrow", "AStationarySteer"},
                       {"precisiontarget", "APrecisionTargetItem", "AStationarySteer", 0.0f, 0.8f},
                       {"precisioncow", "APrecisionDunmorCow", "AStationarySteer"},
                       {"beeswarm", "ABeeSwarm", "AStationarySteer", 0.0f, 0.0f, 2.0f},
                       {"carchasecar1", "AUnitCarChaseCar", "ARacingCarSteer"},
                       {"poolball", "AUnitPoolBall", "APoolBallSteer"},
                       {"poolcue", "AUnitPoolCue", "AStationarySteer"},
                       {"poolbfa", "AUnitPoolBfa", "AStationarySteer"},
                       {"golfgopher", "AGolfGopherUnit", "AGopherMoundSteer"},
                       {"golfball", "AUnitGolfProjectile", "ABallSteer", 0.05f}};
  TypeBlocks oTypes;
  for (const Row& rRow : aRows)
    oTypes.emplace_back(rRow.szName, TargetUnitType(rRow.szName, rRow.szClass, rRow.szSteer, rRow.szName, rRow.fRadius, rRow.fBody, rRow.fSpeed));
  return oTypes;
}

fixtures::PropertyNode TargetUnitObjectType(const std::string& a_rModel)
{
  for (const TargetUnitModel& rModel : TargetUnitModels())
    if (rModel.oName == a_rModel) return MiniGameObjectType(rModel.oName, rModel.aAnimations);
  return MiniGameObjectType(a_rModel, {});
}

void WriteTargetUnitFiles(DataSet& a_rData)
{
  for (const TargetUnitModel& rModel : TargetUnitModels())
  {
    TargetUnitRig(rModel).Write(a_rData);
    a_rData.Add("Data/modeltypes/" + rModel.oName + ".kvz", fixtures::PropertyTreeWriter::WriteFile(MiniGameObjectType(rModel.oName, rModel.aAnimations)));
  }
}

const FamilyRegistration kTargetUnitsFamily{"target_units", 330, WriteTargetUnitFiles};

}  // namespace demoworld
