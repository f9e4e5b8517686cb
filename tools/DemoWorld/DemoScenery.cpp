// The static world's data: the regrowth data file with its types (apples
// on trees, a crate that respawns daily with a crate schema, a crop that
// grows by scaling), the keyframe and material libraries the regrowth and
// instance models are loaded with, and the instance models of the front end
// and the main game (no geometry yet).
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoTextures.h"
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/ModelWriter.h"
#include "Fixtures/RegrowthWriter.h"
#include "Fixtures/SkinLightingWriter.h"

namespace demoworld {

namespace scenery_detail {

// The instance models the game loader lists for the front end and the
// main game, under "Data/models/".
const char* const kSceneryInstanceModels[] = {
    "fncb01", "fncb02", "fncb03", "fncb04", "fncbe", "fncp01", "fncp02", "fncp03", "fncw01", "fncw02", "fncw03", "fncwe", "fncborder01",
    "fncborder02", "fncborder03", "fncborderb", "fncbordere", "fncveg01sim", "bale01", "lily01", "lily02", "lily03", "rock01", "wtrlily02",
    "flwrp02", "flwrp03", "flwrs01", "flwrs02", "FOBwalpha", "fern", "leafyplant", "mushrooms", "Bullrush", "flwrsbrown", "flwrsorange",
    "flwrswhite", "reeds01", "reeds02", "FoxGlove", "fncwb", "milkcan", "pebblebig", "corn", "fungus", "jcorrug", "jcrate", "jdrum", "jdrumbunch",
    "jfridge", "jmattress", "jpipe", "jrock1", "jrock2", "jtv", "jtyrebunch", "jtyre", "jwreck1", "jwreck2", "jwrecklow1", "jwrecklow2", "rockpeb03",
    "rockpeb04", "roots1", "roots2", "sandypeb02", "sandypeb04", "treetwiggy", "sunflowers", "trashcan", "rocklarge", "rockmedium", "treemidsize",
    "treeleaves", "junkpile", "desertbush", "veggiestake", "junkfence01", "destruct_oilbarrel", "mush_small", "mush_big"};

// The trees' trunk and foliage models (asset slot 1 is not used: loose
// files).
const char* const kSceneryTreeModels[] = {"treelittle", "tree_bent_trunk", "tree_standard_trunk", "tree_tall_trunk", "treewall_sim_trunks",
                                          "busha", "busha_LOD1", "foblittle", "tree_bent_fob", "tree_standard_fob", "tree_tall_fob",
                                          "treewall_sim_fobs", "fob_tovins", "Fob_pond"};

fixtures::RegrowthFile SceneryRegrowthTypes()
{
  fixtures::RegrowthFile oFile;
  oFile.oTypes.resize(3);
  fixtures::RegrowthType& rApple = oFile.oTypes[0];
  rApple.oName = "apple";
  rApple.iNumStages = 3;
  rApple.fGrowRate = 0.5f;
  rApple.uiTypeFlags = 1;
  rApple.uiNumFruits = 4;
  rApple.oInteraction = "pickfruit";
  fixtures::RegrowthType& rCrate = oFile.oTypes[1];
  rCrate.oName = "crate";
  rCrate.oBonePrefix = "crate";
  rCrate.uiTypeFlags = 2 | 32;
  fixtures::RegrowthType& rCarrot = oFile.oTypes[2];
  rCarrot.oName = "carrot";
  rCarrot.oBonePrefix = "carrot";
  rCarrot.iNumStages = 4;
  rCarrot.fGrowRate = 0.05f;
  rCarrot.uiGrowMode = 1;
  oFile.oSchemas = {{"coins", {{"coin", 3, 0.6f}}}};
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

}  // namespace scenery_detail

using namespace scenery_detail;

void WriteSceneryFiles(DataSet& a_rData)
{
  fixtures::KVZWriter oRegrowth;
  fixtures::AddRegrowth(oRegrowth, SceneryRegrowthTypes());
  a_rData.Add("Data/treeregrowth/treeregrowth.kvz", oRegrowth);
  WriteScenerySkinLighting(a_rData);
  for (const char* szLibrary : {"miscobj", "veggie_gen", "instances", "instancessh"}) AddSceneryKeyLibrary(a_rData, szLibrary);
  fixtures::KVZWriter oLibrary;
  fixtures::KVZWriter::Section& rLibrary = oLibrary.AddSection();
  oLibrary.AddSymbol("MLQ", rLibrary,
                     fixtures::AddMaterialLibrary(rLibrary, {fixtures::LibraryTexture{"instancessh.tga", CheckerTexture(8, 1, 0xFF808080, 0xFFA0A0A0)}}).uiTable);
  a_rData.Add("Data/matlibs/instancessh.mlq", oLibrary);
  for (const char* szModel : kSceneryTreeModels)
  {
    // One level without meshes yet.
    fixtures::Model oTree;
    oTree.oLODs = {{0, 0, 0, {0.0f, 0.0f, 2.0f, 3.0f}}};
    fixtures::KVZWriter oModel;
    fixtures::AddModel(oModel, oModel.AddSection(), oTree);
    a_rData.Add(std::string("Data/models/") + szModel + ".kvz", oModel);
  }
  for (const char* szModel : kSceneryInstanceModels)
  {
    fixtures::KVZWriter oModel;
    fixtures::AddModel(oModel, oModel.AddSection(), fixtures::Model());
    a_rData.Add(std::string("Data/models/") + szModel + ".kvz", oModel);
  }
}

}  // namespace demoworld
