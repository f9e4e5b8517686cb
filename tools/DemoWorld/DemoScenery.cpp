// The static world's data: the regrowth data file with its types (apples
// on trees, a crate that respawns daily with a crate schema, a crop that
// grows by scaling) and their objects, the keyframe and material libraries the regrowth and
// instance models are loaded with, and the instance models of the front end
// and the main game (no geometry yet).
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoLayout.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoTerrain.h"
#include "DemoWorld/DemoTextures.h"
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/ModelWriter.h"
#include "Fixtures/RegrowthWriter.h"
#include "Fixtures/SkinLightingWriter.h"

namespace demoworld {

namespace scenery_detail {

// The instance models the game loader lists for the front end, the main
// game and the scripted sequences, under "Data/models/".
const char* const kSceneryInstanceModels[] = {
    "fncb01", "fncb02", "fncb03", "fncb04", "fncbe", "fncp01", "fncp02", "fncp03", "fncw01", "fncw02", "fncw03", "fncwe", "fncborder01",
    "fncborder02", "fncborder03", "fncborderb", "fncbordere", "fncveg01sim", "bale01", "lily01", "lily02", "lily03", "rock01", "wtrlily02",
    "flwrp02", "flwrp03", "flwrs01", "flwrs02", "FOBwalpha", "fern", "leafyplant", "mushrooms", "Bullrush", "flwrsbrown", "flwrsorange",
    "flwrswhite", "reeds01", "reeds02", "FoxGlove", "fncwb", "milkcan", "pebblebig", "corn", "fungus", "jcorrug", "jcrate", "jdrum", "jdrumbunch",
    "jfridge", "jmattress", "jpipe", "jrock1", "jrock2", "jtv", "jtyrebunch", "jtyre", "jwreck1", "jwreck2", "jwrecklow1", "jwrecklow2", "rockpeb03",
    "rockpeb04", "roots1", "roots2", "sandypeb02", "sandypeb04", "treetwiggy", "sunflowers", "trashcan", "rocklarge", "rockmedium", "treemidsize",
    "treeleaves", "junkpile", "desertbush", "veggiestake", "junkfence01", "destruct_oilbarrel", "mush_small", "mush_big",
    // The scripted sequences' own.
    "shroom01", "shroom02", "shroom03",
    // The big world's, which "SS07b_story" loads with the library "instancescc".
    "car_treewall", "FenceRBrown", "FenceRGrey", "flowerclumpfat", "flowerclumplong", "mailgrey", "popemobile", "telegraph_poles", "threecows",
    "estatewallcurve", "estatewall", "house1", "house2", "house3", "house4", "house5", "house6", "house7", "house8", "tractor_instance",
    "sign_cow", "sign_stop", "sign_speed", "rce_ferns", "canopy", "powerlines", "rail_crossing", "rail_signal", "billboard", "roadbarrier",
    "windmill", "car_tree4", "car_tree5", "car_bush", "rce_streetlight"};

// The trees' trunk and foliage models (asset slot 1 is not used: loose
// files).
const char* const kSceneryTreeModels[] = {"treelittle", "tree_bent_trunk", "tree_standard_trunk", "tree_tall_trunk", "treewall_sim_trunks",
                                          "busha", "busha_LOD1", "foblittle", "tree_bent_fob", "tree_standard_fob", "tree_tall_fob",
                                          "treewall_sim_fobs", "fob_tovins", "Fob_pond"};

fixtures::RegrowthFile SceneryRegrowthTypes()
{
  fixtures::RegrowthFile oFile;
  oFile.oTypes.resize(5);
  fixtures::RegrowthType& rApple = oFile.oTypes[0];
  rApple.oName = "apple";
  rApple.iNumStages = 3;
  rApple.fGrowRate = 0.5f;
  rApple.uiTypeFlags = 1;
  rApple.uiNumFruits = 4;
  rApple.oInteraction = "pickfruit";
  // Kicked off the tree, an apple is a unit.
  rApple.oUnitType = "apple";
  fixtures::RegrowthType& rCrate = oFile.oTypes[1];
  rCrate.oName = "crate";
  rCrate.oBonePrefix = "crate";
  // A crate that respawns every day, also on the world's first, whole
  // almost at once.
  rCrate.uiTypeFlags = 2 | 32 | 128;
  rCrate.fGrowRate = 20.0f;
  fixtures::RegrowthType& rCarrot = oFile.oTypes[2];
  rCarrot.oName = "carrot";
  rCarrot.oBonePrefix = "carrot";
  rCarrot.iNumStages = 4;
  rCarrot.fGrowRate = 0.05f;
  rCarrot.uiGrowMode = 1;
  // Pulled out, a carrot is a unit.
  rCarrot.oUnitType = "carrot";
  // The milk can the urn is filled at: whole at once, taken while the urn
  // is held and grown again when it is put down.
  fixtures::RegrowthType& rMilkCan = oFile.oTypes[3];
  rMilkCan.oName = "milkcan";
  rMilkCan.oBonePrefix = "milkcan";
  rMilkCan.uiTypeFlags = 2 | 32 | 128;
  rMilkCan.fGrowRate = 20.0f;
  // The bluebells money is buried under: grown from the start.
  fixtures::RegrowthType& rBells = oFile.oTypes[4];
  rBells.oName = "treasurebells";
  rBells.oBonePrefix = "treasurebells";
  oFile.oSchemas = {{"coins", {{"coin", 3, 0.6f}}}};
  // Apples: a small one, then the ripe one; carrots in three sizes.
  oFile.oModels = {"data/models/apple_small.kvz", "data/models/apple.kvz", "data/models/carrot1.kvz", "data/models/carrot2.kvz",
                   "data/models/carrot3.kvz", "data/models/crate.kvz", "data/models/milkcan.kvz", "data/models/treasurebells.kvz"};
  rApple.uiFirstModel = 0;
  rCarrot.uiFirstModel = 2;
  rCrate.uiFirstModel = 5;
  rMilkCan.uiFirstModel = 6;
  rBells.uiFirstModel = 7;
  return oFile;
}

void AddSceneryKeyLibrary(DataSet& a_rData, const std::string& a_rName)
{
  fixtures::KVZWriter oKeys;
  fixtures::KVZWriter::Section& rSection = oKeys.AddSection();
  const fixtures::KeyLibrary oLibrary{a_rName, {{0.0f, 0.0f, 0.0f}}, {Vorlen::TQuaternion::IDENTITY}, {1.0f}};
  oKeys.AddSymbol("keylib", rSection, fixtures::AddKeyLibrary(rSection, oLibrary).uiHeader);
  a_rData.Add("Data/models/" + a_rName + ".kfb", oKeys);
}

// One skin light for every skinned material: four neutral lighting
// textures (black: nothing darkened, nothing lit), and its material list.
void WriteScenerySkinLighting(DataSet& a_rData)
{
  const char* const aszTextures[4] = {"skinlight_shade.tga", "skinlight_day.tga", "skinlight_dusk.tga", "skinlight_night.tga"};
  const uint32_t auiColours[4] = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};
  std::vector<fixtures::LibraryTexture> oTextures;
  for (int i = 0; i < 4; i++) oTextures.push_back({aszTextures[i], CheckerTexture(8, 8, auiColours[i], auiColours[i])});
  fixtures::KVZWriter oLibrary;
  fixtures::KVZWriter::Section& rLibrary = oLibrary.AddSection();
  oLibrary.AddSymbol("MLQ", rLibrary, fixtures::AddMaterialLibrary(rLibrary, oTextures).uiTable);
  a_rData.Add("Data/MiscTextures/SkinLighttex.mlq", oLibrary);

