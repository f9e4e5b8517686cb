/*
 * Turns typed values into bytes and back over a block of memory that the caller supplies, all
 * through one cursor. Fixed-size values go through Write and Read, which check the bounds;
 * ReadPString and ReadString walk the bytes themselves and set the same overflow flag. Apart from
 * the type codes of WriteValue, the bytes carry no field names or kinds, so a load must read in
 * the order and widths that the save used. The flag is not cleared once set, so one HasOverflowed
 * test after a whole save or load covers the calls before it.
 */
#include "GameInterface/AHackedQuickSave.h"

#include <cstring>

#include "Plugins/PPropertyParser/PPropertyValue.h"

using namespace Vorlen;

TDEFINE_CLASS(AHackedQuickSave, TObject, 0, 1)

// The values are stored in the machine's own order, which is little-endian.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

TBOOL AHackedQuickSave::Buffer::Write(const void* a_pValue, TUINT32 a_uiSize)
{
  // The cursor never passes m_uiSize, so this subtraction cannot wrap, while adding a large
  // a_uiSize to the cursor could. With size 10 and cursor 8, a 4-byte value is refused and the
  // cursor stays at 8, so a later 1-byte value still goes in.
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
    // The typed readers pass uninitialised locals, so this clearing is what makes them return zero
    // on failure.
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

void AHackedQuickSave::Buffer::WriteUInt32(TUINT32 a_uiValue)
{
  Write(&a_uiValue, 4);
}

void AHackedQuickSave::Buffer::WriteUInt16(TUINT16 a_uiValue)
{
  Write(&a_uiValue, 2);
}

void AHackedQuickSave::Buffer::WriteUInt8(TUINT8 a_uiValue)
{
  Write(&a_uiValue, 1);
}

void AHackedQuickSave::Buffer::WriteBool(TBOOL a_bValue)
{
  WriteUInt8(a_bValue ? 1 : 0);
}

void AHackedQuickSave::Buffer::WriteString(const char* a_szText)
{
  if (!a_szText) a_szText = "";
  // The zero byte is the only end mark the readers have: "abc" takes 4 bytes. The text goes in
  // whole or not at all.
  Write(a_szText, TUINT32(strlen(a_szText)) + 1);
}

void AHackedQuickSave::Buffer::WriteValue(const PPropertyValue& a_rValue)
{
  // Kinds are told apart by the address of their type object. The code and the value are separate
  // writes, so near the end of the buffer a code may go in without its value, with the overflow
  // flag set.
  const TClass* pType = a_rValue.GetType();
  if (!pType)
  {
    WriteUInt32(VALUECODE_EMPTY);
  }
  else if (pType == &PPropertyValue::TYPE_INT)
  {
    WriteUInt32(VALUECODE_INT);
    WriteInt32(a_rValue.GetInteger());
  }
  else if (pType == &PPropertyValue::TYPE_UINT32)
  {
    WriteUInt32(VALUECODE_UINT32);
    WriteUInt32(a_rValue.GetUINT32());
  }
  else if (pType == &PPropertyValue::TYPE_FLOAT)
  {
    WriteUInt32(VALUECODE_FLOAT);
    WriteFloat(a_rValue.GetFloat());
  }
  else if (pType == &PPropertyValue::TYPE_BOOL)
  {
    WriteUInt32(VALUECODE_BOOL);
    WriteBool(a_rValue.GetBoolean());
  }
  else if (pType == &PPropertyValue::TYPE_TPSTRING8)
  {
    WriteUInt32(VALUECODE_TPSTRING8);
    WritePString(a_rValue.GetTPString8());
  }
  else
  {
    WriteUInt32(VALUECODE_OTHER);
  }
}

void AHackedQuickSave::Buffer::WriteFloat(TFLOAT a_fValue)
{
  Write(&a_fValue, 4);
}

void AHackedQuickSave::Buffer::WriteVector4(const TVector4& a_rValue)
{
  // One 16-byte write in a fixed x, y, z, w order, so a vector is never half written.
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
    // Characters past the limit are dropped but still consumed, so the next read starts after the
    // zero byte: a text of 2000 moves the cursor by 2001 and keeps 1023, with no overflow.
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

TUINT16 AHackedQuickSave::Buffer::ReadUInt16()
{
  TUINT16 uiValue;
  Read(&uiValue, 2);
  return uiValue;
}

TINT16 AHackedQuickSave::Buffer::ReadInt16()
{
  TINT16 iValue;
  Read(&iValue, 2);
  return iValue;
}

TBOOL AHackedQuickSave::Buffer::ReadBool()
{
  return ReadUInt8() != 0;
}

TBOOL AHackedQuickSave::Buffer::ReadString(char* a_szOut, TUINT32 a_uiCapacity)
{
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
    // uiLength counts the whole text, not just what is stored. With capacity 4, "abcdef" stores
    // "abc", ends it at index 3, moves the cursor by 7 and returns false. A null a_szOut skips the
    // text.
    if (a_szOut && uiLength + 1 < a_uiCapacity) a_szOut[uiLength] = c;
    uiLength++;
  }
  if (a_szOut && a_uiCapacity > 0) a_szOut[uiLength < a_uiCapacity ? uiLength : a_uiCapacity - 1] = '\0';
  if (!bTerminated) m_bOverflow = TTRUE;
  return bTerminated && uiLength < a_uiCapacity;
}

TBOOL AHackedQuickSave::Buffer::PeekString(char* a_szOut, TUINT32 a_uiMax) const
{
  // When this ends in false, a_szOut has no zero byte added, so it must not be used as a string.
  for (TUINT32 i = 0; m_pData && i < a_uiMax && m_uiCursor + i < m_uiSize; i++)
  {
    a_szOut[i] = char(m_pData[m_uiCursor + i]);
    if (a_szOut[i] == '\0') return TTRUE;
  }
  return TFALSE;
}

TBOOL AHackedQuickSave::Buffer::ReadTag(const char* a_szTag)
{
  char szText[64];
  // The cursor moves past the text even when it does not match; a caller that wants to try another
  // tag has to put the cursor back. Tags longer than 63 characters never match.
  const TBOOL bWhole = ReadString(szText, sizeof(szText));
  return bWhole && a_szTag && strcmp(szText, a_szTag) == 0;
}

void AHackedQuickSave::Buffer::ReadValue(PPropertyValue& a_rOut)
{
  // At the end of the buffer ReadUInt32 gives 0, which is VALUECODE_EMPTY, so a missing record
  // sets the value to null.
  switch (ReadUInt32())
  {
    case VALUECODE_EMPTY:
      a_rOut.SetNull();
      break;
    case VALUECODE_INT:
      a_rOut.SetInteger(ReadInt32());
      break;
    case VALUECODE_UINT32:
      a_rOut.SetUINT32(ReadUInt32());
      break;
    case VALUECODE_FLOAT:
      a_rOut.SetFloat(ReadFloat());
      break;
    case VALUECODE_BOOL:
      a_rOut.SetInteger(ReadBool() ? 1 : 0);
      break;
    case VALUECODE_TPSTRING8:
    {
      TPString8 oText;
      ReadPString(oText);
      a_rOut.SetTPString8(oText);
      break;
    }
    default:
      // Nothing after the code is skipped, which fits VALUECODE_OTHER, as WriteValue puts no value
      // behind it.
      break;
  }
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
