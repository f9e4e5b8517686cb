/*
 * Builds the property trees and small files that the mini-games' writers share: animated object
 * types, a pack with its type library, texture libraries and a short intro sequence. A writer
 * describes animations as plain lists, which become sets inside an object type, and the finished
 * types are handed to the pack writer together with the names of their models. The pack refers to
 * models, networks and texture libraries by name and does not create them, so the caller has to
 * write those under the same names.
 */
#include "DemoWorld/MiniGames/DemoMiniGameTypes.h"

#include "DemoWorld/DemoPacks.h"
#include "Fixtures/KVZWriter.h"
#include "Fixtures/SSeqWriter.h"

namespace demoworld {

using fixtures::PropertyNode;

namespace {

// Turns one list of animations into a named set. Keys such as "NamedAnimation" repeat, which is
// why the tree is kept as a list of pairs: a map would drop all but one of them.
PropertyNode MiniGameSetBlock(const std::string& a_rName, const std::vector<MiniGameAnimation>& a_rAnimations)
{
  std::vector<std::pair<std::string, PropertyNode>> aSet = {{"Name", PropertyNode::String(a_rName)}};
  for (const MiniGameAnimation& rAnimation : a_rAnimations)
  {
    std::vector<std::pair<std::string, PropertyNode>> aBlock = {{"Name", PropertyNode::String(rAnimation.oName)},
                                                                {"ExportedName", PropertyNode::String(rAnimation.oSequence)}};
    if (rAnimation.bLoop) aBlock.emplace_back("Loop", PropertyNode::Bool(true));
    // One that hands over to another ends at its last frame.
    if (!rAnimation.oThen.empty()) aBlock.emplace_back("DefaultFinishType", PropertyNode::String("EndOfAnim"));
    // The callback and the unit action share fTime. An animation that has both gets two
    // "Breakpoint" blocks at the same moment.
    if (!rAnimation.oCallback.empty())
      aBlock.emplace_back("Breakpoint", PropertyNode::Block({{"Type", PropertyNode::String("Callback")},
                                                             {"Time", PropertyNode::Float(rAnimation.fTime)},
                                                             {"Name", PropertyNode::String(rAnimation.oCallback)}}));
    if (!rAnimation.oUnitAction.empty())
      aBlock.emplace_back("Breakpoint", PropertyNode::Block({{"Type", PropertyNode::String("UnitAction")},
                                                             {"Time", PropertyNode::Float(rAnimation.fTime)},
                                                             {"Mode", PropertyNode::String(rAnimation.oUnitAction)}}));
    aSet.emplace_back("NamedAnimation", PropertyNode::Block(std::move(aBlock)));
  }
  // The links come in a second pass, after all the set's animations, so one may lead to an
  // animation listed later. In the honey set "honey_start" goes on to "honey_lp", which follows
  // it. The target's name is not checked against the set.
  for (const MiniGameAnimation& rAnimation : a_rAnimations)
    if (!rAnimation.oThen.empty())
      aSet.emplace_back("AnimationTransition", PropertyNode::Block({{"LinkFrom", PropertyNode::String(rAnimation.oName)},
                                                                    {"LinkTo", PropertyNode::String(rAnimation.oThen)},
                                                                    {"AutoTransition", PropertyNode::Bool(true)}}));
  return PropertyNode::Block(std::move(aSet));
}

}  // namespace

// Jump animations to be put into a person's set. Both landings hand over to "idle_lp", so that set
// needs an animation of that name as well.
std::vector<MiniGameAnimation> PersonJumpAnimations()
{
  MiniGameAnimation oStatLand{"jump_stat_land", "land", false, ""};
  oStatLand.oThen = "idle_lp";
  // Copied after oThen is filled in, so the running landing gets the same sequence and the same
  // way back to idle; just the name differs.
  MiniGameAnimation oRunLand = oStatLand;
  oRunLand.oName = "jump_run_land";
  return {{"jump_stat_up", "jump", false, ""}, {"jump_run_up", "jump", false, ""}, {"jump_stat_fall", "fall", true, ""},
          {"jump_run_fall", "fall", true, ""}, oStatLand, oRunLand};
}

// The short form for a body with a single set, which is named "default".
PropertyNode MiniGameObjectType(const std::string& a_rModel, const std::vector<MiniGameAnimation>& a_rAnimations, const char* a_szController)
{
  return MiniGameObjectTypeWithSets(a_rModel, {{"default", a_rAnimations}}, a_szController);
}

// Writes the sets in the order given, each as its own "NamedAnimationSet" beside the model's name.
// A null controller leaves the "AnimControllerType" block out altogether.
PropertyNode MiniGameObjectTypeWithSets(const std::string& a_rModel, const std::vector<MiniGameAnimationSet>& a_rSets, const char* a_szController)
{
  std::vector<std::pair<std::string, PropertyNode>> aType = {{"Model", PropertyNode::String(a_rModel)}};
  for (const MiniGameAnimationSet& rSet : a_rSets) aType.emplace_back("NamedAnimationSet", MiniGameSetBlock(rSet.first, rSet.second));
  if (a_szController) aType.emplace_back("AnimControllerType", PropertyNode::Block({{"Type", PropertyNode::String(a_szController)}}));
  return PropertyNode::Block({{"AnimatableObjectType", PropertyNode::Block(std::move(aType))}});
}

// Writes two files under the pack's name: the pack itself, which lists what belongs to it, and the
// library holding the object types' bodies. The types are taken by value so that their trees can
// be moved into the second file.
void WriteMiniGamePack(DataSet& a_rData, const std::string& a_rPack, const std::string& a_rModelLibrary, const std::vector<std::string>& a_rModels,
                       std::vector<std::pair<std::string, PropertyNode>> a_aTypes, const std::vector<std::string>& a_rNetworks,
                       const std::vector<std::string>& a_rTextureLibraries, const PropertyNode* a_pPlayerCharacter)
{
  // Each model's name also stands for a material library, and the texture libraries, which have no
  // model, are added behind them. Honey's 12 models and one texture library give 13 names in
  // "matlib" and 12 in "keylib".
  std::vector<std::string> aMaterials = a_rModels;
  aMaterials.insert(aMaterials.end(), a_rTextureLibraries.begin(), a_rTextureLibraries.end());
  std::vector<std::string> aTypeNames;
  // The names have to be collected before a_aTypes is moved from at the end. Taking both from one
  // list keeps "AnimObjTypes" in step with the library.
  for (const auto& rType : a_aTypes) aTypeNames.push_back(rType.first);
  fixtures::PropertyBlock oPack;
  oPack.Add("modellib", fixtures::PropertyValue::String(a_rModelLibrary));
  // The farm's particle library serves the games too.
  oPack.Add("ParticleLibrary", fixtures::PropertyValue::String(kParticleLibrary));
  oPack.Add("matlib", fixtures::PropertyValue::Strings(aMaterials));
  oPack.Add("keylib", fixtures::PropertyValue::Strings(a_rModels));
  oPack.Add("AnimObjTypes", fixtures::PropertyValue::Strings(aTypeNames));
  // Without networks or a player character the key is left out rather than written empty.
  if (!a_rNetworks.empty()) oPack.Add("AInteriorNetwork", fixtures::PropertyValue::Strings(a_rNetworks));
  if (a_pPlayerCharacter) oPack.Add("playercharacter", *a_pPlayerCharacter);
  a_rData.Add("Data/" + a_rPack + ".kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(oPack.oProperties)));
  a_rData.Add("Data/modeltypes/libs/" + a_rPack + ".kvz", fixtures::PropertyTreeWriter::WriteFile(PropertyNode::Block(std::move(a_aTypes))));
}

// Writes a material library that belongs to no model. For a pack to list it, the same name goes
// into that pack's a_rTextureLibraries.
void WriteMiniGameTextureLibrary(DataSet& a_rData, const std::string& a_rName, const std::vector<fixtures::LibraryTexture>& a_rTextures)
{
  fixtures::KVZWriter oWriter;
  fixtures::KVZWriter::Section& rSection = oWriter.AddSection();
  // The library is written into the section while the arguments are evaluated, so its table exists
  // by the time the symbol is set to it.
  oWriter.AddSymbol("MLQ", rSection, fixtures::AddMaterialLibrary(rSection, a_rTextures).uiTable);
  a_rData.Add("Data/matlibs/" + a_rName + ".mlq", oWriter);
}

// Returns the bytes without adding a file, so the caller picks the paths; honey stores the same
// bytes as both .tso and .qmx. The name is written into the scene, so each sequence needs a call
// of its own.
std::vector<uint8_t> MiniGameIntro(const std::string& a_rName)
{
  fixtures::SSeqWriter oScene(a_rName);
  const int iMaster = oScene.AddTrack(0);
  oScene.Fade(iMaster, false, 0.5f);
  oScene.Wait(iMaster, 0, 1.0f);
  return oScene.Write();
}

}  // namespace demoworld
