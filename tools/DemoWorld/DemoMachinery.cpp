// The farm machinery's data: the tomato gate's launcher tarp, and the object types of the farm's
// windmills, vane, water wheel and barn sign (their locators are the farm
// terrain's). Until models of their own exist they stand on the female
// player's rig, which the farm's walks do not show: the props turn its skin
// materials' high-detail lighting off.
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoRig.h"
#include "DemoWorld/DemoTextures.h"
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/ModelWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

using fixtures::PropertyNode;

std::vector<std::string> MachineryObjectTypes()
{
  return {"windmill_tail", "windmill_blades", "weathervane_base", "weathervane_pointer", "waterwheel", "barnsign"};
}

PropertyNode MachineryObjectType()
{
  return PropertyNode::Block({{"AnimatableObjectType", PropertyNode::Block({{"Model", PropertyNode::String("farmer_f")}})}});
}

// A type's keyframe and material libraries of its name; the material
// library holds further textures when given.
void AddMachineryLibraries(DataSet& a_rData, const std::string& a_rName, const std::vector<fixtures::LibraryTexture>& a_rMore = {})
{
  fixtures::KVZWriter oKeys;
  fixtures::KVZWriter::Section& rKeys = oKeys.AddSection();
  const fixtures::KeyLibrary oLibrary{a_rName, {{0.0f, 0.0f, 0.0f}}, {Vorlen::TQuaternion::IDENTITY}, {1.0f}};
  oKeys.AddSymbol("keylib", rKeys, fixtures::AddKeyLibrary(rKeys, oLibrary).uiHeader);
  a_rData.Add("Data/models/" + a_rName + ".kfb", oKeys);
  fixtures::KVZWriter oMaterials;
  fixtures::KVZWriter::Section& rMaterials = oMaterials.AddSection();
  const fixtures::LibraryTexture oTexture{a_rName + ".tga", CheckerTexture(8, 1, 0xFF2040C0, 0xFF3050D0)};
  std::vector<fixtures::LibraryTexture> aTextures = {oTexture};
  aTextures.insert(aTextures.end(), a_rMore.begin(), a_rMore.end());
  oMaterials.AddSymbol("MLQ", rMaterials, fixtures::AddMaterialLibrary(rMaterials, aTextures).uiTable);
  a_rData.Add("Data/matlibs/" + a_rName + ".mlq", oMaterials);
}

// The quest mark of the animal population's corner view: a flat yellow bar
// over a dot on one bone (model space: z up), so that its turn shows. Its
// texture is in the barn sign's library, which the main game loads.
Rig MachineryQuestMark()
{
  Rig oMark("exclamation");
  oMark.SetSwatches({0xFFFFD020});
  const int iRoot = oMark.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oMark.AddBox(iRoot, {-0.1f, -0.04f, 0.3f}, {0.1f, 0.04f, 0.9f}, 0);
  oMark.AddBox(iRoot, {-0.1f, -0.04f, 0.02f}, {0.1f, 0.04f, 0.16f}, 0);
  oMark.SetOwnLibrary(false);
  return oMark;
}

// The marker of a replayable game on the farm: a post with a green and
// gold pennant and a round foot, turning where the game can be played
// again. Its texture is in the barn sign's library too.
Rig MachineryReplayMarker()
{
  Rig oMarker("replay_marker");
  oMarker.SetSwatches({0xFFE8E0C8, 0xFF20B040, 0xFFFFC800});
  const int iRoot = oMarker.AddBone("root", -1, {0.0f, 0.0f, 0.0f});
  oMarker.AddBox(iRoot, {-0.3f, -0.3f, 0.0f}, {0.3f, 0.3f, 0.06f}, 2);
  oMarker.AddBox(iRoot, {-0.04f, -0.04f, 0.06f}, {0.04f, 0.04f, 1.8f}, 0);
  oMarker.AddBox(iRoot, {0.04f, -0.02f, 1.3f}, {0.7f, 0.02f, 1.75f}, 1);
  oMarker.AddBox(iRoot, {0.04f, -0.03f, 1.45f}, {0.4f, 0.03f, 1.6f}, 2);
  oMarker.SetOwnLibrary(false);
  return oMarker;
}

void WriteMachineryFiles(DataSet& a_rData)
{
  const Rig oMark = MachineryQuestMark();
  const Rig oReplayMarker = MachineryReplayMarker();
  // The windmill has models of its own (DemoBikes.cpp).
  for (const std::string& rType : MachineryObjectTypes())
    if (rType.compare(0, 9, "windmill_") != 0)
      AddMachineryLibraries(a_rData, rType, rType == "barnsign" ? std::vector<fixtures::LibraryTexture>{{oMark.Name() + ".tga", oMark.Texture()},
                                                                                                          {oReplayMarker.Name() + ".tga", oReplayMarker.Texture()}}
                                                                : std::vector<fixtures::LibraryTexture>{});

  fixtures::KVZWriter oTarp;
  fixtures::AddModel(oTarp, oTarp.AddSection(), fixtures::Model());
  a_rData.Add("Data/models/launchertarp.kvz", oTarp);

  // The play state's farm dressing (the two scarecrows and the open
  // vegetable-patch gate) and the animals' map markers it switches on.
  for (const char* szModel : {"scarecrow_day", "scarecrow_night", "fncveggateopen", "question", "arrow"})
  {
    fixtures::KVZWriter oModel;
    fixtures::AddModel(oModel, oModel.AddSection(), fixtures::Model());
    a_rData.Add(std::string("Data/models/") + szModel + ".kvz", oModel);
  }
  oMark.Write(a_rData);
  oReplayMarker.Write(a_rData);
  a_rData.Add("Data/modeltypes/exclamation.kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(
                                                     {{"AnimatableObjectType", PropertyNode::Block({{"Model", PropertyNode::String("exclamation")}})}})));
}

const FamilyRegistration kMachineryFamily{"machinery", 180, WriteMachineryFiles};

}  // namespace demoworld
