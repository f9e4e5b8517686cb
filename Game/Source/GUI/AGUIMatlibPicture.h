// A full-screen picture loaded from the material library
// "data/matlibs/<name>.mlq" of its name, tile i being its texture
// "<name>_<i + 1>.tga".
#pragma once

#include "GUI/AGUIPicture.h"

class AMaterialLibrary;

class AGUIMatlibPicture : public AGUIPicture
{
  TDECLARE_CLASS(AGUIMatlibPicture, AGUIPicture)

public:
  AGUIMatlibPicture() : m_pMaterialLibrary(TNULL) {}
  // Unload.
  ~AGUIMatlibPicture() override;

  // Destroys the tiles and the library and forgets the name; nothing when
  // not loaded.
  void Unload() override;
  // Nothing when loaded or without a name. A missing library or tile leaves
  // the picture unloaded, logged once per name.
  void Load() override;
  // Another name unloads first.
  void SetName(const Vorlen::TPString8& a_rName) override;

  AMaterialLibrary* GetMaterialLibrary() const { return m_pMaterialLibrary; }

private:
  void FreeTiles();

  AMaterialLibrary* m_pMaterialLibrary;
  Vorlen::TPString8 m_oReportedName;
};
