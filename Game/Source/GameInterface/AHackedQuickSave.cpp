#include "GameInterface/AHackedQuickSave.h"

#include <cstring>

using namespace Vorlen;

TDEFINE_CLASS(AHackedQuickSave, TObject, 0, 1)

// The values are stored in the machine's own order, which is little-endian.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

TBOOL AHackedQuickSave::Buffer::Write(const void* a_pValue, TUINT32 a_uiSize)
{
  if (!m_pData || a_uiSize > m_uiSize - m_uiCursor)
  {
    m_bOverflow = TTRUE;
    return TFALSE;
  }
  memcpy(m_pData + m_uiCursor, a_pValue, a_uiSize);
  m_uiCursor += a_uiSize;
  return TTRUE;
}

TBOOL AHackedQuickSave::Buffer::Read(void* a_pOut, TUINT32 a_uiSize)
{
  if (!m_pData || a_uiSize > m_uiSize - m_uiCursor)
  {
    m_bOverflow = TTRUE;
    memset(a_pOut, 0, a_uiSize);
    return TFALSE;
  }
  memcpy(a_pOut, m_pData + m_uiCursor, a_uiSize);
  m_uiCursor += a_uiSize;
  return TTRUE;
}

void AHackedQuickSave::Buffer::WriteInt32(TINT32 a_iValue)
{
  Write(&a_iValue, 4);
}

void AHackedQuickSave::Buffer::WriteUInt8(TUINT8 a_uiValue)
{
  Write(&a_uiValue, 1);
}

void AHackedQuickSave::Buffer::WriteFloat(TFLOAT a_fValue)
{
  Write(&a_fValue, 4);
}

void AHackedQuickSave::Buffer::WriteVector4(const TVector4& a_rValue)
{
  const TFLOAT afValues[4] = {a_rValue.x, a_rValue.y, a_rValue.z, a_rValue.w};
  Write(afValues, sizeof(afValues));
}

void AHackedQuickSave::Buffer::WritePString(const TPString8& a_rString)
{
  const TString8& rText = a_rString.GetString8();
  Write(rText.GetString(), TUINT32(rText.Length()) + 1);
}

void AHackedQuickSave::Buffer::ReadPString(TPString8& a_rOut)
{
  // One scratch area for every buffer, as the texts are read one at a time.
  static char s_acScratch[1024];
  TUINT32 uiLength = 0;
  TBOOL bTerminated = TFALSE;
  while (m_pData && m_uiCursor < m_uiSize)
  {
    const char c = char(m_pData[m_uiCursor++]);
    if (c == '\0')
    {
      bTerminated = TTRUE;
      break;
    }
    if (uiLength < sizeof(s_acScratch) - 1) s_acScratch[uiLength++] = c;
  }
  if (!bTerminated) m_bOverflow = TTRUE;
  s_acScratch[uiLength] = '\0';
  a_rOut = s_acScratch;
}

TINT32 AHackedQuickSave::Buffer::ReadInt32()
{
  TINT32 iValue;
  Read(&iValue, 4);
  return iValue;
}

TUINT32 AHackedQuickSave::Buffer::ReadUInt32()
{
  TUINT32 uiValue;
  Read(&uiValue, 4);
  return uiValue;
}

TUINT8 AHackedQuickSave::Buffer::ReadUInt8()
{
  TUINT8 uiValue;
  Read(&uiValue, 1);
  return uiValue;
}

TFLOAT AHackedQuickSave::Buffer::ReadFloat()
{
  TFLOAT fValue;
  Read(&fValue, 4);
  return fValue;
}

void AHackedQuickSave::Buffer::ReadVector4(TVector4& a_rOut)
{
  TFLOAT afValues[4];
  Read(afValues, sizeof(afValues));
  a_rOut.Set(afValues[0], afValues[1], afValues[2], afValues[3]);
}
