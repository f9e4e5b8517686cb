// The demo's cut-scene, "SS01_start" (registry row 0): the screen fades in
// from black, the farmer's actor ("actor_ss_farmer", actor kind "ss_farmer")
// walks and stands talking while the master track waits, the master's set-flag 3 is
// the skip point the actor track waits on, and the scene ends clear. The
// sequence camera (kind "ss01_camerab", model "SS01_cameraB") films the
// yard from the south: its bone "camera" 2 above and 6 south of the model,
// looking north, holds a second and then narrows its field of view. The
// voice track ("actor_ss_vo", a bodiless actor of kind "ss_vo") plays the
// farmhand's line "vo_farm_intro" of the quest voice-over bank, with its
// subtitle. The farmhand's first talk plays it (DemoInteractions.cpp). The
// entry panel's scene "SS05_story", short scenes for the story's other
// sequences, each in its own terrain, and the intros of the sequence
// registry no game's writer writes.
#include <algorithm>

#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoUnitTypes.h"
#include "DemoWorld/DemoVoiceMovies.h"
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"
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

// The other story sequences: short scenes in a copy of the opening's yard.
// The screen fades in, the sequence camera holds on the barn from where it
// films the farmer in "SS01_start", the master track waits and the scene
// ends clear.
struct StoryScene
{
  const char* szLibrary;  // the file base of the registry's row
  const char* szSequence;  // the sequence's name in its file
  const char* szCamera;  // its camera model
  const char* szTerrain;
};

// The registry's story rows in its order; "SS07a_stroy" and "SS07b_stroy"
// are the libraries' names as the registry spells them.
constexpr StoryScene kStoryScenes[] = {
    {"SS01_start", "SS01_start", "SS01_cameraB", "ss01"},  {"SS02_rac", "SS02_rac", "SS02_cameraB", "ss02"},
    {"SS03_story3", "SS03", "SS03_cameraB", "ss03"},       {"SS04_party", "SS04", "SS04_cameraB", "ss04"},
    {"SS05_story", "SS05", "SS05_cameraB", "ss01"},        {"SS06_story", "SS06", "SS06_cameraB", "ss06"},
    {"SS07a_stroy", "SS07a", "SS07_cameraB", "ss07a"},     {"SS07b_stroy", "SS07b", "SS07_cameraB", "ss07b"},
    {"SS08_story", "SS08", "SS08_cameraB", "ss08"},        {"SS09_story", "SS09", "SS09_cameraB", "ss09"},
    {"SS10_end", "SS10", "SS10_cameraB", "ss10"},          {"SS11_prolog", "SS11", "SS11_cameraB", "ss11"},
};

// The registry's intros of the mini-games and the barn, which the
// developer list plays with a pack and model-type library of their name.
// Most games' writers write the scene; the others are short scenes here.
struct IntroScene
{
  const char* szLibrary;
  bool bWrittenHere;
};

constexpr IntroScene kIntroScenes[] = {
    {"SSCT_Intro", true},          {"SSDART_Intro", false},        {"SSPOOL_Intro", false},
    {"SSSS_Intro", false},         {"SSTAP_Intro", false},         {"SSWAR_Intro", false},
    {"SSFTK_FollowTheKids", false}, {"SSCC_ChasingChicks", false},  {"SSBR_Main", false},
    {"SSCCDef_ChickCoopDefender", false}, {"SSEF_Main", true},     {"SSMJ_Main", false},
    {"SSVEG_Intro", false},        {"SSNBO_main", true},           {"SSNBC_main", true},
    {"SSEND_Champ", true},         {"SSEND_Detail", true},
};

std::vector<uint8_t> ShortScene(const char* a_szSequence)
{
  SSeqWriter oScene(a_szSequence);
  const int iMaster = oScene.AddTrack(kSequenceMasterKind);
  oScene.Fade(iMaster, false, 0.5f);
  oScene.Wait(iMaster, 0, 1.5f);
  const int iCamera = oScene.AddTrack(kSequenceCameraKind);
  oScene.Position(iCamera, kSequenceCameraX, 0.0f, kSequenceCameraZ);
  oScene.Named(iCamera, "bindCamera", "Camera", "target");
  oScene.Named(iCamera, "Set_FOV", "50");
  oScene.Animation(iCamera, "camera_hold", 1);
  return oScene.Write();
}

bool Holds(const std::vector<std::string>& a_rNames, const std::string& a_rName)
{
  return std::find(a_rNames.begin(), a_rNames.end(), a_rName) != a_rNames.end();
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
  // The voice track's actor: no body, only the track it plays on.
  oTypes.emplace_back("actor_ss_vo", PropertyNode::Block({
                                         {"Unit", UnitBlock("actor_ss_vo", "AUnitActor", "ASSeqSteer")},
                                         {"ASSeqActorData", PropertyNode::Block({{"ActorName", PropertyNode::String("ss_vo")}})},
                                     }));
  return oTypes;
}

void WriteSequenceFiles(DataSet& a_rData)
{
  a_rData.Add("Data/ScriptedSequence/SS01_start.qmx", StartScene());
  a_rData.Add("Data/ScriptedSequence/SS05_story.qmx", PanelScene());
  // The panel's scene films nothing: it needs no camera model.
  std::vector<std::string> aCameras = {"SS05_cameraB"};
  for (const StoryScene& rScene : kStoryScenes)
  {
    if (rScene.szLibrary != std::string("SS01_start") && rScene.szLibrary != std::string("SS05_story"))
      a_rData.Add(std::string("Data/ScriptedSequence/") + rScene.szLibrary + ".qmx", ShortScene(rScene.szSequence));
    if (Holds(aCameras, rScene.szCamera)) continue;
    aCameras.push_back(rScene.szCamera);
    a_rData.Add(std::string("Data/models/") + rScene.szCamera + ".kvz", StartSceneCamera());
  }
  for (const IntroScene& rScene : kIntroScenes)
    if (rScene.bWrittenHere) a_rData.Add(std::string("Data/ScriptedSequence/") + rScene.szLibrary + ".qmx", MiniGameIntro(rScene.szLibrary));
}

std::vector<std::string> SequenceLibraries()
{
  std::vector<std::string> aLibraries;
  for (const StoryScene& rScene : kStoryScenes)
    if (!Holds(aLibraries, rScene.szLibrary)) aLibraries.push_back(rScene.szLibrary);
  for (const IntroScene& rScene : kIntroScenes) aLibraries.push_back(rScene.szLibrary);
  return aLibraries;
}

std::vector<std::string> StorySequenceTerrains()
{
  std::vector<std::string> aTerrains;
  for (const StoryScene& rScene : kStoryScenes)
    if (!Holds(aTerrains, rScene.szTerrain)) aTerrains.push_back(rScene.szTerrain);
  return aTerrains;
}

const FamilyRegistration kSequencesFamily{"sequences", 170, WriteSequenceFiles};

}  // namespace demoworld
