// The table of loaded models. Only the table itself exists so far: models
// are not loaded through it yet.
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class TModel;

class TModelManager
{
public:
  static constexpr TINT32 MAX_NUM_MODELS = 500;

  // Creates the empty table; a second table is refused.
  static void Initialise();
  static void Uninitialise();

  static TBOOL IsInitialised() { return ms_ppModels != TNULL; }
  static TINT32 GetMaxNumModels() { return ms_ppModels ? MAX_NUM_MODELS : 0; }

private:
  static TModel** ms_ppModels;
};

}  // namespace Vorlen
