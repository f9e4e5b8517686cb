// A material library: the textures of one MLQ table, each a name and its
// decoded image (T2Texture). The table lies in a resource file, either the
// library's own (symbol "MLQ") or a shared one (symbol "<base>_MLQ").
#pragma once

#include "Core/TPtr32.h"
#include "File/TKVZ.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TString8.h"

namespace Vorlen {
class T2Texture;
}

class AMaterialLibrary : public Vorlen::T2GenericDList::Node
{
public:
  // Texture formats of a table record.
  enum TEXTUREFORMAT : Vorlen::TUINT32
  {
    TTEX_FMT_WIN_DDS = 1,
  };

  // One record of the table, as stored.
  struct TexInfo
  {
    Vorlen::TUINT32 eFormat;
    Vorlen::TPtr32<const char> szFileName;
    Vorlen::TUINT32 uiDataSize;
    // A whole DDS file.
    Vorlen::TPtr32<const Vorlen::TUINT8> pData;
  };

  // The table, as stored.
  struct MLQ
  {
    Vorlen::TINT32 iNumTextures;
    Vorlen::TPtr32<const TexInfo> pTexInfos;
  };

  struct TextureEntry
  {
    TextureEntry() : m_pTexture(TNULL) {}
    ~TextureEntry();
    TextureEntry(const TextureEntry&) = delete;
    TextureEntry& operator=(const TextureEntry&) = delete;

    // Null when none was built.
    Vorlen::T2Texture* m_pTexture;
    Vorlen::TString8 m_oName;
  };

  // More records than any library has: a larger count is a damaged table.
  static constexpr Vorlen::TINT32 MAX_NUM_TEXTURES = 65536;
  static constexpr const char* TEXTURE_OVERRIDES_FOLDER = "Data\\Textures\\";

  AMaterialLibrary();
  ~AMaterialLibrary();
  AMaterialLibrary(const AMaterialLibrary&) = delete;
  AMaterialLibrary& operator=(const AMaterialLibrary&) = delete;

  void SetPath(const char* a_szPath) { m_oName = a_szPath ? a_szPath : ""; }
  const Vorlen::TString8& GetPath() const { return m_oName; }

  // Reads the file into the library's own resource file, loads the table
  // "MLQ" and closes the file. False (logged) when the file or the table is
  // missing or damaged.
  Vorlen::TBOOL LoadFromFile(const char* a_szPath);
  // Loads the table "MLQ" of a loaded resource file, then closes that file.
  Vorlen::TBOOL LoadFromKVZ(Vorlen::TKVZ* a_pKVZ);
  // Builds the entries of a table that lies in a_rFile. The table and every
  // record, name and image are checked against the file first: a damaged
  // table is refused (false, logged) and builds nothing.
  Vorlen::TBOOL LoadTextures(const MLQ* a_pMLQ, const Vorlen::TKVZ& a_rFile);
  void DestroyTextures();

  // The index of the first entry of that name (case ignored), else -1.
  Vorlen::TINT32 FindTextureIndex(const char* a_szName) const;
  TextureEntry* GetTexture(Vorlen::TUINT32 a_uiIndex) const;
  Vorlen::TINT32 GetNumTextures() const { return m_iNumTextures; }

  // Textures in "Data\Textures\" replace those of the libraries loaded next
  // (the console variable "render.texture_overrides"); on by default.
  static void SetTextureOverrides(Vorlen::TBOOL a_bOn) { ms_iTextureOverrides = a_bOn ? 1 : 0; }
  static Vorlen::TBOOL AreTextureOverridesOn() { return ms_iTextureOverrides != 0; }
  // The switch's storage, which the console variable writes (not 0: on).
  static Vorlen::TINT32 ms_iTextureOverrides;
  // Whether a texture name may name a file below the overrides folder: no
  // "..", no leading separator, no drive.
  static Vorlen::TBOOL IsSafeOverrideName(const char* a_szName);

private:
  // The bytes of the override file of a texture (new[], engine heap), or
  // null when there is none.
  static Vorlen::TUINT8* ReadOverride(const char* a_szName, Vorlen::TUINT32& a_ruiSize);

  Vorlen::TString8 m_oName;
  TextureEntry* m_pTextures;
  Vorlen::TINT32 m_iNumTextures;
  Vorlen::TKVZ m_oKVZ;

};

static_assert(sizeof(AMaterialLibrary::TexInfo) == 16 && offsetof(AMaterialLibrary::TexInfo, szFileName) == 4 &&
              offsetof(AMaterialLibrary::TexInfo, uiDataSize) == 8 && offsetof(AMaterialLibrary::TexInfo, pData) == 12);
static_assert(sizeof(AMaterialLibrary::MLQ) == 8 && offsetof(AMaterialLibrary::MLQ, pTexInfos) == 4);
