// The game's side of the engine locale: the eight languages, the string
// table file, short name and voice-over folder of each, and which of them
// the game offers. The locale's 307,200-byte string buffer comes from the
// engine's global allocator; whoever destroys the manager frees it after.
#pragma once

#include "T2Locale/T2Locale.h"

class ALocaleManager : public Vorlen::T2Locale
{
public:
  enum Lang : Vorlen::TINT32
  {
    Lang_English,
    Lang_EnglishUK,
    Lang_Japanese,
    Lang_German,
    Lang_Italian,
    Lang_Spanish,
    Lang_French,
    Lang_Dutch,
    Lang_NUMOF
  };

  static constexpr Vorlen::TUINT32 BUFFER_SIZE = 307200;
  static const char* const s_pLangDataFileNames[Lang_NUMOF];

  ALocaleManager();
  ~ALocaleManager() override;

  // The locale singleton as the locale manager.
  static ALocaleManager* Interface();

  const char* GetLanguageFilename(Vorlen::TINT32 a_eLang) override;

  static const char* GetLanguageName(Vorlen::TINT32 a_eLang);
  const char* GetCurrentLanguageName() const { return GetLanguageName(GetLanguage()); }
  // "GER/", "SPA/", "FRE/", or empty (the base folder).
  static const char* GetVOLocaleDir(Vorlen::TINT32 a_eLang);
  static Vorlen::TBOOL IsLanguageSupported(Vorlen::TINT32 a_eLang);
  static Vorlen::TINT32 GetDefaultLanguage() { return Lang_EnglishUK; }

  // True when the locale made its own buffer because none could be given
  // to it: the locale then frees it itself.
  Vorlen::TBOOL OwnsBuffer() const { return m_bOwnsBuffer; }

  // The string of the current language, or null when the language has no
  // such string (no assertion: missing texts are a data matter; each is
  // logged once as a warning).
  static const Vorlen::TWCHAR* FindString(Vorlen::TINT32 a_iNumString);
  // The same, with an empty text for a missing string.
  static const Vorlen::TWCHAR* FindStringOrEmpty(Vorlen::TINT32 a_iNumString);

private:
  static void* AllocateBuffer();
};
