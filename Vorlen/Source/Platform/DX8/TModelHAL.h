// The Direct3D 8 model the render interface makes (CreateModelKVZ and the
// other model factories): creation from a symbol of a resource file, and the
// release of its skeleton binding and meshes.
#pragma once

#include "Render/TModel.h"

namespace Vorlen {

class TModelHAL : public TModel
{
public:
  TModelHAL() = default;
  TModelHAL(const TModelHAL&) = default;
  TModelHAL& operator=(const TModelHAL&) = default;
  // Unloads what is still held.
  ~TModelHAL() override;

  // Marks the model created and, with a_bLoad, loads it from the symbol
  // a_szName of a_pKVZ (or from the file a_szName without one). A load that
  // fails clears the created mark.
  TBOOL Create(const char* a_szName, TBOOL a_bLoad, TKVZ* a_pKVZ, TUINT8 a_uiPrefixLength);
  // The same for the withdrawn entry points below.
  TBOOL Create(const char* a_szName, TBOOL a_bLoad) override;
  TBOOL Create(TZMV* a_pZMV, TBOOL a_bLoad) override;
  // Unload, then deletion.
  void Delete() override;
  // Withdrawn: true for a model already loaded, otherwise reported and false.
  TBOOL LoadFromFile(const char* a_szFileName) override;
  // Releases the skeleton's key window, destroys the meshes of every level
  // and frees their tables, then UnloadKVZ. A copy (Flags_Copy) only forgets
  // what it shares.
  void Unload() override;
  TBOOL GetUnknownFlag(void* a_pArg1, void* a_pArg2) override;

  TBOOL LoadZMVHAL(TZMV* a_pZMV);
  TBOOL LoadZMVHAL(const char* a_szName, TKVZ* a_pKVZ, TUINT8 a_uiPrefixLength);
};

}  // namespace Vorlen
