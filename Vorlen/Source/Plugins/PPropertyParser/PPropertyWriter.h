// Writes property text in the syntax the property reader reads: sections,
// trees with nested blocks, values and lists, one tab per indentation level.
//
// Single characters are gathered in a buffer; every formatted write flushes
// it first, so the bytes reach the file in the order written.
#pragma once

#include "Plugins/PPropertyParser/PProperties.h"
#include "Plugins/PPropertyParser/PPropertyBlock.h"
#include "Vorlen/TArray.h"

namespace Vorlen {
class TFile;
}

class PPropertyWriter : public Vorlen::TObject
{
  TDECLARE_CLASS(PPropertyWriter, Vorlen::TObject)

public:
  static constexpr Vorlen::TUINT32 BUFFER_SIZE = 16384;

  PPropertyWriter();
  ~PPropertyWriter() override;

  PPropertyWriter(const PPropertyWriter&) = delete;
  PPropertyWriter& operator=(const PPropertyWriter&) = delete;

  // Creates the file anew; "Can't save: <name>" is logged when it fails.
  Vorlen::TBOOL Open(const Vorlen::TString8& a_rFileName);
  // Writes to a file the caller opened; the writer owns it from now on.
  Vorlen::TBOOL Open(const Vorlen::TString8& a_rFileName, Vorlen::TFile* a_pFile);
  // Flushes and destroys the file.
  void Close();
  Vorlen::TBOOL IsOpen() const { return m_pFile != TNULL; }

  // Blocks write themselves in the order they were added: a block whose
  // entries name another block's goes after it, so that a reader meets
  // every name before it is used.
  void AddBlock(PPropertyBlock* a_pBlock);
  Vorlen::TBOOL WriteBlocks();

  // "\n[name]\n"
  Vorlen::TBOOL WriteSection(const Vorlen::TPString8& a_rName);
  Vorlen::TBOOL WriteProperties(const PProperties* a_pProperties);
  Vorlen::TBOOL WriteProperties(Vorlen::TINT32 a_iLevel, const PProperties* a_pProperties);
  // False for a kind that cannot be written.
  Vorlen::TBOOL WriteValue(const PPropertyValue& a_rValue, Vorlen::TINT32 a_iLevel);
  Vorlen::TBOOL WritePropertyName(const PProperties::PPropertyName& a_rName);
  Vorlen::TBOOL WriteName(const Vorlen::TPString8& a_rName, const Vorlen::TPString8& a_rSubName);

  // A text, in double quotes unless it reads back as a bare word.
  Vorlen::TBOOL WriteString(const Vorlen::TPString8& a_rText);
  Vorlen::TBOOL WriteString(const Vorlen::TString8& a_rText);
  Vorlen::TBOOL WriteString(const char* a_szText);

  Vorlen::TBOOL WriteInt(Vorlen::TINT32 a_iValue);
  Vorlen::TBOOL WriteUInt(Vorlen::TUINT32 a_uiValue);
  // The shortest "%g" form that reads back to the same float, then 'f';
  // infinities and NaNs as "1.#INFf", "-1.#INFf", "1.#QNANf", "-1.#QNANf".
  Vorlen::TBOOL WriteFloat(Vorlen::TFLOAT a_fValue);
  Vorlen::TBOOL WriteBool(Vorlen::TBOOL a_bValue);
  // The punctuation of token kinds 1 to 17.
  Vorlen::TBOOL WriteToken(Vorlen::TUINT32 a_uiToken);
  Vorlen::TBOOL WriteText(const char* a_szText);
  Vorlen::TBOOL WriteNewLine();
  Vorlen::TBOOL WriteEndStatement();
  Vorlen::TBOOL WriteTab();
  Vorlen::TBOOL WriteRepeated(char a_cChar, Vorlen::TINT32 a_iCount);

  // Logged at the error level.
  void Error(const Vorlen::TString8& a_rMessage);

  // Whether a text is written without quotes.
  static Vorlen::TBOOL IsBareText(const char* a_szText);

private:
  Vorlen::TBOOL Print(const char* a_szFormat, ...) __attribute__((format(printf, 2, 3)));
  Vorlen::TBOOL PutChar(char a_cChar);
  Vorlen::TBOOL Flush();

  Vorlen::TFile* m_pFile;
  Vorlen::TArray<Vorlen::TObjectRef<PPropertyBlock>> m_oBlocks;
  char* m_pBuffer;
  Vorlen::TUINT32 m_uiBuffered;
  // Unsigned integers in hexadecimal ("0x%08Xu") rather than "%du".
  Vorlen::TUINT8 m_uiHexUnsigned;
};
