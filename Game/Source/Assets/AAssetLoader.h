// The game's open resource files (the asset files), one per slot, and the
// asset packs: small resource files named after a library ("Data/%s.kvz")
// whose "Main" block names what the library needs (material, keyframe and
// object-type libraries, sound banks, particles, networks, voice-over,
// subtitles) and which big resource file holds its models ("modellib").
// A class of static functions; main thread only.
#pragma once

#include "File/TKVZ.h"
#include "Vorlen/TString8.h"

class PBPropertyValue;

enum AAssetType : Vorlen::TINT32
{
  // The current library's models, libraries and data tables.
  AAssetType_Library,
  // "data\assets\lib_startup.kvz".
  AAssetType_Startup,
  // "Data/Assets/lib_wavebank.kvz", while it is read.
  AAssetType_WaveBank,
  AAssetType_NUMOF
};

class AAssetLoader
{
public:
  static constexpr Vorlen::TINT32 NUM_COSTUMES = 7;
  // Characters of a formatted symbol name.
  static constexpr Vorlen::TUINT32 SYMBOL_NAME_SIZE = 256;

  // Opens the file into the slot (a file the slot held is closed and its
  // TKVZ reused). Streamed, when the asset streamer exists: the loader
  // thread reads it while this waits, updating the load screen and the
  // streamer until every job of the streamer is done; the result is the
  // read's, and a failed read leaves an empty TKVZ in the slot. Otherwise
  // the file is read at once, and a failure empties the slot.
  static Vorlen::TBOOL Load(const char* a_szFileName, AAssetType a_eAssetType, Vorlen::TBOOL a_bStreamed);
  static void Close(AAssetType a_eAssetType);
  // Slots 0, 1 and 2, in that order.
  static void CloseAll();
  // The slot's file, or null.
  static Vorlen::TKVZ* GetAssetKVZ(AAssetType a_eAssetType);
  // The symbol "<prefix>_<name>" of the slot's file; null when the slot is
  // empty or the symbol is absent.
  static void* GetSymbolAddress(const char* a_szPrefix, const char* a_szName, AAssetType a_eAssetType);

  // Opens the pack's "modellib" into slot 0. False when the pack cannot be
  // read.
  static Vorlen::TBOOL LoadAssetPackOfLibrary(const char* a_szName, Vorlen::TBOOL a_bStreamed);
  // Loads what the pack's keys name, in their fixed order, updating the
  // load screen after each.
  static Vorlen::TBOOL CreateAssetsFromLibrary(const char* a_szName);
  // Releases what the pack's keys name and closes slot 0.
  static Vorlen::TBOOL DestroyAssetPackOfLibrary(const char* a_szName);

  // The "playercharacter" block: the main player's costume material library,
  // keyframe libraries and object types. Nothing for a null value.
  static void LoadPlayerCharacter(const PBPropertyValue* a_pValue);
  static void UnloadPlayerCharacter(const PBPropertyValue* a_pValue);

  static Vorlen::TINT32 GetMainGameAct() { return ms_iMainGameAct; }
  static Vorlen::TINT32 GetPlayerCostume() { return ms_iPlayerCostume; }
  static const char* GetCostumeName(Vorlen::TINT32 a_iCostume);

private:
  // The library name (an act or night variant of the name) and its pack's
  // file name "Data/<library>.kvz".
  static void GetLibraryFileName(const char* a_szName, Vorlen::TINT32 a_iAct, Vorlen::TString8& a_rLibraryName, Vorlen::TString8& a_rFileName);
  static Vorlen::TINT32 GetCurrentAct();

  static Vorlen::TKVZ* ms_pKVZFiles[AAssetType_NUMOF];
  static Vorlen::TINT32 ms_iMainGameAct;
  static Vorlen::TINT32 ms_iPlayerCostume;
};
