/*
 * Writes property trees and registered blocks as text to a file that the writer owns while it is
 * open. Single characters collect in a buffer through PutChar, while formatted text goes to the
 * file through Print, which flushes the buffer first so that the two keep their order.
 * WriteProperties walks a tree and hands plain values to WriteValue, and both recurse with a level
 * that sets the indentation. Output stops at the first failure, leaving in the file what was
 * already sent. Open must succeed before any output, and Close sends what is still buffered.
 */
#include "Plugins/PPropertyParser/PPropertyWriter.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "File/TFile.h"
#include "File/TFileLexer.h"
#include "Vorlen/TString16.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(PPropertyWriter, TObject, 0, 1)

namespace {

bool IsLetter(char a_cChar)
{
  return (a_cChar >= 'a' && a_cChar <= 'z') || (a_cChar >= 'A' && a_cChar <= 'Z');
}

bool IsWordChar(char a_cChar)
{
  return IsLetter(a_cChar) || (a_cChar >= '0' && a_cChar <= '9') || a_cChar == '_';
}

}  // namespace

PPropertyWriter::PPropertyWriter()
    : m_pFile(TNULL), m_oBlocks(10), m_pBuffer(new char[BUFFER_SIZE]), m_uiBuffered(0), m_uiHexUnsigned(1)
{
}

PPropertyWriter::~PPropertyWriter()
{
  // Must come before the buffer is freed, because Close flushes from it.
  Close();
  delete[] m_pBuffer;
  m_oBlocks.Clear();
}

TBOOL PPropertyWriter::Open(const TString8& a_rFileName)
{
  // Sends the former file's pending text before the new file is created, which matters when both
  // have the same name. The Close in the other Open then finds nothing to do.
  Close();
  TFile* pFile = TFile::Create(a_rFileName, TFILEMODE_WRITE | TFILEMODE_CREATENEW);
  return Open(a_rFileName, pFile);
}

TBOOL PPropertyWriter::Open(const TString8& a_rFileName, TFile* a_pFile)
{
  // The writer takes over a_pFile, and Close destroys it. A null a_pFile still closes the former
  // file.
  Close();
  if (!a_pFile)
  {
    TString8 oMessage("Can't save: ");
    oMessage += a_rFileName;
    Error(oMessage);
    return TFALSE;
  }
  m_pFile = a_pFile;
  m_uiBuffered = 0;
  return TTRUE;
}

void PPropertyWriter::Close()
{
  if (!m_pFile) return;
  Flush();
  m_pFile->Destroy();
  m_pFile = TNULL;
  m_uiBuffered = 0;
}

void PPropertyWriter::Error(const TString8& a_rMessage)
{
  TUtil::Log(TUtil::LogType_Error, "%s\n", a_rMessage.GetString());
}

// Output

TBOOL PPropertyWriter::Flush()
{
  if (!m_pFile) return TFALSE;
  if (m_uiBuffered == 0) return TTRUE;
  const TUINT32 uiCount = m_uiBuffered;
  // Cleared before the write, so text from a failed write is dropped and not sent again by the
  // next Flush.
  m_uiBuffered = 0;
  return m_pFile->Write(m_pBuffer, uiCount) == uiCount;
}

TBOOL PPropertyWriter::PutChar(char a_cChar)
{
  if (!m_pFile || !m_pBuffer) return TFALSE;
  if (m_uiBuffered == BUFFER_SIZE && !Flush()) return TFALSE;
  m_pBuffer[m_uiBuffered++] = a_cChar;
  return TTRUE;
}

TBOOL PPropertyWriter::Print(const char* a_szFormat, ...)
{
  // Besides keeping the order, this fails when no file is open, so m_pFile is not null below.
  if (!Flush()) return TFALSE;
  va_list vArgs;
  va_start(vArgs, a_szFormat);
  const TINT32 iResult = m_pFile->VCPrintf(a_szFormat, vArgs);
  va_end(vArgs);
  return iResult >= 0;
}

TBOOL PPropertyWriter::WriteText(const char* a_szText)
{
  // Passed as an argument, not as the format, so a percent sign in the text is written as it
  // stands.
  return Print("%s", a_szText ? a_szText : "");
}

TBOOL PPropertyWriter::WriteNewLine()
{
  return Print("\n");
}

TBOOL PPropertyWriter::WriteEndStatement()
{
  return Print(";\n");
}

TBOOL PPropertyWriter::WriteTab()
{
  return Print("\t");
}

TBOOL PPropertyWriter::WriteRepeated(char a_cChar, TINT32 a_iCount)
{
  for (TINT32 i = 0; i < a_iCount; i++)
    if (!PutChar(a_cChar)) return TFALSE;
  return TTRUE;
}

