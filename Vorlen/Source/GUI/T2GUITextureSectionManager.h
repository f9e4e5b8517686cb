// The texture-section table of the GUI: read in place from a resource file
// (the game's "data/gui/texsec.kvz", or the start-up pack that holds it),
// one GUI material per section whose texture is loaded, sections found by
// name. All static.
#pragma once

#include "Core/TPtr32.h"
#include "GUI/T2GUITextureSection.h"

namespace Vorlen {

class TKVZ;

class T2GUITextureSectionManager
{
public:
  // The table's 8-byte header: the first record and the record count.
  struct DefBlock
  {
    TPtr32<T2GUITextureSection> m_pSections;
    TINT32 m_iNumSections;
  };

  // The longest file-name part (without its extension) a symbol is formed
  // from: the symbol is built in a 132-byte buffer.
  static constexpr TUINT32 MAX_SYMBOL_STEM = 115;

  // With a loaded file, the table is its symbol "<name>_texturesections"
  // (the file name's last part, less its four-character extension, in lower
  // case) and the file stays its owner's; without one, the manager loads the
  // file and takes its symbol "texturesections". Then CreateMaterials. False,
  // with a log line, when the file does not load, the symbol is missing or
  // too long, or the table does not lie in the file. A table already open is
  // closed first.
  static TBOOL Open(const char* a_szFileName, TKVZ* a_pLoadedFile);
  // Destroys the materials and lets go of the table (deleting the file when
  // the manager loaded it). Nothing before Open.
  static void Close();
  static TBOOL IsOpen() { return g_defblock != TNULL; }

  // The first section of that name (case-sensitive), or null: a name the
  // open table lacks is reported missing.
  static T2GUITextureSection* GetTextureSection(const char* a_szName);
  // A material and UVs for every section without a material whose texture
  // the renderer has.
  static void CreateMaterials();
  static void DestroyMaterials();
  // Materials whose texture is gone (or is no longer the one of that name)
  // are destroyed; sections whose texture is there get one. Nothing before
  // Open.
  static void UpdateMaterials();

  static TINT32 GetNumSections() { return g_defblock ? g_defblock->m_iNumSections : 0; }
  static T2GUITextureSection* GetSection(TINT32 a_iIndex);

private:
  static TBOOL ReadTable(const char* a_szSymbol, const char* a_szFileName);
  static void Forget();

  static TKVZ* ms_pFile;
  static TBOOL ms_bOwnsFile;
  static DefBlock* g_defblock;
  static T2GUITextureSection* g_sections;
};

static_assert(sizeof(T2GUITextureSectionManager::DefBlock) == 8 && alignof(T2GUITextureSectionManager::DefBlock) == 4);

}  // namespace Vorlen
