// The world's debug drawing of networks, steering and locators.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class AWorldDebugDraw : public Vorlen::TSingleton<AWorldDebugDraw>
{
public:
  AWorldDebugDraw() = default;
  ~AWorldDebugDraw() = default;
  AWorldDebugDraw(const AWorldDebugDraw&) = delete;
  AWorldDebugDraw& operator=(const AWorldDebugDraw&) = delete;

  // Near the end of the main scene; nothing is drawn yet.
  void Render() {}
};