TBOOL PPropertyWriter::WriteToken(TUINT32 a_uiToken)
{
  static const char s_acTokens[] = ";:,.*$[]{}()<>=!-";
  if (a_uiToken < TFileLexer::TOKEN_SEMI || a_uiToken > TFileLexer::TOKEN_HYPHEN) return TFALSE;
  // The token number less one is the index: 1 gives ';' and 3 gives ','. The table must stay in
  // the order of the lexer's tokens from TOKEN_SEMI to TOKEN_HYPHEN.
  return PutChar(s_acTokens[a_uiToken - 1]);
}

// Values

TBOOL PPropertyWriter::IsBareText(const char* a_szText)
{
  // Text such as abc_1 can go without quotes; 1abc, _a and empty text can't.
  if (!a_szText || !IsLetter(a_szText[0])) return TFALSE;
  for (const char* p = a_szText; *p; p++)
    if (!IsWordChar(*p)) return TFALSE;
  const TString8 oText(a_szText);
  // WriteBool writes these two words bare, so a string with the same text needs quotes to stay
  // distinct.
  return oText != "true" && oText != "false";
}

TBOOL PPropertyWriter::WriteString(const char* a_szText)
{
  if (!a_szText) a_szText = "";
  if (IsBareText(a_szText)) return Print("%s", a_szText);
  TString8 oQuoted("\"");
  for (const char* p = a_szText; *p; p++)
  {
    // Quotes and backslashes get a backslash in front, so that they don't end or alter the quoted
    // text: a"b becomes "a\"b".
    if (*p == '"' || *p == '\\') oQuoted += "\\";
    const char aChar[2] = {*p, '\0'};
    oQuoted += aChar;
  }
  oQuoted += "\"";
  return Print("%s", oQuoted.GetString());
}

TBOOL PPropertyWriter::WriteString(const TString8& a_rText)
{
  return WriteString(a_rText.GetString());
}

TBOOL PPropertyWriter::WriteString(const TPString8& a_rText)
{
  return WriteString(a_rText.GetString());
}

TBOOL PPropertyWriter::WriteInt(TINT32 a_iValue)
{
  return Print("%d", a_iValue);
}

TBOOL PPropertyWriter::WriteUInt(TUINT32 a_uiValue)
{
  // Eight digits with leading zeros: 255 becomes 0x000000FFu. The suffix sets it apart from the
  // output of WriteInt.
  if (m_uiHexUnsigned) return Print("0x%08Xu", a_uiValue);
  return Print("%du", a_uiValue);
}

TBOOL PPropertyWriter::WriteFloat(TFLOAT a_fValue)
{
  // NaN and infinity are taken out first: the loop below relies on reading back an equal number,
  // and NaN never equals itself.
  if (std::isnan(a_fValue)) return Print("%s", std::signbit(a_fValue) ? "-1.#QNANf" : "1.#QNANf");
  if (std::isinf(a_fValue)) return Print("%s", a_fValue < 0 ? "-1.#INFf" : "1.#INFf");
  // "%g" unless six digits lose the value; nine always keep it.
  char szText[64];
  for (int iPrecision = 6; iPrecision <= 9; iPrecision++)
  {
    snprintf(szText, sizeof(szText), "%.*g", iPrecision, double(a_fValue));
    // Stops at the shortest text that reads back the same. 0.1f needs only "0.1", while 16777216
    // fails at six and seven digits and passes at eight.
    if (std::strtof(szText, TNULL) == a_fValue) break;
  }
  return Print("%sf", szText);
}

TBOOL PPropertyWriter::WriteBool(TBOOL a_bValue)
{
  return Print("%s", a_bValue ? "true" : "false");
}

TBOOL PPropertyWriter::WriteName(const TPString8& a_rName, const TPString8& a_rSubName)
{
  if (!WriteString(a_rName)) return TFALSE;
  if (a_rSubName.IsEmpty()) return TTRUE;
  // Name and subname are quoted separately, so a and b c give a["b c"].
  return PutChar('[') && WriteString(a_rSubName) && PutChar(']');
}

TBOOL PPropertyWriter::WritePropertyName(const PProperties::PPropertyName& a_rName)
{
  return WriteName(a_rName.GetName(), a_rName.GetSubName());
}

