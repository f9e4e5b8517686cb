// Cow tipping's data: its small terrain "cowtipping" (a field with the
// windmill at "wmillcowtip", two cows' spots and the launcher's place), the
// pack its row names ("lib_cowtipping": the windmill's object types), its
// data file with the level programs, its instruction picture and its texts.
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoTextures.h"
#include "Fixtures/CowTippingWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

namespace cowtipping_detail {

constexpr float kFieldSize = 60.0f;
// The cows' spots, the launcher and the windmill on the field.
constexpr float kCowX[2] = {24.0f, 36.0f};
constexpr float kCowZ = 40.0f;
constexpr float kLauncherX = 30.0f;
constexpr float kLauncherZ = 14.0f;

float CowTippingGround(float, float)
{
  return 0.0f;
}

DemoSection CowTippingField()
{
  DemoSection oField;
  oField.oName = "Field";
  StripMesh oGrass("cowtip_grass"), oCows("cowtip_cow");
  oGrass.AddGround(0.0f, 0.0f, kFieldSize, kFieldSize, 6, CowTippingGround, 4.0f);
  // Each cow a white box on the spot the program places it.
  for (float fX : kCowX) oCows.AddBox(Map(fX - 1.2f, 0.0f, kCowZ - 0.6f), Map(fX + 1.2f, 1.4f, kCowZ + 0.6f));
  oField.aHighModels = {{oGrass, oCows}};
  oField.oCollision.BeginGroup("coll_grass");
  oField.oCollision.AddGround(0.0f, 0.0f, kFieldSize, kFieldSize, 2, CowTippingGround);
  return oField;
}

void WriteCowTippingTerrain(DataSet& a_rData)
{
  DemoTerrainDescription oTerrain;
  oTerrain.oName = "cowtipping";
  oTerrain.aSections = {CowTippingField()};
  oTerrain.aLocators = {MapLocator("wmillcowtip", Map(8.0f, 0.0f, 50.0f)), MapLocator("cowtipping_launcher", Map(kLauncherX, 0.0f, kLauncherZ)),
                        MapLocator("cowtipping_target01", Map(kCowX[0], 0.7f, kCowZ)),
                        MapLocator("cowtipping_target02", Map(kCowX[1], 0.7f, kCowZ))};
  oTerrain.aTextures = {{"cowtip_grass.tga", GrainTexture(32, 0xFF5C9A3A, 11)}, {"cowtip_cow.tga", CheckerTexture(16, 4, 0xFFF0F0F0, 0xFF303030)}};
  WriteDemoTerrain(a_rData, oTerrain);
}

void WriteCowTippingPack(DataSet& a_rData)
{
  using fixtures::PropertyNode;
  using fixtures::PropertyValue;
  const std::vector<std::string> aWindmillModels = {"windmill_tail", "windmill_blades"};
  fixtures::PropertyBlock oPack;
  oPack.Add("modellib", PropertyValue::String(kMainGameAssetFile));
  oPack.Add("matlib", PropertyValue::Strings(aWindmillModels));
  oPack.Add("keylib", PropertyValue::Strings(aWindmillModels));
  oPack.Add("AnimObjTypes", PropertyValue::Strings({"windmillcowtip_tail", "windmillcowtip_blades"}));
  a_rData.Add("Data/lib_cowtipping.kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(oPack.oProperties)));
  a_rData.Add("Data/modeltypes/libs/lib_cowtipping.kvz",
              fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block({{"windmillcowtip_tail", WindmillObjectType("windmill_tail")},
                                                                          {"windmillcowtip_blades", WindmillObjectType("windmill_blades")}})));
}

}  // namespace cowtipping_detail

using namespace cowtipping_detail;

void WriteCowTippingFiles(DataSet& a_rData)
{
  WriteCowTippingTerrain(a_rData);
  WriteCowTippingPack(a_rData);
  // One level per story level: the same program.
  const fixtures::CowTippingLevel oLevel = fixtures::DemoCowTippingLevel();
  a_rData.Add("Data/MinigameData/CowTipping/cowtipping.dat", fixtures::WriteCowTippingData(9.8f, {oLevel, oLevel, oLevel}));
  // The last level's load screen and its instruction screen (the English
  // one): the field by night.
  for (const char* szPicture : {"bkg_Showdown", "bkg_ShowdownE"})
    AddDemoPicture(a_rData, szPicture, [](float x, float y) -> uint32_t {
      if (y > 250 && y < 310 && x > 270 && x < 370) return 0xFFD0D0D0u;
      return y < 240 ? 0xFF101838u : 0xFF1C3A1Cu;
    });
  // The instruction screen: a field with two cows under a blue sky.
  AddDemoPicture(a_rData, "Instructions_CowTipping", [](float x, float y) -> uint32_t {
    const bool bCow = y > 250 && y < 310 && ((x > 160 && x < 260) || (x > 380 && x < 480));
    if (bCow) return 0xFFF0F0F0u;
    return y < 240 ? 0xFF78B4E6u : 0xFF5C9A3Au;
  });
}

}  // namespace demoworld
