// The game's open resource files (the asset files), one per slot.
// Least version: only what its callers need so far.
#pragma once

#include "File/TKVZ.h"

enum AAssetType : Vorlen::TINT32
{
  AAssetType_Library,
  AAssetType_Startup,
  AAssetType_WaveBank,
  AAssetType_NUMOF
};

class AAssetLoader
{
public:
  // Opens the file into the slot, replacing what the slot held; false (and
  // an empty slot) when it does not load. Files are read at once.
  static Vorlen::TBOOL Load(const char* a_szFileName, AAssetType a_eAssetType, Vorlen::TBOOL a_bStreamed);
  static void Close(AAssetType a_eAssetType);
  // Slots 0, 1 and 2, in that order.
  static void CloseAll();
  // The slot's file, or null.
  static Vorlen::TKVZ* GetAssetKVZ(AAssetType a_eAssetType);

private:
  static Vorlen::TKVZ* ms_pKVZFiles[AAssetType_NUMOF];
};
