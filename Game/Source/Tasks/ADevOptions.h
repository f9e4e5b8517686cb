// The options of a command line, read once: each word that starts with '-'
// and a letter (at the line's start or after a blank or a double quote) is
// an option, its name ending at a blank, a double quote or the line's end.
// The record keeps the line; an option's text after its name points into it.
#pragma once

#include "Core/Types.h"

class ADevOptions
{
public:
  static constexpr Vorlen::TINT32 MAX_OPTIONS = 256;

  struct Option
  {
    const char* m_szName;  // into the line; m_uiNameLength characters
    Vorlen::TUINT32 m_uiNameLength;
    const char* m_szAfter;  // the line right after the name
  };

  ADevOptions() = default;
  ~ADevOptions();
  ADevOptions(const ADevOptions&) = delete;
  ADevOptions& operator=(const ADevOptions&) = delete;

  // The line (null: empty) and the extra text after it; the options past
  // MAX_OPTIONS are left out.
  void Parse(const char* a_szLine, const char* a_szExtra = "");
  void Clear();

  // The line the record was read from, with its extra text.
  const char* GetLine() const { return m_szLine ? m_szLine : ""; }
  Vorlen::TINT32 GetCount() const { return m_iCount; }
  const Option& GetOption(Vorlen::TINT32 a_iIndex) const { return m_aOptions[a_iIndex]; }
  // The first option of the name; a_ppAfter gets the text after it.
  Vorlen::TBOOL Has(const char* a_szName, const char** a_ppAfter = TNULL) const;
  // The text after "<name> " of the a_iNth option of the name followed by a
  // blank; null when there is none.
  const char* GetValue(const char* a_szName, Vorlen::TINT32 a_iNth = 0) const;
  // A developer option: "-dev...", "-minigame" or "-simstate".
  Vorlen::TBOOL HasDeveloperOption() const;

private:
  static Vorlen::TBOOL IsNamed(const Option& a_rOption, const char* a_szName);

  char* m_szLine = TNULL;
  Option m_aOptions[MAX_OPTIONS] = {};
  Vorlen::TINT32 m_iCount = 0;
};
