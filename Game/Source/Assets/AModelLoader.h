// The model loader: turns the material names of model files into shared
// render materials and loads the levels of detail of models.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

class AModelLoader : public Vorlen::TObject, public Vorlen::TSingleton<AModelLoader>
{
  TDECLARE_CLASS(AModelLoader, Vorlen::TObject)

public:
  AModelLoader() = default;
  ~AModelLoader() override = default;

  // The loader's static data (the grass layers), made and released by the renderer.
  static void InitialiseStatic() {}
  static void DestroyStatic() {}
};
