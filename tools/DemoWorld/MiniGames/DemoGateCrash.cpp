// Gate crash's data: its small terrain "gatecrash" (a mud pit with the
// gate's pivot "CB_pipe", the four posts "CB_player1" to "CB_player4" around
// it and the spectators' places), the pack its row names ("lib_gatecrash":
// the gate's object type), and its data file "muddata.kvz".
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoSound.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoTextures.h"
#include "Fixtures/AmbientSoundWriter.h"
#include "Fixtures/MiniGameDataWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace gatecrash_detail {

constexpr float kPitSize = 40.0f;
// The pivot in the pit's middle; the posts 4 m from it.
constexpr float kPivotX = 20.0f;
constexpr float kPivotZ = 20.0f;
constexpr float kPostRadius = 4.0f;

float GateCrashGround(float, float)
{
  return 0.0f;
}

DemoSection GateCrashPit()
{
  DemoSection oPit;
  oPit.oName = "Pit";
  StripMesh oMud("gatecrash_mud"), oPosts("gatecrash_post");
  oMud.AddGround(0.0f, 0.0f, kPitSize, kPitSize, 6, GateCrashGround, 4.0f);
  // A low stump under each post and one under the pivot.
  const float afPostX[4] = {kPivotX - kPostRadius, kPivotX, kPivotX + kPostRadius, kPivotX};
  const float afPostZ[4] = {kPivotZ, kPivotZ + kPostRadius, kPivotZ, kPivotZ - kPostRadius};
  for (int i = 0; i < 4; i++) oPosts.AddBox(Map(afPostX[i] - 0.4f, 0.0f, afPostZ[i] - 0.4f), Map(afPostX[i] + 0.4f, 0.3f, afPostZ[i] + 0.4f));
  oPosts.AddBox(Map(kPivotX - 0.3f, 0.0f, kPivotZ - 0.3f), Map(kPivotX + 0.3f, 1.0f, kPivotZ + 0.3f));
  oPit.aHighModels = {{oMud, oPosts}};
  oPit.oCollision.BeginGroup("coll_mud");
  oPit.oCollision.AddGround(0.0f, 0.0f, kPitSize, kPitSize, 2, GateCrashGround);
  return oPit;
}

void WriteGateCrashTerrain(DataSet& a_rData)
{
  DemoTerrainDescription oTerrain;
  oTerrain.oName = "gatecrash";
  oTerrain.aSections = {GateCrashPit()};
  oTerrain.aLocators = {MapLocator("CB_pipe", Map(kPivotX, 0.5f, kPivotZ)),
                        MapLocator("CB_player1", Map(kPivotX - kPostRadius, 0.3f, kPivotZ)),
                        MapLocator("CB_player2", Map(kPivotX, 0.3f, kPivotZ + kPostRadius)),
                        MapLocator("CB_player3", Map(kPivotX + kPostRadius, 0.3f, kPivotZ)),
                        MapLocator("CB_player4", Map(kPivotX, 0.3f, kPivotZ - kPostRadius)),
                        MapLocator("CB_genCow_orient", Map(kPivotX - 9.0f, 0.0f, kPivotZ + 8.0f)),
                        MapLocator("CB_genGoat_orient", Map(kPivotX, 0.0f, kPivotZ + 10.0f)),
                        MapLocator("CB_genHorse_orient", Map(kPivotX + 9.0f, 0.0f, kPivotZ + 8.0f))};
  oTerrain.aTextures = {{"gatecrash_mud.tga", GrainTexture(32, 0xFF5A3E24, 7)},
                        {"gatecrash_post.tga", CheckerTexture(16, 4, 0xFF8A6A40, 0xFF6A4A28)}};
  WriteDemoTerrain(a_rData, oTerrain);
}

// The gate: a long grey pipe from the pivot outwards along +x.
Rig GateCrashGate()
{
  Rig oGate("gcpipe");
  oGate.SetSwatches({0xFFA0A0A8, 0xFF606068});
  const int iRoot = oGate.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oGate.AddBox(iRoot, {0.0f, -0.12f, -0.12f}, {4.0f, 0.12f, 0.12f}, 0);
  oGate.AddBox(iRoot, {-0.2f, -0.2f, -0.2f}, {0.2f, 0.2f, 0.2f}, 1);
  oGate.AddSequence({"still", 1.0f, {}});
  return oGate;
}

void WriteGateCrashPack(DataSet& a_rData)
{
  using fixtures::PropertyNode;
  using fixtures::PropertyValue;
  GateCrashGate().Write(a_rData);
  fixtures::PropertyBlock oPack;
  oPack.Add("modellib", PropertyValue::String(kMainGameAssetFile));
  oPack.Add("matlib", PropertyValue::Strings({"gcpipe"}));
  oPack.Add("keylib", PropertyValue::Strings({"gcpipe"}));
  oPack.Add("AnimObjTypes", PropertyValue::Strings({"gcpipe"}));
  a_rData.Add("Data/lib_gatecrash.kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(oPack.oProperties)));
  a_rData.Add("Data/modeltypes/libs/lib_gatecrash.kvz",
              fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block({{"gcpipe", WindmillObjectType("gcpipe")}})));
}

}  // namespace gatecrash_detail

using namespace gatecrash_detail;

void WriteGateCrashFiles(DataSet& a_rData)
{
  WriteGateCrashTerrain(a_rData);
  WriteGateCrashPack(a_rData);
  // Three computer players that jump early; player 0 with two lives, the
  // computers with nine, so that the gate takes player 0's first.
  fixtures::GateCrashData oMud;
  oMud.aAI = {{1.0f, 0.1f, 0.1f, 0.0f}, {0.8f, 0.1f, 0.1f, 0.0f}, {0.6f, 0.1f, 0.1f, 0.0f}};
  oMud.oLives = std::array<int32_t, 4>{2, 9, 9, 9};
  a_rData.Add("Data/MinigameData/MudJumpers/muddata.kvz", fixtures::WriteGateCrashData(oMud));
  fixtures::AmbientSoundDesc oBirds;
  oBirds.afPosition[0] = kPivotX;
  oBirds.afPosition[2] = kPivotZ;
  oBirds.iSoundId = sounds::kBirdsCue;
  oBirds.fVolume = 0.5f;
  a_rData.Add("Data/Sound/Mudjump.kvz", fixtures::WriteAmbientSounds({oBirds}));
}

}  // namespace demoworld