  fixtures::KVZWriter oLights;
  fixtures::AddSkinLighting(oLights, {fixtures::SkinLight{{aszTextures[0], aszTextures[1], aszTextures[2], aszTextures[3]}, {"skin"}}});
  a_rData.Add("Data/MiscTextures/SkinLighting.kvz", oLights);
}

// The fence's length of posts and rails along +x (model space: z up), with
// the bones that make its collision a capsule along the top rail.
Rig SceneryFence()
{
  using namespace layout;
  Rig oFence("fncb01");
  oFence.SetSwatches({0xFFC8B090, 0xFF8A6A48});
  const int iRoot = oFence.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oFence.AddBone("centre", iRoot, {0.0f, 0.0f, 0.6f}, true);
  oFence.AddBone("end", iRoot, {kFenceLength, 0.0f, 0.6f}, true);
  oFence.AddBone("radius", iRoot, {0.0f, 0.3f, 0.6f}, true);
  for (float x : {0.0f, kFenceLength}) oFence.AddBox(iRoot, {x - 0.1f, -0.1f, 0.0f}, {x + 0.1f, 0.1f, 1.2f}, 1);
  for (float z : {0.5f, 1.0f}) oFence.AddBox(iRoot, {0.0f, -0.04f, z}, {kFenceLength, 0.04f, z + 0.12f}, 0);
  oFence.SetOwnLibrary(false);
  return oFence;
}

// A box model standing on its origin, of one colour.
Rig SceneryBox(const std::string& a_rName, float a_fHalfWidth, float a_fBottom, float a_fTop, uint32_t a_uiColour)
{
  Rig oBox(a_rName);
  oBox.SetSwatches({a_uiColour});
  const int iRoot = oBox.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oBox.AddBox(iRoot, {-a_fHalfWidth, -a_fHalfWidth, a_fBottom}, {a_fHalfWidth, a_fHalfWidth, a_fTop}, 0);
  oBox.SetOwnLibrary(false);
  return oBox;
}

// The standard tree's trunk: its crown's foliage hangs on the "FOB" bone.
Rig SceneryTreeTrunk()
{
  Rig oTrunk("tree_standard_trunk");
  oTrunk.SetSwatches({0xFF6A4A2A});
  const int iRoot = oTrunk.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oTrunk.AddBone("FOB01", iRoot, {0.0f, 0.0f, 3.6f}, true);
  oTrunk.AddBox(iRoot, {-0.2f, -0.2f, 0.0f}, {0.2f, 0.2f, 3.0f}, 0);
  oTrunk.SetOwnLibrary(false);
  return oTrunk;
}

// The crown: six apples hang on its "Fruit" bones round its lower edge.
Rig SceneryTreeCrown()
{
  Rig oCrown("tree_standard_fob");
  oCrown.SetSwatches({0xFF2F7A2A});
  const int iRoot = oCrown.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  const float aFruit[6][2] = {{1.75f, 0.3f}, {-1.7f, 0.5f}, {0.2f, -1.75f}, {-0.4f, 1.75f}, {1.7f, -1.2f}, {-1.2f, -1.7f}};
  for (int i = 0; i < 6; i++) oCrown.AddBone("Fruit0" + std::to_string(i + 1), iRoot, {aFruit[i][0], aFruit[i][1], -0.9f}, true);
  oCrown.AddBox(iRoot, {-1.6f, -1.6f, -1.0f}, {1.6f, 1.6f, 1.0f}, 0);
  oCrown.SetOwnLibrary(false);
  return oCrown;
}

}  // namespace scenery_detail

