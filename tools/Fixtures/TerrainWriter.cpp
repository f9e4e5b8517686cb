#include "Fixtures/TerrainWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Fixtures/AssetWriter.h"
#include "Fixtures/ModelWriter.h"

namespace fixtures {

namespace {

constexpr uint32_t kVISSize = 68;
constexpr uint32_t kSectionSize = 100;

// A pointer field to a new copy of the text.
void PointToString(KVZWriter::Section& a_rSection, uint32_t a_uiField, const std::string& a_rText)
{
  a_rSection.SetPointer(a_uiField, a_rSection, a_rSection.PutString(a_rText));
}

std::string Lower(std::string a_oText)
{
  std::transform(a_oText.begin(), a_oText.end(), a_oText.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return a_oText;
}

}  // namespace

TerrainLayout AddTerrain(KVZWriter& a_rWriter, KVZWriter::Section& a_rSection, const Terrain& a_rTerrain)
{
  TerrainLayout oLayout;
  auto Field = [&](const std::string& a_rName, uint32_t a_uiOffset, uint32_t a_uiSize) {
    oLayout.oFields.push_back({a_rName, a_uiOffset, a_uiSize});
  };
  const uint32_t uiNumSections = uint32_t(a_rTerrain.oSections.size());

  a_rSection.Align(4);
  const uint32_t uiVIS = oLayout.uiVIS = a_rSection.PutZeros(kVISSize);
  a_rSection.Set<int32_t>(uiVIS + 28, int32_t(uiNumSections));
  a_rSection.Set<uint32_t>(uiVIS + 36, a_rTerrain.uiHighBlockSize);
  a_rSection.Set<int32_t>(uiVIS + 40, a_rTerrain.iNumHighBlocks);
  a_rSection.Set<uint32_t>(uiVIS + 48, a_rTerrain.uiLowBlockSize);
  a_rSection.Set<int32_t>(uiVIS + 52, a_rTerrain.iNumLowBlocks);
  a_rSection.Set<uint32_t>(uiVIS + 60, a_rTerrain.uiPersistentSize);
  PointToString(a_rSection, uiVIS + 4, a_rTerrain.oMatlib);
  PointToString(a_rSection, uiVIS + 8, a_rTerrain.oLocatorFile);
  Field("terrainvis.matlib", uiVIS + 4, 4);
  Field("terrainvis.locators", uiVIS + 8, 4);
  Field("terrainvis.sectioncount", uiVIS + 28, 4);
  Field("terrainvis.sections", uiVIS + 32, 4);
  Field("terrainvis.highblocksize", uiVIS + 36, 4);
  Field("terrainvis.highblocks", uiVIS + 40, 4);
  Field("terrainvis.lowblocksize", uiVIS + 48, 4);
  Field("terrainvis.lowblocks", uiVIS + 52, 4);
  Field("terrainvis.persistentsize", uiVIS + 60, 4);

  a_rSection.Align(4);
  const uint32_t uiSections = oLayout.uiSections = a_rSection.PutZeros(kSectionSize * size_t(uiNumSections));
  if (uiNumSections) a_rSection.SetPointer(uiVIS + 32, a_rSection, uiSections);

  for (uint32_t s = 0; s < uiNumSections; s++)
  {
    const TerrainSection& rSection = a_rTerrain.oSections[s];
    const uint32_t uiAt = uiSections + kSectionSize * s;
    const std::string oPrefix = "section" + std::to_string(s) + ".";
    PointToString(a_rSection, uiAt, rSection.oName);
    PointToString(a_rSection, uiAt + 28, rSection.oCollision);
    Field(oPrefix + "name", uiAt, 4);
    Field(oPrefix + "collision", uiAt + 28, 4);
    a_rSection.Set<uint8_t>(uiAt + 96, rSection.uiCollisionBlock);
    Field(oPrefix + "collisionblock", uiAt + 96, 1);

    for (uint32_t l = 0; l < 2; l++)
    {
      const TerrainLevel& rLevel = rSection.aLevels[l];
      const std::string oLevel = oPrefix + (l == 0 ? "high." : "low.");
      const uint32_t uiNumModels = uint32_t(rLevel.oModels.size());
      a_rSection.Set<int32_t>(uiAt + 12 + 4 * l, int32_t(uiNumModels));
      Field(oLevel + "modelcount", uiAt + 12 + 4 * l, 4);
      if (uiNumModels)
      {
        a_rSection.Align(4);
        const uint32_t uiNames = a_rSection.PutZeros(4 * size_t(uiNumModels));
        a_rSection.SetPointer(uiAt + 4 + 4 * l, a_rSection, uiNames);
        for (uint32_t m = 0; m < uiNumModels; m++)
        {
          PointToString(a_rSection, uiNames + 4 * m, rLevel.oModels[m]);
          Field(oLevel + "modelname" + std::to_string(m), uiNames + 4 * m, 4);
        }
        const uint32_t uiFlags = a_rSection.PutZeros(uiNumModels);
        for (uint32_t m = 0; m < uiNumModels && m < rLevel.oFlags.size(); m++) a_rSection.Set<uint8_t>(uiFlags + m, rLevel.oFlags[m]);
        a_rSection.SetPointer(uiAt + 20 + 4 * l, a_rSection, uiFlags);
        a_rSection.Align(4);
        a_rSection.SetPointer(uiAt + 36 + 4 * l, a_rSection, a_rSection.PutZeros(4 * size_t(uiNumModels)));
        const uint32_t uiIndices = a_rSection.PutZeros(uiNumModels);
        for (uint32_t m = 0; m < uiNumModels; m++)
        {
          a_rSection.Set<uint8_t>(uiIndices + m, m < rLevel.oBlockIndices.size() ? rLevel.oBlockIndices[m] : 0);
          Field(oLevel + "blockindex" + std::to_string(m), uiIndices + m, 1);
        }
        a_rSection.SetPointer(uiAt + 88 + 4 * l, a_rSection, uiIndices);
      }
      Field(oLevel + "modelnames", uiAt + 4 + 4 * l, 4);
      Field(oLevel + "modelflags", uiAt + 20 + 4 * l, 4);
      Field(oLevel + "modelnodes", uiAt + 36 + 4 * l, 4);
      Field(oLevel + "blockindices", uiAt + 88 + 4 * l, 4);

      PointToString(a_rSection, uiAt + 44 + 12 * l, rLevel.oMatlib);
      Field(oLevel + "matlib", uiAt + 44 + 12 * l, 4);
      a_rSection.Set<uint8_t>(uiAt + 97 + l, rLevel.uiMatlibBlock);
      Field(oLevel + "matlibblock", uiAt + 97 + l, 1);

      a_rSection.Set<uint16_t>(uiAt + 76 + 2 * l, rLevel.uiNumBlocks);
      Field(oLevel + "blockcount", uiAt + 76 + 2 * l, 2);
      if (rLevel.uiNumBlocks)
      {
        a_rSection.Align(4);
        a_rSection.SetPointer(uiAt + 80 + 4 * l, a_rSection, a_rSection.PutZeros(4 * size_t(rLevel.uiNumBlocks)));
      }
      Field(oLevel + "blocks", uiAt + 80 + 4 * l, 4);
    }

    if (uiNumSections)
    {
      const uint32_t uiVisibility = a_rSection.PutZeros(uiNumSections);
      for (uint32_t v = 0; v < uiNumSections; v++)
      {
        a_rSection.Set<int8_t>(uiVisibility + v, v < rSection.oVisibility.size() ? rSection.oVisibility[v] : int8_t(-1));
        Field(oPrefix + "visibility" + std::to_string(v), uiVisibility + v, 1);
      }
      a_rSection.SetPointer(uiAt + 68, a_rSection, uiVisibility);
    }
    Field(oPrefix + "visibilitylist", uiAt + 68, 4);
  }

  if (a_rTerrain.oOrderedVIS)
  {
    const std::vector<std::vector<OrderedEntry>>& rLists = *a_rTerrain.oOrderedVIS;
    a_rSection.Align(4);
    const uint32_t uiOrdered = oLayout.uiOrderedVIS = a_rSection.PutZeros(8 * size_t(uiNumSections));
    for (uint32_t s = 0; s < uiNumSections && s < rLists.size(); s++)
    {
      const std::vector<OrderedEntry>& rList = rLists[s];
      const std::string oPrefix = "orderdvis" + std::to_string(s) + ".";
      a_rSection.Set<int32_t>(uiOrdered + 8 * s, int32_t(rList.size()));
      Field(oPrefix + "count", uiOrdered + 8 * s, 4);
      if (rList.empty()) continue;
      const uint32_t uiEntries = a_rSection.PutZeros(4 * rList.size());
      for (uint32_t e = 0; e < rList.size(); e++)
      {
        a_rSection.Set<uint16_t>(uiEntries + 4 * e, rList[e].first);
        a_rSection.Set<uint8_t>(uiEntries + 4 * e + 2, rList[e].second);
        Field(oPrefix + "section" + std::to_string(e), uiEntries + 4 * e, 2);
        Field(oPrefix + "level" + std::to_string(e), uiEntries + 4 * e + 2, 1);
      }
      a_rSection.SetPointer(uiOrdered + 8 * s + 4, a_rSection, uiEntries);
      Field(oPrefix + "entries", uiOrdered + 8 * s + 4, 4);
    }
    a_rWriter.AddSymbol("orderdvis", a_rSection, uiOrdered);
  }

  if (a_rTerrain.bTerrainVIS) a_rWriter.AddSymbol("terrainvis", a_rSection, uiVIS);
  if (a_rTerrain.bPreloadCollision) a_rWriter.AddSymbol("preloadcollision", a_rSection, a_rSection.Put<uint32_t>(1));
  return oLayout;
}

LocatorLayout AddLocators(KVZWriter& a_rWriter, KVZWriter::Section& a_rSection, const LocatorFile& a_rFile)
{
  LocatorLayout oLayout;
  auto Field = [&](const std::string& a_rName, uint32_t a_uiOffset, uint32_t a_uiSize) {
    oLayout.oFields.push_back({a_rName, a_uiOffset, a_uiSize});
  };
  const uint32_t uiNumLocators = uint32_t(a_rFile.oLocators.size());

  a_rSection.Align(4);
  const uint32_t uiHeader = oLayout.uiLocators = a_rSection.PutZeros(16);
  a_rSection.Set<int32_t>(uiHeader, int32_t(uiNumLocators));
  Field("locators.count", uiHeader, 4);
  Field("locators.array", uiHeader + 4, 4);
  Field("locators.names", uiHeader + 12, 4);
  if (uiNumLocators)
  {
    const uint32_t uiLocators = a_rSection.PutZeros(32 * size_t(uiNumLocators));
    a_rSection.SetPointer(uiHeader + 4, a_rSection, uiLocators);
    const uint32_t uiNames = a_rSection.PutZeros(4 * size_t(uiNumLocators));
    a_rSection.SetPointer(uiHeader + 12, a_rSection, uiNames);
    for (uint32_t i = 0; i < uiNumLocators; i++)
    {
      const TerrainLocator& rLocator = a_rFile.oLocators[i];
      const uint32_t uiAt = uiLocators + 32 * i;
      for (uint32_t k = 0; k < 4; k++) a_rSection.Set<float>(uiAt + 4 * k, rLocator.afRotation[k]);
      for (uint32_t k = 0; k < 3; k++) a_rSection.Set<float>(uiAt + 16 + 4 * k, rLocator.afPosition[k]);
      a_rSection.Set<uint16_t>(uiAt + 28, uint16_t(i));
      a_rSection.Set<uint8_t>(uiAt + 30, rLocator.uiParameter);
      a_rSection.Set<uint8_t>(uiAt + 31, rLocator.uiFlags);
      Field("locator" + std::to_string(i) + ".name", uiAt + 28, 2);
      PointToString(a_rSection, uiNames + 4 * i, rLocator.oName);
      Field("names" + std::to_string(i), uiNames + 4 * i, 4);
    }
  }
  if (a_rFile.bLocators) a_rWriter.AddSymbol("Locators", a_rSection, uiHeader);

  if (a_rFile.oGroups)
  {
    const std::vector<TerrainLocatorGroup>& rGroups = *a_rFile.oGroups;
    a_rSection.Align(4);
    const uint32_t uiVIS = oLayout.uiLocatorVIS = a_rSection.PutZeros(8);
    a_rSection.Set<int32_t>(uiVIS, int32_t(rGroups.size()));
    Field("locatorvis.count", uiVIS, 4);
    Field("locatorvis.groups", uiVIS + 4, 4);
    if (!rGroups.empty())
    {
      const uint32_t uiGroups = a_rSection.PutZeros(12 * rGroups.size());
      a_rSection.SetPointer(uiVIS + 4, a_rSection, uiGroups);
      for (uint32_t g = 0; g < rGroups.size(); g++)
      {
        const uint32_t uiAt = uiGroups + 12 * g;
        PointToString(a_rSection, uiAt, rGroups[g].oName);
        a_rSection.Set<uint32_t>(uiAt + 4, rGroups[g].uiFirst);
        a_rSection.Set<uint32_t>(uiAt + 8, rGroups[g].uiCount);
        Field("group" + std::to_string(g) + ".name", uiAt, 4);
        Field("group" + std::to_string(g) + ".first", uiAt + 4, 4);
        Field("group" + std::to_string(g) + ".count", uiAt + 8, 4);
      }
    }
    a_rWriter.AddSymbol("LocatorVIS", a_rSection, uiVIS);
  }
  return oLayout;
}

// The small terrain

namespace {

const char* const s_aSectionNames[] = {"Hilltop", "Pond", "Golf", "Woods"};
constexpr uint32_t kNumSections = 4;
constexpr float kSectionWidth = 100.0f;

std::string ModelPath(uint32_t a_uiSection, const char* a_szKind)
{
  return "Data/Terrain/farm/" + Lower(s_aSectionNames[a_uiSection]) + "_" + a_szKind + ".kvz";
}

std::vector<uint8_t> Bytes(const KVZWriter& a_rWriter)
{
  return a_rWriter.Write(false);
}

// A world model over a section, one mesh per material (model space: x and
// z across, up along +z).
std::vector<uint8_t> WorldModel(uint32_t a_uiSection, const std::vector<std::string>& a_rMaterials)
{
  const float fCentreX = kSectionWidth * (float(a_uiSection) + 0.5f);
  const uint32_t uiMeshes = uint32_t(a_rMaterials.size());
  Model oModel;
  oModel.oLODs = {{uiMeshes, 0, 2, {fCentreX, 50.0f, 0.0f, 80.0f}}};
  WorldDatabase oDatabase;
  WorldNode oNode;
  std::vector<uint16_t> oLeaf;
  for (uint32_t m = 0; m < uiMeshes; m++)
  {
    if (std::none_of(oModel.oMaterials.begin(), oModel.oMaterials.end(), [&](const Material& a_rMaterial) { return a_rMaterial.oName == a_rMaterials[m]; }))
      oModel.oMaterials.push_back({a_rMaterials[m], a_rMaterials[m] + ".tga"});
    oDatabase.oMeshes.push_back({a_rMaterials[m], 3, {0, 1, 2}, 0, 0x40});
    oNode.oMeshes.push_back(m);
    oNode.oSpheres.push_back({fCentreX, 25.0f + 50.0f * float(m % 2), 0.0f, 30.0f});
    oLeaf.push_back(uint16_t(m));
  }
  oNode.oLeaves = {oLeaf};
  oDatabase.oCells = {{oNode}};
  oModel.oDatabase = oDatabase;
  KVZWriter oWriter;
  AddModel(oWriter, oWriter.AddSection(), oModel);
  return Bytes(oWriter);
}

// The section's flat ground at y = kSmallTerrainGround, two faces named for
// the section behind a ten-character prefix, and a strip of two faces 10
// wide over the next section's edge named for that section.
std::vector<uint8_t> CollisionModel(uint32_t a_uiSection)
{
  const float fX0 = kSectionWidth * float(a_uiSection), fX1 = fX0 + kSectionWidth, fX2 = fX1 + 10.0f;
  const float fZ = -kSmallTerrainGround;
  Model oModel;
  CollisionMesh oMesh;
  oMesh.oVertices = {{fX0, 0.0f, fZ}, {fX1, 0.0f, fZ}, {fX0, 100.0f, fZ}, {fX1, 100.0f, fZ}, {fX2, 0.0f, fZ}, {fX2, 100.0f, fZ}};
  oMesh.oIndices = {0, 1, 2, 1, 3, 2};
  oMesh.oGroups = {{std::string("collision_") + s_aSectionNames[a_uiSection], 0, 2, {}}};
  if (a_uiSection + 1 < kNumSections)
  {
    oMesh.oIndices.insert(oMesh.oIndices.end(), {1, 4, 3, 4, 5, 3});
    oMesh.oGroups.push_back({std::string("collision_") + s_aSectionNames[a_uiSection + 1], 0, 2, {}});
  }
  oModel.oCollision = {oMesh};
  KVZWriter oWriter;
  AddModel(oWriter, oWriter.AddSection(), oModel);
  return Bytes(oWriter);
}

std::vector<uint8_t> Library(const std::string& a_rTexture)
{
  KVZWriter oWriter;
  auto& rSection = oWriter.AddSection();
  oWriter.AddSymbol("MLQ", rSection, AddMaterialLibrary(rSection, {{a_rTexture, MakeDDS(4, 4, DDSFormat::DXT1)}}).uiTable);
  return Bytes(oWriter);
}

// A locator at world (x, y, z): locator-file space holds (x, z, -y).
TerrainLocator Locator(const std::string& a_rName, float a_fX, float a_fY, float a_fZ)
{
  TerrainLocator oLocator;
  oLocator.oName = a_rName;
  oLocator.afPosition[0] = a_fX;
  oLocator.afPosition[1] = a_fZ;
  oLocator.afPosition[2] = -a_fY;
  return oLocator;
}

}  // namespace

Terrain SmallTerrainDescription(const SmallTerrainOptions& a_rOptions)
{
  Terrain oTerrain;
  oTerrain.oMatlib = "data/matlibs/farm.mlq";
  oTerrain.oLocatorFile = kSmallTerrainLocators;
  oTerrain.uiHighBlockSize = a_rOptions.uiHighBlockSize;
  oTerrain.iNumHighBlocks = a_rOptions.iNumHighBlocks;
  oTerrain.uiLowBlockSize = a_rOptions.uiLowBlockSize;
  oTerrain.iNumLowBlocks = a_rOptions.iNumLowBlocks;
  oTerrain.uiPersistentSize = a_rOptions.uiPersistentSize;
  oTerrain.bPreloadCollision = a_rOptions.bPreloadCollision;
  std::vector<std::vector<OrderedEntry>> oOrdered(kNumSections);
  for (uint32_t s = 0; s < kNumSections; s++)
  {
    TerrainSection oSection;
    oSection.oName = s_aSectionNames[s];
    oSection.aLevels[0] = {{ModelPath(s, "h0"), ModelPath(s, "h1")}, {1, 0}, {0, 0}, s == 0 ? "data/matlibs/hilltop.mlq" : "", 0, 1};
    oSection.aLevels[1] = {{ModelPath(s, "l0")}, {0}, {0}, "", 0, 1};
    oSection.oCollision = ModelPath(s, "coll");
    oSection.uiCollisionBlock = 0;
    for (uint32_t v = 0; v < kNumSections; v++)
      oSection.oVisibility.push_back(v == s ? int8_t(0) : (v + 1 == s || s + 1 == v ? int8_t(1) : int8_t(-1)));
    oTerrain.oSections.push_back(oSection);
    oOrdered[s].push_back({uint16_t(s), 0});
    if (s > 0) oOrdered[s].push_back({uint16_t(s - 1), 1});
    if (s + 1 < kNumSections) oOrdered[s].push_back({uint16_t(s + 1), 1});
  }
  if (a_rOptions.bOrderedVIS) oTerrain.oOrderedVIS = oOrdered;
  return oTerrain;
}

SmallTerrainFiles WriteSmallTerrain(const Terrain& a_rTerrain)
{
  SmallTerrainFiles oFiles;
  oFiles.oTerrain = a_rTerrain;

  KVZWriter oTerrainWriter;
  oFiles.oTerrainLayout = AddTerrain(oTerrainWriter, oTerrainWriter.AddSection(), a_rTerrain);
  oFiles.oFiles.push_back({kSmallTerrainPath, Bytes(oTerrainWriter)});

  // Sorted within each group, ignoring case; one locator in no group.
  LocatorFile& rLocators = oFiles.oLocators;
  rLocators.oLocators = {Locator("hilltop_spawn", 20.0f, -1.0f, 30.0f), Locator("Hilltop_Well", 60.0f, -2.0f, 40.0f),
                         Locator("pond_a", 150.0f, -1.5f, 50.0f),      Locator("POND_b", 160.0f, 0.0f, 55.0f),
                         Locator("pond_c", 170.0f, -3.0f, 60.0f),      Locator("barn_door", 250.0f, -4.0f, 10.0f),
                         Locator("lost_one", 350.0f, 0.0f, 90.0f)};
  rLocators.oLocators[0].afRotation[0] = 0.70710677f;
  rLocators.oLocators[0].afRotation[3] = 0.70710677f;
  rLocators.oGroups = std::vector<TerrainLocatorGroup>{{"Hilltop", 0, 2}, {"Pond", 2, 3}, {"undefined", 5, 1}};
  KVZWriter oLocatorWriter;
  oFiles.oLocatorLayout = AddLocators(oLocatorWriter, oLocatorWriter.AddSection(), rLocators);
  oFiles.oFiles.push_back({kSmallTerrainLocators, Bytes(oLocatorWriter)});

  for (uint32_t s = 0; s < kNumSections; s++)
  {
    oFiles.oFiles.push_back({ModelPath(s, "h0"), WorldModel(s, s == 0 ? std::vector<std::string>{"light__neighb", "light__barn"}
                                                                       : std::vector<std::string>{"field", "field"})});
    oFiles.oFiles.push_back({ModelPath(s, "h1"), WorldModel(s, {"water_env_pond"})});
    oFiles.oFiles.push_back({ModelPath(s, "l0"), WorldModel(s, {"field_far"})});
    oFiles.oFiles.push_back({ModelPath(s, "coll"), CollisionModel(s)});
  }
  oFiles.oFiles.push_back({"data/matlibs/farm.mlq", Library("field.tga")});
  oFiles.oFiles.push_back({"data/matlibs/hilltop.mlq", Library("hill.tga")});
  return oFiles;
}

SmallTerrainFiles SmallTerrain(const SmallTerrainOptions& a_rOptions)
{
  return WriteSmallTerrain(SmallTerrainDescription(a_rOptions));
}

}  // namespace fixtures
