/*
 * Turns a terrain description into data files that refer to each other by path. WriteDemoTerrain
 * walks the sections, writes the high, low and collision models of each through ModelFile and
 * notes their paths in a section record; the terrain file lists those records, so it is written
 * after the loop. The locator file and the material library follow, under paths the terrain
 * already holds. MapLocator makes locators of the kind the description carries.
 */
#include "DemoWorld/DemoTerrain.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace demoworld {

namespace terrain_detail {

// In bytes: 2 MiB for a high block, 1 MiB for a low one and 4 MiB persistent. They are fixed and
// do not grow with the models written.
constexpr uint32_t kHighBlockSize = 2u * 1024u * 1024u;
constexpr uint32_t kLowBlockSize = 1024u * 1024u;
constexpr uint32_t kPersistentSize = 4u * 1024u * 1024u;

std::string Lower(std::string a_oText)
{
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 can be.
  std::transform(a_oText.begin(), a_oText.end(), a_oText.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return a_oText;
}

std::string Folder(const DemoTerrainDescription& a_rTerrain)
{
  return "Data/Terrain/" + a_rTerrain.oName + "/";
}

std::vector<uint8_t> ModelFile(const fixtures::Model& a_rModel)
{
  fixtures::KVZWriter oWriter;
  fixtures::AddModel(oWriter, oWriter.AddSection(), a_rModel);
  return oWriter.Write(false);
}

// One level's model files; their names into a_rLevel, every model in block
// slot 0.
void WriteLevel(DataSet& a_rData, const std::string& a_rPrefix, const std::vector<std::vector<StripMesh>>& a_rModels, fixtures::TerrainLevel& a_rLevel)
{
  for (size_t m = 0; m < a_rModels.size(); m++)
  {
    // The index keeps the paths of a level apart: a prefix ending in "yard_h" gives "yard_h0.kvz",
    // then "yard_h1.kvz".
    const std::string oPath = a_rPrefix + std::to_string(m) + ".kvz";
    a_rData.Add(oPath, ModelFile(WorldModel(a_rModels[m])));
    a_rLevel.oModels.push_back(oPath);
    // The three lists run in parallel, so each model must add one entry to each of them.
    a_rLevel.oFlags.push_back(0);
    a_rLevel.oBlockIndices.push_back(0);
  }
  // One block is enough as every model sits in slot 0; a level without models asks for none.
  a_rLevel.uiNumBlocks = a_rModels.empty() ? 0 : 1;
}

}  // namespace terrain_detail

using namespace terrain_detail;

fixtures::TerrainLocator MapLocator(const std::string& a_rName, const MapPoint& a_rPoint, float a_fYaw)
{
  // The locator file holds model-file space (x, z, h); the turn is about its
  // third axis.
  fixtures::TerrainLocator oLocator;
  oLocator.oName = a_rName;
  oLocator.afPosition[0] = a_rPoint.x;
  oLocator.afPosition[1] = a_rPoint.z;
  oLocator.afPosition[2] = a_rPoint.h;
  // A quaternion about the third axis takes half the angle: a yaw of pi/2 gives about 0.707 here
  // and 0.707 in the last component, and a yaw of 0 gives 0 and 1.
  oLocator.afRotation[2] = std::sin(a_fYaw * 0.5f);
  oLocator.afRotation[3] = std::cos(a_fYaw * 0.5f);
  return oLocator;
}

void WriteDemoTerrain(DataSet& a_rData, const DemoTerrainDescription& a_rTerrain)
{
  const std::string oFolder = Folder(a_rTerrain);
  fixtures::Terrain oTerrain;
  oTerrain.oMatlib = oFolder + a_rTerrain.oName + ".mlq";
  oTerrain.oLocatorFile = oFolder + a_rTerrain.oName + "_loc.kvz";
  const size_t uiSections = a_rTerrain.aSections.size();
  oTerrain.uiHighBlockSize = kHighBlockSize;
  oTerrain.iNumHighBlocks = int32_t(uiSections);
  oTerrain.uiLowBlockSize = kLowBlockSize;
  oTerrain.iNumLowBlocks = int32_t(uiSections);
  oTerrain.uiPersistentSize = kPersistentSize;
  oTerrain.bPreloadCollision = true;
  for (size_t s = 0; s < uiSections; s++)
  {
    const DemoSection& rSection = a_rTerrain.aSections[s];
    fixtures::TerrainSection oSection;
    oSection.oName = rSection.oName;
    const std::string oPrefix = oFolder + rSection.oName;
    WriteLevel(a_rData, oPrefix + "_h", rSection.aHighModels, oSection.aLevels[0]);
    WriteLevel(a_rData, oPrefix + "_l", rSection.aLowModels, oSection.aLevels[1]);
    fixtures::Model oCollision;
    oCollision.oCollision = {rSection.oCollision.Mesh()};
    oSection.oCollision = oPrefix + "_coll.kvz";
    a_rData.Add(oSection.oCollision, ModelFile(oCollision));
    // One entry per section, this one included, so the list's length must match the number of
    // sections.
    oSection.oVisibility.assign(uiSections, int8_t(0));
    oTerrain.oSections.push_back(oSection);
  }
  fixtures::KVZWriter oTerrainWriter;
  fixtures::AddTerrain(oTerrainWriter, oTerrainWriter.AddSection(), oTerrain);
  a_rData.Add(oFolder + a_rTerrain.oName + ".kvz", oTerrainWriter);

  // The locators of a group are sorted by name, ignoring case.
  fixtures::LocatorFile oLocators;
  oLocators.oLocators = a_rTerrain.aLocators;
  std::sort(oLocators.oLocators.begin(), oLocators.oLocators.end(), [](const fixtures::TerrainLocator& a, const fixtures::TerrainLocator& b) {
    return Lower(a.oName) < Lower(b.oName);
  });
  // The single group starts at 0 and spans the whole list, so sorting all the locators sorts the
  // group.
  oLocators.oGroups = std::vector<fixtures::TerrainLocatorGroup>{{"undefined", 0, uint32_t(a_rTerrain.aLocators.size())}};
  fixtures::KVZWriter oLocatorWriter;
  fixtures::AddLocators(oLocatorWriter, oLocatorWriter.AddSection(), oLocators);
  a_rData.Add(oTerrain.oLocatorFile, oLocatorWriter);

  fixtures::KVZWriter oLibrary;
  fixtures::KVZWriter::Section& rLibrary = oLibrary.AddSection();
  oLibrary.AddSymbol("MLQ", rLibrary, fixtures::AddMaterialLibrary(rLibrary, a_rTerrain.aTextures).uiTable);
  a_rData.Add(oTerrain.oMatlib, oLibrary);
}

}  // namespace demoworld