std::vector<fixtures::TerrainLocator> SceneryFarmLocators()
{
  using namespace layout;
  std::vector<fixtures::TerrainLocator> oLocators;
  for (int i = 0; i < kFenceSegments; i++)
    oLocators.push_back(MapLocator("fncb01_" + std::to_string(i), Map(kFenceX0 + kFenceLength * float(i), kGroundHeight, kFenceZ)));
  // Scale code 5 (1.0) in the parameter bytes; regrowth type 0 (the apple)
  // in the trees' flag bytes.
  for (size_t i = 0; i < sizeof(kAppleTrees) / sizeof(kAppleTrees[0]); i++)
  {
    oLocators.push_back(MapLocator("tree_standard_" + std::to_string(i), Map(kAppleTrees[i][0], kGroundHeight, kAppleTrees[i][1])));
    oLocators.back().uiParameter = 5;
  }
  for (int i = 0; i < kCarrots; i++)
  {
    oLocators.push_back(MapLocator("carrot_" + std::to_string(i), Map(kCarrotX0 + kCarrotStep * float(i), kGroundHeight, kCarrotZ)));
    oLocators.back().uiParameter = 5;
  }
  // A crate between the trees that respawns every day holding coins (its
  // name carries the schema's pattern).
  oLocators.push_back(MapLocator("crate_coins", Map(kCrate[0], kGroundHeight, kCrate[1])));
  oLocators.back().uiParameter = 5;
  oLocators.push_back(MapLocator("milkcan_01", Map(kMilkCanX, kGroundHeight, kMilkCanZ)));
  oLocators.back().uiParameter = 5;
  // Instance lighting: a shade sphere of radius 3.0 round the first tree
  // (value 1 - 8/15) and a light sphere of radius 4.5 over the carrots
  // (value 1 - 2/15).
  oLocators.push_back(MapLocator("sphereshade", Map(kAppleTrees[0][0], kGroundHeight, kAppleTrees[0][1])));
  oLocators.back().uiParameter = 0x8A;
  oLocators.push_back(MapLocator("spherelight", Map(kCarrotX0, kGroundHeight, kCarrotZ)));
  oLocators.back().uiParameter = 0x2F;
  return oLocators;
}

