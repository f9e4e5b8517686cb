/*
 * Converts between the text form "name[sub]" and a pair of pooled strings, and orders such pairs.
 * Split takes the text apart, while GetString and operator+ put it together again.
 */
#include "Plugins/PPropertyParser/PProperties.h"

using namespace Vorlen;

PProperties::PPropertyName::PPropertyName(const TPString8& a_rText)
{
  Split(a_rText);
}

void PProperties::PPropertyName::Split(const TPString8& a_rText)
{
  const TString8& rText = a_rText.GetString8();
  const TINT32 iOpen = rText.Find('[');
  if (iOpen < 0)
  {
    // A sub-name set earlier stays: splitting "b" into a name holding a[1] gives b[1].
    m_oName = a_rText;
    return;
  }
  m_oName = TPString8(rText.Mid(0, iOpen).GetString());
  const TINT32 iClose = rText.Find(']', iOpen);
  if (iClose < 0) return;
  // For "item[3]" iOpen is 4 and iClose is 6, so one character from position 5 is taken. Text
  // after the ']' is dropped.
  m_oSubName = TPString8(rText.Mid(iOpen + 1, iClose - iOpen - 1).GetString());
}

TPString8 PProperties::PPropertyName::GetString() const
{
  // An empty sub-name counts as none, so "item[]" comes back as "item".
  if (m_oSubName.IsEmpty()) return m_oName;
  TString8 oText = m_oName.GetString8();
  oText += "[";
  oText += m_oSubName.GetString8();
  oText += "]";
  return TPString8(oText.GetString());
}

TBOOL PProperties::PPropertyName::operator<(const PPropertyName& a_rOther) const
{
  const TINT32 iName = TPString8::Comparator::Compare(m_oName, a_rOther.m_oName);
  if (iName != 0) return iName < 0;
  return TPString8::Comparator::Compare(m_oSubName, a_rOther.m_oSubName) < 0;
}

TBOOL PProperties::PPropertyName::operator>(const PPropertyName& a_rOther) const
{
  const TINT32 iName = TPString8::Comparator::Compare(m_oName, a_rOther.m_oName);
  if (iName != 0) return iName > 0;
  return TPString8::Comparator::Compare(m_oSubName, a_rOther.m_oSubName) > 0;
}

TString8 operator+(const TString8& a_rLeft, const PProperties::PPropertyName& a_rRight)
{
  TString8 oText(a_rLeft);
  oText += a_rRight.GetName().GetString8();
  if (!a_rRight.GetSubName().IsEmpty())
  {
    oText += "[";
    oText += a_rRight.GetSubName().GetString8();
    oText += "]";
  }
  return oText;
}
