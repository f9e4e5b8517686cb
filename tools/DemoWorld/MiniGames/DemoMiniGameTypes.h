// Object types of the mini-games' models: a named animation set of the
// model's sequences, each animation with at most one callback breakpoint.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
};

// The "AnimatableObjectType" block of a_rModel with these animations and,
// for a unit's model, the controller type that places it (none: the game
// places it).
fixtures::PropertyNode MiniGameObjectType(const std::string& a_rModel, const std::vector<MiniGameAnimation>& a_rAnimations,
                                          const char* a_szController = nullptr);

// A game's intro sequence of that name: the screen fades in from black and
// holds a second.
std::vector<uint8_t> MiniGameIntro(const std::string& a_rName);

}  // namespace demoworld
