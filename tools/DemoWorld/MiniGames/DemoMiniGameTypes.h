// Object types of the mini-games' models: a named animation set of the
// model's sequences, each animation with at most one callback breakpoint
// and one unit-action breakpoint.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DemoWorld/DemoWorld.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/PropertyTreeWriter.h"

namespace demoworld {

struct MiniGameAnimation
{
  std::string oName;
  std::string oSequence;
  bool bLoop = false;
  // A callback breakpoint of that name ("" none), a_fTime into the animation.
  std::string oCallback;
  float fTime = 0.1f;
  // A unit action of that mode ("" none) at a_fTime: the animation announces
  // it to the unit-action receivers.
  std::string oUnitAction;
  // The animation of the set that follows when this one ends at its last
  // frame ("" none: it holds its last frame).
  std::string oThen;
};

// The clips a player steer plays on a person's body as it jumps, falls and
// lands; a landing gives the body back to its idle loop when it ends.
std::vector<MiniGameAnimation> PersonJumpAnimations();

// A named animation set: its name and its animations.
typedef std::pair<std::string, std::vector<MiniGameAnimation>> MiniGameAnimationSet;

// The "AnimatableObjectType" block of a_rModel with these animations and,
// for a unit's model, the controller type that places it (none: the game
// places it).
fixtures::PropertyNode MiniGameObjectType(const std::string& a_rModel, const std::vector<MiniGameAnimation>& a_rAnimations,
                                          const char* a_szController = nullptr);
// The same with several named sets, the first "default".
fixtures::PropertyNode MiniGameObjectTypeWithSets(const std::string& a_rModel, const std::vector<MiniGameAnimationSet>& a_rSets,
                                                  const char* a_szController = nullptr);

// A game's pack "Data/<a_rPack>.kvz" (its model library, the models' material
// and key libraries, the names of its object types) and the object types
// themselves in "Data/modeltypes/libs/<a_rPack>.kvz"; the interior
// networks it loads ("Data/Networks/<name>.kvz"); material libraries of
// its own textures besides its models' ("Data/matlibs/<name>.mlq"); the
// player's bodies when the game puts them in (a "playercharacter" block).
void WriteMiniGamePack(DataSet& a_rData, const std::string& a_rPack, const std::string& a_rModelLibrary, const std::vector<std::string>& a_rModels,
                       std::vector<std::pair<std::string, fixtures::PropertyNode>> a_aTypes, const std::vector<std::string>& a_rNetworks = {},
                       const std::vector<std::string>& a_rTextureLibraries = {}, const fixtures::PropertyNode* a_pPlayerCharacter = nullptr);

// A material library of a game's own textures, "Data/matlibs/<a_rName>.mlq"
// (its pack lists it among its texture libraries).
void WriteMiniGameTextureLibrary(DataSet& a_rData, const std::string& a_rName, const std::vector<fixtures::LibraryTexture>& a_rTextures);

// A game's intro sequence of that name: the screen fades in from black and
// holds a second.
std::vector<uint8_t> MiniGameIntro(const std::string& a_rName);

}  // namespace demoworld