using namespace scenery_detail;

void WriteSceneryFiles(DataSet& a_rData)
{
  fixtures::KVZWriter oRegrowth;
  fixtures::AddRegrowth(oRegrowth, SceneryRegrowthTypes());
  a_rData.Add("Data/treeregrowth/treeregrowth.kvz", oRegrowth);
  WriteScenerySkinLighting(a_rData);
  for (const char* szLibrary : {"miscobj", "veggie_gen", "instances", "instancessh", "instancescc"}) AddSceneryKeyLibrary(a_rData, szLibrary);
  // The instances drawn: their textures in the shared instance library.
  const std::vector<Rig> aDrawn = {SceneryFence(),
                                   SceneryTreeTrunk(),
                                   SceneryTreeCrown(),
                                   SceneryBox("apple_small", 0.08f, -0.16f, 0.0f, 0xFF7AA03A),
                                   SceneryBox("apple", 0.15f, -0.3f, 0.0f, 0xFFD02020),
                                   SceneryBox("carrot1", 0.08f, 0.0f, 0.15f, 0xFF3A9A3A),
                                   SceneryBox("carrot2", 0.12f, 0.0f, 0.3f, 0xFF3A9A3A),
                                   SceneryBox("carrot3", 0.16f, 0.0f, 0.45f, 0xFFE07820),
                                   SceneryBox("crate", 0.3f, 0.0f, 0.6f, 0xFF9A6A30),
                                   SceneryBox("treasurebells", 0.12f, 0.0f, 0.25f, 0xFF5060D0),
                                   PowerUpInstanceModel(),
                                   MicroScenesMilkCan()};
  std::vector<fixtures::LibraryTexture> aInstanceTextures = {{"instancessh.tga", CheckerTexture(8, 1, 0xFF808080, 0xFFA0A0A0)}};
  for (const Rig& rModel : aDrawn)
  {
    rModel.Write(a_rData);
    aInstanceTextures.push_back({rModel.Name() + ".tga", rModel.Texture()});
  }
  fixtures::KVZWriter oLibrary;
  fixtures::KVZWriter::Section& rLibrary = oLibrary.AddSection();
  oLibrary.AddSymbol("MLQ", rLibrary, fixtures::AddMaterialLibrary(rLibrary, aInstanceTextures).uiTable);
  a_rData.Add("Data/matlibs/instancessh.mlq", oLibrary);
  // The big world's library: its models have no geometry yet.
  fixtures::KVZWriter oBigWorldLibrary;
  fixtures::KVZWriter::Section& rBigWorldLibrary = oBigWorldLibrary.AddSection();
  oBigWorldLibrary.AddSymbol(
      "MLQ", rBigWorldLibrary,
      fixtures::AddMaterialLibrary(rBigWorldLibrary, {{"instancescc.tga", CheckerTexture(8, 1, 0xFF808080, 0xFFA0A0A0)}}).uiTable);
  a_rData.Add("Data/matlibs/instancescc.mlq", oBigWorldLibrary);
  for (const char* szModel : kSceneryTreeModels)
  {
    bool bDrawn = false;
    for (const Rig& rModel : aDrawn) bDrawn |= rModel.Name() == szModel;
    if (bDrawn) continue;
    // One level without meshes yet.
    fixtures::Model oTree;
    oTree.oLODs = {{0, 0, 0, {0.0f, 0.0f, 2.0f, 3.0f}}};
    fixtures::KVZWriter oModel;
    fixtures::AddModel(oModel, oModel.AddSection(), oTree);
    a_rData.Add(std::string("Data/models/") + szModel + ".kvz", oModel);
  }
  for (const char* szModel : kSceneryInstanceModels)
  {
    bool bDrawn = false;
    for (const Rig& rModel : aDrawn) bDrawn |= rModel.Name() == szModel;
    if (bDrawn) continue;
    fixtures::KVZWriter oModel;
    fixtures::AddModel(oModel, oModel.AddSection(), fixtures::Model());
    a_rData.Add(std::string("Data/models/") + szModel + ".kvz", oModel);
  }
}

const FamilyRegistration kSceneryFamily{"scenery", 140, WriteSceneryFiles};

}  // namespace demoworld
