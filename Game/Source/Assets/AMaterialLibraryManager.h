// The material libraries by pooled name, with reference counts, and the
// game's texture slots: every texture of a library loaded through the
// manager gets a slot holding its device texture and its lower-case name,
// and FindTexture is how models, the GUI and others find a texture by name.
// The loaded AMaterialLibrary objects belong to the List. Made by the game
// renderer at start-up; main thread only.
#pragma once

#include "Assets/AMaterialLibrary.h"
#include "Vorlen/T2Map.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"

class PBPropertyValue;
namespace Vorlen {
class TKVZ;
class TTexture;
}

class AMaterialLibraryManager : public Vorlen::TObject, public Vorlen::TSingleton<AMaterialLibraryManager>
{
  TDECLARE_CLASS(AMaterialLibraryManager, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 NUM_TEXTURE_SLOTS = 600;
  static constexpr Vorlen::TINT32 NUM_SLOTS_PER_BLOCK = 256;
  static constexpr Vorlen::TINT32 MAX_NUM_EXTRA_SLOT_BLOCKS = 64;
  // Characters of a library's path.
  static constexpr Vorlen::TUINT32 PATH_SIZE = 128;

  struct TextureSlot
  {
    TextureSlot* m_pNext = TNULL;
    Vorlen::TTexture* m_pTexture = TNULL;
    // Lower case.
    Vorlen::TString8 m_oName;
    AMaterialLibrary* m_pLibrary = TNULL;
  };

  // Every loaded material library, in load order.
  class List : public Vorlen::TSingleton<List>
  {
  public:
    List() = default;
    // Destroys the libraries still listed.
    ~List();
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    // A library of the path: from the file's symbol "<base>_MLQ" (the base is
    // the path's file name without its extension, lower case) when a_pKVZ
    // holds it, else from the path's own file. Null when it cannot be made.
    AMaterialLibrary* CreateLibrary(const char* a_szPath, Vorlen::TKVZ* a_pKVZ);
    // A library of a loaded file of its own (symbol "MLQ"), which is closed.
    AMaterialLibrary* CreateLibraryFromKVZ(Vorlen::TKVZ* a_pKVZ, const char* a_szName);
    void DestroyLibrary(AMaterialLibrary* a_pLibrary);
    // The first entry of that name in list order; the outputs (may be null)
    // receive its library and index.
    AMaterialLibrary::TextureEntry* FindTexture(const char* a_szName, AMaterialLibrary** a_ppLibrary, Vorlen::TINT32* a_piIndex) const;

    Vorlen::TINT32 GetNumLibraries() const { return m_oLibraries.Size(); }

  private:
    Vorlen::T2DList<AMaterialLibrary> m_oLibraries;
  };

  AMaterialLibraryManager();
  ~AMaterialLibraryManager() override;
  AMaterialLibraryManager(const AMaterialLibraryManager&) = delete;
  AMaterialLibraryManager& operator=(const AMaterialLibraryManager&) = delete;

  // Loads "data/matlibs/<name>[16].mlq" (from a_pKVZ when it holds the
  // table), or counts one more user of a library already loaded.
  void LoadLibrary(const Vorlen::TPString8& a_rName, Vorlen::TKVZ* a_pKVZ, Vorlen::TBOOL a_bGUI);
  // One user less; the last one destroys the library and frees its slots.
  void UnloadLibrary(const Vorlen::TPString8& a_rName, Vorlen::TBOOL a_bGUI);
  void LoadLibrariesFromProperties(const PBPropertyValue* a_pValue, Vorlen::TKVZ* a_pKVZ, Vorlen::TBOOL a_bGUI);
  void UnloadLibrariesFromProperties(const PBPropertyValue* a_pValue, Vorlen::TBOOL a_bGUI);
  void UnloadAllLibraries(Vorlen::TBOOL a_bGUI);

  // Gives every texture of the library a slot. False, with no slot taken,
  // when the slots are used up (at most 600 + 64 x 256).
  Vorlen::TBOOL CreateTextures(AMaterialLibrary* a_pLibrary);
  // Frees the library's slots and has the model loader look its materials'
  // textures up again.
  void DestroyTextures(AMaterialLibrary* a_pLibrary);
  // The most recently registered texture of that name (case ignored).
  Vorlen::TTexture* FindTexture(const char* a_szName) const;
  // As FindTexture, for a texture the game draws with: a missing one is
  // reported.
  Vorlen::TTexture* RequireTexture(const char* a_szName) const;

  Vorlen::TINT32 GetNumUsedTextures() const { return m_iNumUsedTextures; }
  Vorlen::TINT32 GetNumFreeTextures() const { return m_iNumFreeTextures; }
  Vorlen::TINT32 GetNumExtraSlotBlocks() const { return m_iNumExtraSlotBlocks; }
  // Users of the library; 0 when it is not loaded.
  Vorlen::TINT32 GetRefCount(const Vorlen::TPString8& a_rName) const;
  AMaterialLibrary* GetLibrary(const Vorlen::TPString8& a_rName) const;
  Vorlen::TINT32 GetNumLoadedLibraries() const { return Vorlen::TINT32(m_LoadedLibraries.GetNumElements()); }

  // "gui_loc" names the GUI texts' library of the current language.
  static Vorlen::TPString8 GetLocalisedName(const Vorlen::TPString8& a_rName);

  // The GUI keeps textures of its own. While a listener is set (the GUI
  // system sets one while it exists) it hears that textures are about to
  // go, that a library was loaded, and that libraries the GUI uses changed
  // (after the flushes of dying resources).
  enum TextureChange : Vorlen::TINT32
  {
    TEXTURES_DESTROYED,
    TEXTURES_LOADED,
    GUI_LIBRARIES_CHANGED,
  };
  typedef void (*t_TextureListener)(TextureChange a_eChange);
  static void SetTextureListener(t_TextureListener a_fnListener) { ms_fnTextureListener = a_fnListener; }
  static t_TextureListener GetTextureListener() { return ms_fnTextureListener; }

private:
  typedef Vorlen::T2Map<Vorlen::TPString8, Vorlen::TINT32, Vorlen::TPString8::Comparator> t_RefCounts;
  typedef Vorlen::T2Map<Vorlen::TPString8, AMaterialLibrary*, Vorlen::TPString8::Comparator> t_Libraries;

  void DestroyLibrary(t_Libraries::Iterator a_itLibrary, Vorlen::TBOOL a_bGUI);
  void OnLibraryLoaded(Vorlen::TBOOL a_bGUI);
  // Two flushes of dying render resources, then, with a_bGUI, the GUI hears
  // of it (its texture sections look their textures up again).
  void AfterLibrariesChanged(Vorlen::TBOOL a_bGUI);
  // Another block of NUM_SLOTS_PER_BLOCK free slots; false when
  // MAX_NUM_EXTRA_SLOT_BLOCKS exist.
  Vorlen::TBOOL AddTextureSlots();

  t_RefCounts m_RefCounts;
  t_Libraries m_LoadedLibraries;
  TextureSlot m_aTextureSlots[NUM_TEXTURE_SLOTS];
  TextureSlot* m_pUsedTextures;
  TextureSlot* m_pFreeTextures;
  Vorlen::TINT32 m_iNumUsedTextures;
  Vorlen::TINT32 m_iNumFreeTextures;
  TextureSlot* m_apExtraSlotBlocks[MAX_NUM_EXTRA_SLOT_BLOCKS];
  Vorlen::TINT32 m_iNumExtraSlotBlocks;

  static inline t_TextureListener ms_fnTextureListener = TNULL;
};
