// The demo's cut-scene, "SS01_start" (registry row 0): the screen fades in
// from black, the farmer's actor ("actor_ss_farmer", actor kind "ss_farmer")
// walks and stands talking while the master track waits, the master's set-flag 3 is
// the skip point the actor track waits on, and the scene ends clear. The
// farmhand's first talk plays it (DemoInteractions.cpp).
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "Fixtures/SSeqWriter.h"

namespace demoworld {

namespace sequences_detail {

using fixtures::PropertyNode;
using fixtures::SSeqWriter;

// Actor kinds of the scene (the engine's table of kinds).
constexpr int kSequenceMasterKind = 0;
constexpr int kSequenceFarmerKind = 16;

std::vector<uint8_t> StartScene()
{
  SSeqWriter oScene("SS01_start");
  const int iMaster = oScene.AddTrack(kSequenceMasterKind);
  oScene.Fade(iMaster, false, 0.5f);
  oScene.Wait(iMaster, 0, 1.5f);
  oScene.SetFlag(iMaster, 3);
  oScene.Wait(iMaster, 0, 0.5f);
  const int iFarmer = oScene.AddTrack(kSequenceFarmerKind);
  oScene.Named(iFarmer, "show");
  oScene.Animation(iFarmer, "walk", 1);
  oScene.Animation(iFarmer, "idle", 1);
  oScene.Wait(iFarmer, 3, 0.0f);
  oScene.Named(iFarmer, "Hide");
  return oScene.Write();
}

}  // namespace sequences_detail

using namespace sequences_detail;

TypeBlocks SequenceUnitTypes()
{
  TypeBlocks oTypes;
  oTypes.emplace_back("actor_ss_farmer", PropertyNode::Block({
                                             {"Unit", UnitBlock("actor_ss_farmer", "AUnitActor", "ASSeqSteer")},
                                             {"Animations", PropertyNode::Block({{"Models", PropertyNode::Strings({"farmhand"})}})},
                                             {"ASSeqActorData", PropertyNode::Block({{"ActorName", PropertyNode::String("ss_farmer")}})},
                                         }));
  return oTypes;
}

void WriteSequenceFiles(DataSet& a_rData)
{
  a_rData.Add("Data/ScriptedSequence/SS01_start.qmx", StartScene());
}

}  // namespace demoworld
