#include "Render/TModelManager.h"

#include "Core/TMemory.h"
#include "Vorlen/TDebug.h"

namespace Vorlen {

constinit TModel** TModelManager::ms_ppModels = TNULL;

void TModelManager::Initialise()
{
  if (!TVERIFY(ms_ppModels == TNULL)) return;
  ms_ppModels = static_cast<TModel**>(TMalloc(sizeof(TModel*) * MAX_NUM_MODELS));
  if (ms_ppModels)
    for (TINT32 i = 0; i < MAX_NUM_MODELS; i++) ms_ppModels[i] = TNULL;
}

void TModelManager::Uninitialise()
{
  if (!ms_ppModels) return;
  TFree(ms_ppModels);
  ms_ppModels = TNULL;
}

}  // namespace Vorlen
