/*
 * Ties the engine locale to the game's languages: it supplies the string buffer the base class is
 * built with and maps a language code to its table file, short name and voice folder. String
 * lookups are static and go through the engine's locale singleton, giving null when there is none.
 */
#include "Locale/ALocaleManager.h"

#include "Vorlen/T2Allocator.h"

using namespace Vorlen;

// Indexed by Lang, so the order must follow the enum.
const char* const ALocaleManager::s_pLangDataFileNames[Lang_NUMOF] = {
    "Data/Locale/eng.kvz", "Data/Locale/eng-uk.kvz", "Data/Locale/jpn.kvz", "Data/Locale/ger.kvz",
    "Data/Locale/ita.kvz", "Data/Locale/spa.kvz",    "Data/Locale/fre.kvz", "Data/Locale/nld.kvz",
};

// AllocateBuffer runs before the base class is constructed, so it has to stay static.
ALocaleManager::ALocaleManager() : T2Locale(Lang_NUMOF, BUFFER_SIZE, AllocateBuffer()) {}

ALocaleManager::~ALocaleManager() = default;

void* ALocaleManager::AllocateBuffer()
{
  return GetGlobalAllocator()->Malloc(BUFFER_SIZE, 4);
}

ALocaleManager* ALocaleManager::Interface()
{
  // The cast is unchecked: the singleton must have been created as an ALocaleManager.
  return static_cast<ALocaleManager*>(T2Locale::GetSingleton());
}

const char* ALocaleManager::GetLanguageFilename(TINT32 a_eLang)
{
  if (!TVERIFY(a_eLang >= 0 && a_eLang < Lang_NUMOF)) return TNULL;
  return s_pLangDataFileNames[a_eLang];
}

const char* ALocaleManager::GetLanguageName(TINT32 a_eLang)
{
  switch (a_eLang)
  {
    case Lang_Japanese: return "JPN";
    case Lang_German: return "DEU";
    case Lang_Italian: return "ITA";
    case Lang_Spanish: return "ESL";
    case Lang_French: return "FRE";
    case Lang_Dutch: return "NLD";
    // Covers both English variants and any code out of range.
    default: return "ENG";
  }
}

const char* ALocaleManager::GetVOLocaleDir(TINT32 a_eLang)
{
  switch (a_eLang)
  {
    case Lang_German: return "GER/";
    case Lang_Spanish: return "SPA/";
    case Lang_French: return "FRE/";
    default: return "";
  }
}

TBOOL ALocaleManager::IsLanguageSupported(TINT32 a_eLang)
{
  // Japanese has a table file and a name but is not offered.
  return a_eLang >= 0 && a_eLang < Lang_NUMOF && a_eLang != Lang_Japanese;
}

const TWCHAR* ALocaleManager::FindString(TINT32 a_iNumString)
{
  T2Locale* pLocale = T2Locale::GetSingleton();
  return pLocale ? pLocale->FindString(a_iNumString) : TNULL;
}

const TWCHAR* ALocaleManager::FindStringOrEmpty(TINT32 a_iNumString)
{
  const TWCHAR* wszText = FindString(a_iNumString);
  return wszText ? wszText : u"";
}
