// The asset packs of the front end, of the main game and of the opening
// sequence: which libraries, networks and assets each mode loads.
#include "DemoWorld/DemoCharacters.h"
#include "DemoWorld/DemoFamilies.h"
#include "DemoWorld/DemoHousehold.h"
#include "DemoWorld/DemoPacks.h"
#include "DemoWorld/DemoSound.h"
#include "Fixtures/AssetWriter.h"

namespace demoworld {

std::vector<std::string> MainGameMaterialLibraries()
{
  // The household things' and the ingredients' textures and the milk drop too.
  std::vector<std::string> aLibraries = MainGameObjectTypes();
  for (const std::string& rModel : HouseholdModels()) aLibraries.push_back(rModel);
  for (const std::string& rModel : MicroScenesModels()) aLibraries.push_back(rModel);
  for (const std::string& rModel : FarmPropModels()) aLibraries.push_back(rModel);
  aLibraries.push_back(kMilkDropLibrary);
  return aLibraries;
}

std::vector<std::string> MainGameKeyLibraries()
{
  return MainGameObjectTypes();
}

namespace packs_detail {

// The player's body by gender, and his quad: their keyframe libraries and
// their object types.
fixtures::PropertyNode PlayerBody(const char* a_szBody)
{
  return fixtures::PropertyNode::Block({{"keylib", fixtures::PropertyValue::Strings({a_szBody, kPlayerQuad})},
                                        {"AnimObjTypes", fixtures::PropertyValue::Strings({a_szBody, kPlayerQuad})}});
}

}  // namespace packs_detail

fixtures::PropertyNode PlayerCharacterBlock()
{
  return fixtures::PropertyNode::Block({{"male", packs_detail::PlayerBody(kPlayerMale)}, {"female", packs_detail::PlayerBody(kPlayerFemale)}});
}

void WritePackFiles(DataSet& a_rData)
{
  // The units' families add their models to it.
  a_rData.SharedFile(kMainGameAssetFile);

  using fixtures::PropertyValue;
  fixtures::PropertyBlock oFrontEnd;
  oFrontEnd.Add("matlib", PropertyValue::Strings({}));
  // The barn sign of the front end's title (DemoFrontEnd.cpp).
  oFrontEnd.Add("keylib", PropertyValue::Strings({"barnsign"}));
  oFrontEnd.Add("AnimObjTypes", PropertyValue::Strings({"barnsign"}));
  a_rData.Add("Data/lib_frontend.kvz", fixtures::PropertyTreeWriter::WriteFile(fixtures::PropertyNode::Block(oFrontEnd.oProperties)));

  fixtures::PropertyBlock oMainGame;
  oMainGame.Add("modellib", PropertyValue::String(kMainGameAssetFile));
  oMainGame.Add("matlib", PropertyValue::Strings(MainGameMaterialLibraries()));
  oMainGame.Add("keylib", PropertyValue::Strings(MainGameKeyLibraries()));
  oMainGame.Add("AnimObjTypes", PropertyValue::Strings(MainGameObjectTypes()));
  // The treasure hunt's tins lie in the areas of "cans", its money in those
  // of "flowers".
  oMainGame.Add("AInteriorNetwork", PropertyValue::Strings({"park2", "barn", "cans", "flowers"}));
  oMainGame.Add("soundbanks", PropertyValue::Strings({"farm"}));
  oMainGame.Add("Subs", PropertyValue::String(kMainGameSubtitles));
  oMainGame.Add("ambientsoundbanks", PropertyValue::Strings({sounds::kAmbientFile}));
  // The quest voice-over bank and its sets.
  oMainGame.Add("VOStream", PropertyValue::String("data/sound/FSB/QuestVO.fsb"));
  oMainGame.Add("ParticleLibrary", PropertyValue::String(kParticleLibrary));
  oMainGame.Add("ParticleEffectLocators", PropertyValue::Strings({kBarnSmokeLocators}));
  oMainGame.Add("playercharacter", PlayerCharacterBlock());
  const std::vector<uint8_t> oMainGamePack = fixtures::PropertyTreeWriter::WriteFile(fixtures::PropertyNode::Block(oMainGame.oProperties));
  a_rData.Add("Data/lib_maingame.kvz", oMainGamePack);
  // Acts 2 to 4 (the story over) load the same pack under their own names.
  for (const char* szAct : {"_a2", "_a3", "_a4"}) a_rData.Add(std::string("Data/lib_maingame") + szAct + ".kvz", oMainGamePack);

  // The opening sequence of a new game, "SS01_start", in its own terrain:
  // the units' models and libraries, the farm's sounds and the sequences'
  // voice-over bank.
  fixtures::PropertyBlock oOpening;
  oOpening.Add("modellib", PropertyValue::String(kMainGameAssetFile));
  oOpening.Add("matlib", PropertyValue::Strings(MainGameMaterialLibraries()));
  oOpening.Add("keylib", PropertyValue::Strings(MainGameKeyLibraries()));
  oOpening.Add("AnimObjTypes", PropertyValue::Strings(MainGameObjectTypes()));
  oOpening.Add("soundbanks", PropertyValue::Strings({"farm"}));
  oOpening.Add("VOStream", PropertyValue::String("data/sound/FSB/SS.fsb"));
  oOpening.Add("playercharacter", PlayerCharacterBlock());
  // The registry's other sequences play with the same assets.
  for (const std::string& rLibrary : SequenceLibraries())
    a_rData.Add("Data/ScriptedSequence/" + rLibrary + ".kvz",
                fixtures::PropertyTreeWriter::WriteFile(fixtures::PropertyNode::Block(oOpening.oProperties)));
}

const FamilyRegistration kPacksFamily{"packs", 110, WritePackFiles};

}  // namespace demoworld
