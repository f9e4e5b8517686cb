// The demo's cut-scene, "SS01_start" (registry row 0): the screen fades in
// from black, the farmer's actor ("actor_ss_farmer", actor kind "ss_farmer")
// walks and stands talking while the master track waits, the master's set-flag 3 is
// the skip point the actor track waits on, and the scene ends clear. The
// sequence camera (kind "ss01_camerab", model "SS01_cameraB") films the
// yard from the south: its bone "camera" 2 above and 6 south of the model,
// looking north, holds a second and then narrows its field of view. The
// voice track plays the farmhand's line "vo_farm_intro" of the quest
// voice-over bank, with its subtitle. The farmhand's first talk plays it
// (DemoInteractions.cpp).
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/DemoVoiceMovies.h"
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/ModelWriter.h"
#include "Fixtures/SSeqWriter.h"

namespace demoworld {

namespace sequences_detail {

using fixtures::PropertyNode;
using fixtures::SSeqWriter;

// Actor kinds of the scene (the engine's table of kinds).
constexpr int kSequenceMasterKind = 0;
constexpr int kSequenceFarmerKind = 16;
constexpr int kSequenceCameraKind = 14;
constexpr int kSequenceVoiceKind = 15;
// Where the camera model stands: south of the trough.
constexpr float kSequenceCameraX = 65.0f, kSequenceCameraZ = 12.0f;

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
  const int iCamera = oScene.AddTrack(kSequenceCameraKind);
  oScene.Position(iCamera, kSequenceCameraX, 0.0f, kSequenceCameraZ);
  oScene.Named(iCamera, "bindCamera", "Camera", "target");
  oScene.Named(iCamera, "Set_FOV", "50");
  oScene.Animation(iCamera, "camera_hold", 1);
  oScene.Named(iCamera, "anim_FOV", "50", "40", "1");
  // The farmhand's voice line with its subtitle.
  const int iVoice = oScene.AddTrack(kSequenceVoiceKind);
  oScene.Sound(iVoice, voicemovies::kFarmIntroLine, 0);
  return oScene.Write();
}

// The entry panel's scene, "SS05_story" (registry row 4, sequence "SS05"):
// the screen fades in, the master track's "UI" command opens the panel and
// waits until the player has chosen, then the scene ends.
std::vector<uint8_t> PanelScene()
{
  SSeqWriter oScene("SS05");
  const int iMaster = oScene.AddTrack(kSequenceMasterKind);
  oScene.Fade(iMaster, false, 0.5f);
  oScene.Named(iMaster, "UI", "start");
  oScene.Wait(iMaster, 0, 1.0f);
  return oScene.Write();
}

// The camera model: a skeleton without geometry. Model space is z up; the
// bone "camera" is turned a quarter about x so that its -z looks along the
// model's +y (north once placed).
std::vector<uint8_t> StartSceneCamera()
{
  fixtures::Skeleton oSkeleton;
  Vorlen::TQuaternion oLevel;
  oLevel.SetRotation(Vorlen::TVector3(1.0f, 0.0f, 0.0f), 1.5707964f);
  oSkeleton.oBones = {{"root", -1, Vorlen::TQuaternion::IDENTITY, {0.0f, 0.0f, 0.0f}},
                      {"camera", 0, oLevel, {0.0f, -6.0f, 2.0f}},
                      {"target", 0, Vorlen::TQuaternion::IDENTITY, {0.0f, 4.0f, 1.5f}}};
  return CameraModelFile(oSkeleton, "camera_hold", 1.0f, 0);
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
  a_rData.Add("Data/models/SS01_cameraB.kvz", StartSceneCamera());
  a_rData.Add("Data/ScriptedSequence/SS05_story.qmx", PanelScene());
}

}  // namespace demoworld
