// The sun and moon flares.
// Least version: only what its callers need so far.
#pragma once

#include "Core/Types.h"
#include "Vorlen/TSingleton.h"

class ASkyFlares : public Vorlen::TSingleton<ASkyFlares>
{
public:
  ASkyFlares() = default;
  ~ASkyFlares() = default;
  ASkyFlares(const ASkyFlares&) = delete;
  ASkyFlares& operator=(const ASkyFlares&) = delete;

  // Once a frame in the world pass; nothing is drawn yet.
  void Render() {}
};
