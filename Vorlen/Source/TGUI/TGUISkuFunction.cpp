/*
 * Evaluates and prints functions over SKU bits. A function asks its terms in order and stops at
 * the first match; printing walks the same list and lets each term append its own text. Format
 * appends to a string the caller already has, so terms and separators build up in one buffer,
 * while ToString starts from an empty buffer and replaces the output. The notation tables are
 * indexed by the Notation enum, so their order must follow it.
 */
#include "TGUI/TGUISkuFunction.h"

namespace Vorlen {

const char* const TGUISkuTerm::s_aszWordNotation[NOTATION_NUMOF] = {"true", "false", " and ", " or ", "not ", "(", ")"};
const char* const TGUISkuTerm::s_aszSymbolNotation[NOTATION_NUMOF] = {"1", "0", " & ", " + ", "~", "(", ")"};

void TGUISkuTerm::Format(TString8& a_rOut, const char* const* a_ppNotation, const TArray<TPString8>& a_rNames) const
{
  if (m_uiMask == 0)
  {
    a_rOut += a_ppNotation[NOTATION_ALWAYS];
    return;
  }
  if (m_uiMask == 0xFFFFFFFF && m_uiValue == 0)
  {
    a_rOut += a_ppNotation[NOTATION_NEVER];
    return;
  }
  TBOOL bFirst = TTRUE;
  // Walks the names rather than the bits, so a mask bit with no entry prints nothing. With names
  // A, B, C, mask 5 and value 1, the word notation gives "A and not C".
  for (TINT32 i = 0; i < a_rNames.Size(); i++)
  {
    const TUINT32 uiBit = 1u << (i % 32);
    if (!(m_uiMask & uiBit)) continue;
    if (!bFirst) a_rOut += a_ppNotation[NOTATION_AND];
    bFirst = TFALSE;
    if (!(m_uiValue & uiBit)) a_rOut += a_ppNotation[NOTATION_NOT];
    const char* szName = a_rNames[i].GetString();
    if (szName) a_rOut += szName;
  }
}

TPString8& TGUISkuTerm::ToString(TPString8& a_rOut, const char* const* a_ppNotation, const TArray<TPString8>& a_rNames) const
{
  TString8 oText;
  Format(oText, a_ppNotation, a_rNames);
  a_rOut = oText.GetString();
  return a_rOut;
}

TGUISkuFunction::TGUISkuFunction() : m_aTerms(GROW_SIZE, 1) {}

TGUISkuFunction::TGUISkuFunction(TINT32 a_iInitialSize) : m_aTerms(GROW_SIZE, a_iInitialSize > 0 ? a_iInitialSize : 0) {}

TGUISkuFunction::TGUISkuFunction(const TGUISkuTerm& a_rTerm) : m_aTerms(GROW_SIZE, 1)
{
  AddTerm(a_rTerm);
}

TGUISkuFunction::TGUISkuFunction(const TGUISkuFunction& a_rOther) : m_aTerms(GROW_SIZE, 0)
{
  CopyFrom(a_rOther);
}

TGUISkuFunction& TGUISkuFunction::operator=(const TGUISkuFunction& a_rOther)
{
  if (&a_rOther != this) CopyFrom(a_rOther);
  return *this;
}

TGUISkuFunction& TGUISkuFunction::AddTerm(const TGUISkuTerm& a_rTerm)
{
  m_aTerms.Push(a_rTerm);
  return *this;
}

TBOOL TGUISkuFunction::Accepts(TUINT32 a_uiBits) const
{
  // An empty function puts no limit on the bits, so it has to be caught before the loop, which
  // would refuse them.
  if (m_aTerms.Size() == 0) return TTRUE;
  for (TINT32 i = 0; i < m_aTerms.Size(); i++)
    if (m_aTerms[i].Matches(a_uiBits)) return TTRUE;
  return TFALSE;
}

void TGUISkuFunction::CopyFrom(const TGUISkuFunction& a_rSource)
{
  // The old terms are freed before the source is read, so copying from itself would lose them.
  if (&a_rSource == this) return;
  m_aTerms.FreeArray();
  m_aTerms.SetGrowSize(a_rSource.m_aTerms.GetGrowSize());
  if (a_rSource.m_aTerms.Size() > 0) m_aTerms.Resize(a_rSource.m_aTerms.Size());
  for (TINT32 i = 0; i < a_rSource.m_aTerms.Size(); i++) AddTerm(a_rSource.m_aTerms[i]);
}

void TGUISkuFunction::Format(TString8& a_rOut, const char* const* a_ppNotation, const TArray<TPString8>& a_rNames) const
{
  const TINT32 iCount = m_aTerms.Size();
  if (iCount == 0)
  {
    a_rOut += a_ppNotation[TGUISkuTerm::NOTATION_ALWAYS];
    return;
  }
  if (iCount == 1)
  {
    m_aTerms[0].Format(a_rOut, a_ppNotation, a_rNames);
    return;
  }
  // Brackets keep each term's "and" list apart from the "or" between terms, as in "(A and B) or
  // (not C)".
  for (TINT32 i = 0; i < iCount; i++)
  {
    if (i > 0) a_rOut += a_ppNotation[TGUISkuTerm::NOTATION_OR];
    a_rOut += a_ppNotation[TGUISkuTerm::NOTATION_OPEN];
    m_aTerms[i].Format(a_rOut, a_ppNotation, a_rNames);
    a_rOut += a_ppNotation[TGUISkuTerm::NOTATION_CLOSE];
  }
}

TPString8& TGUISkuFunction::ToString(TPString8& a_rOut, const char* const* a_ppNotation, const TArray<TPString8>& a_rNames) const
{
  TString8 oText;
  Format(oText, a_ppNotation, a_rNames);
  a_rOut = oText.GetString();
  return a_rOut;
}

}  // namespace Vorlen
