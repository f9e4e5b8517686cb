// Mask lists over a 32-bit set of SKU bits. A term matches bits v when
// (v & mask) == value; a function is true when it has no terms, else the OR
// of its terms. Both have a text form over a list of names, bit i named by
// entry i (mod 32), in one of two notations.
#pragma once

#include "Vorlen/TArray.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TString8.h"

namespace Vorlen {

class TGUISkuTerm
{
public:
  // The notations' strings by role: always, never, and, or, not, open, close.
  enum Notation : TINT32
  {
    NOTATION_ALWAYS,
    NOTATION_NEVER,
    NOTATION_AND,
    NOTATION_OR,
    NOTATION_NOT,
    NOTATION_OPEN,
    NOTATION_CLOSE,
    NOTATION_NUMOF
  };
  // "true", "false", " and ", " or ", "not ", "(", ")": the GUI writes these.
  static const char* const s_aszWordNotation[NOTATION_NUMOF];
  // "1", "0", " & ", " + ", "~", "(", ")".
  static const char* const s_aszSymbolNotation[NOTATION_NUMOF];

  TGUISkuTerm() : m_uiMask(0), m_uiValue(0) {}
  TGUISkuTerm(TUINT32 a_uiMask, TUINT32 a_uiValue) : m_uiMask(a_uiMask), m_uiValue(a_uiValue) {}

  TBOOL Matches(TUINT32 a_uiBits) const { return (a_uiBits & m_uiMask) == m_uiValue; }
  // Appends the term's text: "always" for mask 0, "never" for all 32 mask
  // bits with value 0, else the named bits of the mask joined by "and",
  // each after "not" when the value lacks it.
  void Format(TString8& a_rOut, const char* const* a_ppNotation, const TArray<TPString8>& a_rNames) const;
  TPString8& ToString(TPString8& a_rOut, const char* const* a_ppNotation, const TArray<TPString8>& a_rNames) const;

  TUINT32 GetMask() const { return m_uiMask; }
  TUINT32 GetValue() const { return m_uiValue; }

private:
  TUINT32 m_uiMask;
  TUINT32 m_uiValue;
};

class TGUISkuFunction
{
public:
  static constexpr TINT32 GROW_SIZE = 4;

  // Room for one term.
  TGUISkuFunction();
  // Room for max(a_iInitialSize, 0) terms.
  explicit TGUISkuFunction(TINT32 a_iInitialSize);
  explicit TGUISkuFunction(const TGUISkuTerm& a_rTerm);
  TGUISkuFunction(const TGUISkuFunction& a_rOther);
  TGUISkuFunction& operator=(const TGUISkuFunction& a_rOther);

  TGUISkuFunction& AddTerm(const TGUISkuTerm& a_rTerm);
  TBOOL Accepts(TUINT32 a_uiBits) const;
  // The source's grow size and terms, in storage of its own.
  void CopyFrom(const TGUISkuFunction& a_rSource);
  // "always" without terms, one term bare, more as "(a) or (b)".
  void Format(TString8& a_rOut, const char* const* a_ppNotation, const TArray<TPString8>& a_rNames) const;
  TPString8& ToString(TPString8& a_rOut, const char* const* a_ppNotation, const TArray<TPString8>& a_rNames) const;

  const TArray<TGUISkuTerm>& GetTerms() const { return m_aTerms; }

private:
  TArray<TGUISkuTerm> m_aTerms;
};

}  // namespace Vorlen