TBOOL PPropertyWriter::WriteValue(const PPropertyValue& a_rValue, TINT32 a_iLevel)
{
  const TClass* pType = a_rValue.GetType();
  if (pType == &PPropertyValue::TYPE_INT) return WriteInt(a_rValue.GetInteger());
  if (pType == &PPropertyValue::TYPE_UINT32) return WriteUInt(a_rValue.GetUINT32());
  if (pType == &PPropertyValue::TYPE_FLOAT) return WriteFloat(a_rValue.GetFloat());
  if (pType == &PPropertyValue::TYPE_BOOL) return WriteBool(a_rValue.GetBoolean());
  if (pType == &PPropertyValue::TYPE_TPSTRING8) return WriteString(a_rValue.GetTPString8());
  if (pType == &PPropertyValue::TYPE_STRING16 || pType == &PPropertyValue::TYPE_STRING16A)
  {
    const TWCHAR* wszText = a_rValue.GetString();
    return WriteString(wszText ? TString8(TString16(wszText)) : TString8());
  }
  if (pType == &PPropertyValue::TYPE_PROPNAME)
  {
    const PProperties::PPropertyName* pName = a_rValue.GetPropertyName();
    return pName ? WritePropertyName(*pName) : WriteString("");
  }
  if (pType == &PPropertyValue::TYPE_PROPARRAY)
  {
    const PProperties::PPropertyValueArray* pArray = a_rValue.GetArray();
    const TINT32 iSize = pArray ? pArray->GetSize() : 0;
    if (!PutChar('{') || !PutChar('\n')) return TFALSE;
    for (TINT32 i = 0; i < iSize; i++)
    {
      // The comma goes before each element but the first, so none trails the last one.
      if (i > 0 && (!PutChar(',') || !PutChar('\n'))) return TFALSE;
      if (!WriteRepeated('\t', a_iLevel + 1) || !WriteValue(*pArray->GetValue(i), a_iLevel + 1)) return TFALSE;
    }
    if (iSize > 0 && !PutChar('\n')) return TFALSE;
    // The brace lines up with the statement that holds the array, and no newline follows because
    // the caller still has to add a comma or semicolon.
    return WriteRepeated('\t', a_iLevel) && PutChar('}');
  }
  // Trees, null values, locale string numbers and objects end here, and the failure stops the
  // whole write. WriteProperties handles trees and null values itself, but an array element of
  // these kinds does fail.
  return TFALSE;
}

// Trees and sections

TBOOL PPropertyWriter::WriteProperties(const PProperties* a_pProperties)
{
  return WriteProperties(0, a_pProperties);
}

TBOOL PPropertyWriter::WriteProperties(TINT32 a_iLevel, const PProperties* a_pProperties)
{
  if (!a_pProperties) return TFALSE;
  for (PProperties::Iterator it = a_pProperties->Begin(); it != a_pProperties->End(); ++it)
  {
    const PPropertyValue* pValue = it->GetValue();
    if (!WriteRepeated('\t', a_iLevel) || !WritePropertyName(it->GetName())) return TFALSE;
    // Three forms follow the name: a tree in braces without a semicolon, a lone semicolon for a
    // null value, and " = value;" for the rest.
    if (pValue->IsType(PPropertyValue::TYPE_PROPS()))
    {
      if (!PutChar(' ') || !PutChar('{') || !PutChar('\n')) return TFALSE;
      const PProperties* pNested = pValue->GetProperties();
      // A tree value with a null pointer is written as empty braces, since WriteProperties would
      // return false for it.
      if (pNested && !WriteProperties(a_iLevel + 1, pNested)) return TFALSE;
      if (!WriteRepeated('\t', a_iLevel) || !PutChar('}') || !PutChar('\n')) return TFALSE;
    }
    else if (!pValue->IsValid())
    {
      if (!PutChar(';') || !PutChar('\n')) return TFALSE;
    }
    else
    {
      if (!Print(" = ") || !WriteValue(*pValue, a_iLevel) || !PutChar(';') || !PutChar('\n')) return TFALSE;
    }
  }
  return TTRUE;
}

TBOOL PPropertyWriter::WriteSection(const TPString8& a_rName)
{
  return Print("\n[%s]\n", a_rName.GetString());
}

void PPropertyWriter::AddBlock(PPropertyBlock* a_pBlock)
{
  if (!a_pBlock) return;
  TArray<TObjectRef<PPropertyBlock>>::Iterator oAt(&m_oBlocks, m_oBlocks.Size());
  // Inserting at the current size appends, so blocks are written in the order they were added.
  // Nulls were turned away above, which lets WriteBlocks call each entry unchecked.
  m_oBlocks.Insert(oAt, TObjectRef<PPropertyBlock>(a_pBlock));
}

TBOOL PPropertyWriter::WriteBlocks()
{
  // Each block writes itself through this writer. The list isn't emptied here or in Close, so
  // another call writes the same blocks again.
  for (TINT32 i = 0; i < m_oBlocks.Size(); i++)
    if (!m_oBlocks[i]->Write(this)) return TFALSE;
  return TTRUE;
}
