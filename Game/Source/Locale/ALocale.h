// Formatting of localised wide text: value tags (numbers, money, plural
// choices) and input tags (the name of the key or button bound to a
// command). The tag operations write into a buffer of a capacity in
// characters, terminator included, cutting what does not fit. A localised
// text is never used as a format string.
//
// Value tags, with values[0] being "1":
//   %1            the value, plain ("%d", "%f" or the text)
//   %{1:$}        the value as money; %{1:#} a hash float
//   %{1:egg:eggs} "egg" when the value is 1, "eggs" otherwise
//   %%            a single %; any other %x stays as it is
// A reference to a value that was not given reads nothing and shows "*ERROR*".
//
// Input tags: %c_<map>[<command>] names the doodad bound to the command in
// the input map.
#pragma once

#include "Plugins/PPropertyParser/PPropertyValue.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TString16.h"

class ALocale
{
public:
  static constexpr Vorlen::TINT32 MAX_NUM_TAG_TOKENS = 4;

  // Localised strings used by the formatting.
  static constexpr Vorlen::TINT32 STRING_HASHFLOAT_ZERO = 1130;
  static constexpr Vorlen::TINT32 STRING_HASHFLOAT = 1135;
  static constexpr Vorlen::TINT32 STRING_MONEY_NEGATIVE = 1138;
  static constexpr Vorlen::TINT32 STRING_MONEY_POSITIVE = 1139;
  static constexpr Vorlen::TINT32 STRING_MONEY_SEPARATOR = 1140;
  static constexpr Vorlen::TINT32 STRING_MOVE_COMMAND = 1285;
  // The input command "Move".
  static constexpr Vorlen::TINT32 COMMAND_MOVE = 15;

  // The locale's program-wide record: a value, two names and a list, empty
  // before entry; the application zeroes the value at start-up and clears
  // the record at shutdown.
  struct Record
  {
    Vorlen::TUINT32 m_uiValue = 0;
    Vorlen::TPString8 m_oFirstName;
    Vorlen::TPString8 m_oSecondName;
    Vorlen::TArray<Vorlen::TPString8> m_aNames;

    // Storage freed, count and capacity zero, both names empty.
    void Clear();
  };
  static Record ms_oRecord;

  static void FormatValue(const PPropertyValue& a_rValue, const Vorlen::TWCHAR* a_wszFormat, Vorlen::TString16& a_rOut);
  static void FormatMoney(Vorlen::TINT32 a_iAmount, Vorlen::TString16& a_rOut, Vorlen::TBOOL a_bPrefix);
  static void FormatHashFloat(Vorlen::TFLOAT a_fValue, Vorlen::TString16& a_rOut);

  static void FormatTags(Vorlen::TWCHAR* a_pBuffer, Vorlen::TINT32 a_iCapacity, const Vorlen::TWCHAR* a_wszText,
                         Vorlen::TINT32 a_iNumValues, const PPropertyValue* a_pValues);
  static void FormatTags(Vorlen::TWCHAR* a_pBuffer, Vorlen::TINT32 a_iCapacity, const Vorlen::TWCHAR* a_wszText,
                         const PPropertyValue& a_rValue);
  static void FormatTags(Vorlen::TWCHAR* a_pBuffer, Vorlen::TINT32 a_iCapacity, const Vorlen::TWCHAR* a_wszText,
                         const PPropertyValue& a_rValue1, const PPropertyValue& a_rValue2);
  static void FormatTags(Vorlen::TWCHAR* a_pBuffer, Vorlen::TINT32 a_iCapacity, Vorlen::TINT32 a_iNumString);
  static void FormatTags(Vorlen::TWCHAR* a_pBuffer, Vorlen::TINT32 a_iCapacity, Vorlen::TINT32 a_iNumString,
                         const PPropertyValue& a_rValue);
  static void FormatTags(Vorlen::TWCHAR* a_pBuffer, Vorlen::TINT32 a_iCapacity, Vorlen::TINT32 a_iNumString,
                         const PPropertyValue& a_rValue1, const PPropertyValue& a_rValue2);

  // A tag that cannot be expanded stays as it is, with the rest of the text.
  static void FormatInputTags(Vorlen::TWCHAR* a_pBuffer, Vorlen::TINT32 a_iCapacity, const Vorlen::TWCHAR* a_wszText);
  static void FormatInputTags(Vorlen::TWCHAR* a_pBuffer, Vorlen::TINT32 a_iCapacity, Vorlen::TINT32 a_iNumString);

private:
  static void ExpandInputTags(Vorlen::TString16& a_rOut, const Vorlen::TWCHAR* a_wszText, Vorlen::TBOOL a_bExpandMove);
  static void CopyToBuffer(const Vorlen::TString16& a_rText, Vorlen::TWCHAR* a_pBuffer, Vorlen::TINT32 a_iCapacity);
};
