/*
 * Turns localised text into finished text in a caller's fixed-size buffer, through one of two
 * separate scanners. FormatTags copies plain runs, renders each % reference through FormatValue
 * and gathers everything in a growing string; its shorter overloads only look up a string number
 * or bundle their values. FormatInputTags goes through ExpandInputTags, which asks the input map
 * manager for the doodad bound to a command and for its name. Both end in CopyToBuffer, where the
 * capacity is applied. A locale string that is missing counts as empty text throughout.
 */
#include "Locale/ALocale.h"

#include "Input/AInputMap.h"
#include "Input/AInputMapManager.h"
#include "Locale/ALocaleManager.h"
#include "Vorlen/T2String16.h"

using namespace Vorlen;

ALocale::Record ALocale::ms_oRecord;

void ALocale::Record::Clear()
{
  // Empties the list and the names only; m_uiValue keeps its value.
  m_aNames.FreeArray();
  m_oFirstName = TPString8();
  m_oSecondName = TPString8();
}

namespace {

const TWCHAR kEmpty[] = u"";
const TWCHAR kError[] = u"*ERROR*";
// Searched for as literal text and never handed to Format, so its %c is not a conversion.
const TWCHAR kInputTagOpener[] = u"%c_";
// Computed once.
const TINT32 kInputTagOpenerLength = TINT32(T2String16::Length(kInputTagOpener));

// Maps a missing string to empty text, so callers can scan or append the result without a null
// check.
const TWCHAR* LocaleString(TINT32 a_iNumString)
{
  const TWCHAR* wszText = ALocaleManager::FindString(a_iNumString);
  return wszText ? wszText : kEmpty;
}

TBOOL IsDigit(TWCHAR a_cChar)
{
  return a_cChar >= u'0' && a_cChar <= u'9';
}

// A localised text that takes one integer: its first "%d" or "%i" shows
// the number and "%%" a single %; nothing else of the text is interpreted.
void SubstituteInteger(const TWCHAR* a_wszText, TINT32 a_iValue, TString16& a_rOut)
{
  a_rOut = kEmpty;
  TBOOL bDone = TFALSE;
  const TWCHAR* pChunk = a_wszText;
  const TWCHAR* p = a_wszText;
  while (*p)
  {
    if (*p != u'%')
    {
      p++;
      continue;
    }
    // pChunk marks the start of the literal run not yet copied; it is flushed before each percent
    // sign is handled and then moved behind it.
    a_rOut.Concat(pChunk, TINT32(p - pChunk));
    if (p[1] == u'%')
    {
      a_rOut.Concat(u"%");
      p += 2;
    }
    else if (!bDone && (p[1] == u'd' || p[1] == u'i'))
    {
      TString16 oNumber;
      oNumber.Format(u"%d", a_iValue);
      a_rOut.Concat(oNumber);
      bDone = TTRUE;
      p += 2;
    }
    else
    {
      // Any other % is literal, including a second %d and a % at the very end, where p[1] is the
      // terminator. With the value 0, "%d of %d%%" becomes "0 of %d%".
      a_rOut.Concat(u"%");
      p++;
    }
    pChunk = p;
  }
  a_rOut.Concat(pChunk);
}

}  // namespace

// Values

void ALocale::FormatValue(const PPropertyValue& a_rValue, const TWCHAR* a_wszFormat, TString16& a_rOut)
{
  const TWCHAR* wszFormat = a_wszFormat ? a_wszFormat : kEmpty;
  // The whole format must match, so anything but exactly "$" or "#" falls through to the plain
  // form.
  const TBOOL bMoney = T2String16::Compare(wszFormat, u"$") == 0;
  const TBOOL bHash = T2String16::Compare(wszFormat, u"#") == 0;
  const TClass* pType = a_rValue.GetType();

  if (pType == &PPropertyValue::TYPE_INT || pType == &PPropertyValue::TYPE_UINT32)
  {
    // Integers have no hash form and show the error text instead.
    if (bMoney)
      FormatMoney(a_rValue.GetInteger(), a_rOut, TTRUE);
    else if (bHash)
      a_rOut = kError;
    else
      a_rOut.Format(u"%d", a_rValue.GetInteger());
  }
  else if (pType == &PPropertyValue::TYPE_FLOAT)
  {
    if (bMoney)
      FormatMoney(a_rValue.GetInteger(), a_rOut, TTRUE);
    else if (bHash)
      FormatHashFloat(a_rValue.GetFloat(), a_rOut);
    else
      a_rOut.Format(u"%f", double(a_rValue.GetFloat()));
  }
  else if (pType == &PPropertyValue::TYPE_STRING16)
  {
    // Text ignores the format altogether; a null string shows as empty.
    const TWCHAR* wszText = a_rValue.GetString();
    a_rOut = wszText ? wszText : kEmpty;
  }
  else
  {
    a_rOut = kError;
  }
}

// The digits are those of the magnitude, and the sign is carried by the prefix text alone. Prefix
// and separator are passed as %s arguments, so a percent sign in them is not interpreted.
void ALocale::FormatMoney(TINT32 a_iAmount, TString16& a_rOut, TBOOL a_bPrefix)
{
  const TWCHAR* wszPrefix = LocaleString(a_iAmount >= 0 ? STRING_MONEY_POSITIVE : STRING_MONEY_NEGATIVE);
  const TWCHAR* wszSeparator = LocaleString(STRING_MONEY_SEPARATOR);
  // Unsigned, so that the most negative amount has a magnitude too.
  const TUINT32 uiAmount = a_iAmount >= 0 ? TUINT32(a_iAmount) : 0u - TUINT32(a_iAmount);
  // Splits the magnitude into groups of three digits, lowest first: 1234567 gives 567, 234 and 1.
  // The top group is at most 2, since the magnitude cannot exceed 2147483648.
  const TINT32 iGroup0 = TINT32(uiAmount % 1000);
  const TINT32 iGroup1 = TINT32((uiAmount / 1000) % 1000);
  const TINT32 iGroup2 = TINT32((uiAmount / 1000000) % 1000);
  const TINT32 iGroup3 = TINT32((uiAmount / 1000000000) % 1000000);

  if (a_bPrefix)
  {
    // Only the leading group is printed without padding; the lower ones need %03d, or 1005 would
    // lose its zeros and read as 1 and 5 instead of 1 and 005.
    if (uiAmount < 1000)
      a_rOut.Format(u"%s%d", wszPrefix, iGroup0);
    else if (uiAmount < 1000000)
      a_rOut.Format(u"%s%d%s%03d", wszPrefix, iGroup1, wszSeparator, iGroup0);
    else if (uiAmount < 1000000000)
      a_rOut.Format(u"%s%d%s%03d%s%03d", wszPrefix, iGroup2, wszSeparator, iGroup1, wszSeparator, iGroup0);
    else
      a_rOut.Format(u"%s%d%s%03d%s%03d%s%03d", wszPrefix, iGroup3, wszSeparator, iGroup2, wszSeparator, iGroup1, wszSeparator,
                    iGroup0);
  }
  else
  {
    if (uiAmount < 1000)
      a_rOut.Format(u"%d", iGroup0);
    else if (uiAmount < 1000000)
      a_rOut.Format(u"%d%s%03d", iGroup1, wszSeparator, iGroup0);
    else if (uiAmount < 1000000000)
      a_rOut.Format(u"%d%s%03d%s%03d", iGroup2, wszSeparator, iGroup1, wszSeparator, iGroup0);
    else
      a_rOut.Format(u"%d%s%03d%s%03d%s%03d", iGroup3, wszSeparator, iGroup2, wszSeparator, iGroup1, wszSeparator, iGroup0);
  }
}

void ALocale::FormatHashFloat(TFLOAT a_fValue, TString16& a_rOut)
{
  const TFLOAT fMagnitude = a_fValue < 0.0f ? -a_fValue : a_fValue;
  // Magnitudes below the threshold, negative ones and -0.0 included, count as zero and take the
  // text that has the number 0 put in.
  if (fMagnitude < 1.1920929e-7f)
    SubstituteInteger(LocaleString(STRING_HASHFLOAT_ZERO), 0, a_rOut);
  else
    a_rOut = LocaleString(STRING_HASHFLOAT);
}

// Value tags

void ALocale::FormatTags(TWCHAR* a_pBuffer, TINT32 a_iCapacity, const TWCHAR* a_wszText, TINT32 a_iNumValues,
                         const PPropertyValue* a_pValues)
{
  // The value a reference names (1 is the first), or null when it was not given.
  auto FindValue = [a_iNumValues, a_pValues](TWCHAR a_cDigit) -> const PPropertyValue* {
    // Digit 1 gives index 0. Digit 0 gives -1 and is refused, as is %3 when two values were given
    // (index 2).
    const TINT32 iIndex = TINT32(a_cDigit - u'0') - 1;
    if (!a_pValues || iIndex < 0 || iIndex >= a_iNumValues) return TNULL;
    return &a_pValues[iIndex];
  };

  // Gathered without a limit first, so the cut to the capacity happens once, on the finished text.
  TString16 oResult;
  TString16 oValue;
  const TWCHAR* p = a_wszText ? a_wszText : kEmpty;
  while (*p)
  {
    const TWCHAR* pPercent = p;
    while (*pPercent && *pPercent != u'%') pPercent++;
    oResult.Concat(p, TINT32(pPercent - p));
    if (!*pPercent) break;

    const TWCHAR* pNext = pPercent + 1;
    if (*pNext == u'{')
    {
      const TWCHAR* pEnd = pNext + 1;
      while (*pEnd && *pEnd != u'}') pEnd++;
      if (!*pEnd)
      {
        // No closing brace: the rest stays as it is.
        oResult.Concat(pPercent);
        // Leaves only the loop; the text gathered so far still reaches the buffer below.
        break;
      }

      // Tokens point into the source text and are not terminated, so each one is kept with its
      // length.
      const TWCHAR* apTokens[MAX_NUM_TAG_TOKENS];
      TINT32 aiLengths[MAX_NUM_TAG_TOKENS];
      TINT32 iNumTokens = 0;
      const TWCHAR* pToken = pNext + 1;
      for (const TWCHAR* pScan = pToken;; pScan++)
      {
        // The closing brace ends the last token just as a colon ends the others. "{1:egg:eggs}"
        // gives three tokens of lengths 1, 3 and 4, and an empty token counts with length 0.
        if (pScan == pEnd || *pScan == u':')
        {
          if (TVERIFY(iNumTokens < MAX_NUM_TAG_TOKENS))
          {
            apTokens[iNumTokens] = pToken;
            aiLengths[iNumTokens] = TINT32(pScan - pToken);
            iNumTokens++;
          }
          else
          {
            // A fifth token makes a tag that shows nothing.
            iNumTokens = MAX_NUM_TAG_TOKENS + 1;
            break;
          }
          if (pScan == pEnd) break;
          pToken = pScan + 1;
        }
      }

      // Needs a one-digit reference plus one format or two choices. Other shapes, such as %{1} or
      // %{12:$}, show nothing but are still skipped up to their brace.
      if (iNumTokens >= 2 && iNumTokens <= 3 && aiLengths[0] == 1 && IsDigit(apTokens[0][0]))
      {
        const PPropertyValue* pValue = FindValue(apTokens[0][0]);
        if (!pValue)
        {
          oResult.Concat(kError);
        }
        else if (iNumTokens == 2)
        {
          TString16 oFormat;
          // FormatValue compares a terminated string, which the token inside the text is not.
          oFormat.Copy(apTokens[1], aiLengths[1]);
          FormatValue(*pValue, oFormat.GetString(), oValue);
          oResult.Concat(oValue);
        }
        else
        {
          // Only exactly 1 takes the first choice; 0, 2 and -1 take the second. The chosen text is
          // appended as it stands, so it is not scanned for further tags.
          const TINT32 iChoice = pValue->GetInteger() == 1 ? 1 : 2;
          oResult.Concat(apTokens[iChoice], aiLengths[iChoice]);
        }
      }
      p = pEnd + 1;
    }
    else if (IsDigit(*pNext))
    {
      // A bare reference is a single digit: %12 shows value 1 followed by a literal 2.
      if (const PPropertyValue* pValue = FindValue(*pNext))
      {
        FormatValue(*pValue, kEmpty, oValue);
        oResult.Concat(oValue);
      }
      else
      {
        oResult.Concat(kError);
      }
      p = pNext + 1;
    }
    else
    {
      oResult.Concat(u"%");
      // "%%" is consumed whole, while any other following character is left for the next pass as
      // plain text. After a % at the end, p stands on the terminator and the loop stops.
      p = *pNext == u'%' ? pNext + 1 : pNext;
    }
  }
  CopyToBuffer(oResult, a_pBuffer, a_iCapacity);
}

void ALocale::FormatTags(TWCHAR* a_pBuffer, TINT32 a_iCapacity, const TWCHAR* a_wszText, const PPropertyValue& a_rValue)
{
  FormatTags(a_pBuffer, a_iCapacity, a_wszText, 1, &a_rValue);
}

void ALocale::FormatTags(TWCHAR* a_pBuffer, TINT32 a_iCapacity, const TWCHAR* a_wszText, const PPropertyValue& a_rValue1,
                         const PPropertyValue& a_rValue2)
{
  // The general form reads its values by index, so the two are copied side by side; the array
  // lives until the call returns.
  const PPropertyValue aValues[2] = {a_rValue1, a_rValue2};
  FormatTags(a_pBuffer, a_iCapacity, a_wszText, 2, aValues);
}

void ALocale::FormatTags(TWCHAR* a_pBuffer, TINT32 a_iCapacity, TINT32 a_iNumString)
{
  // With no values given, any %1 in the string shows the error text, while %% still becomes a
  // single %.
  FormatTags(a_pBuffer, a_iCapacity, LocaleString(a_iNumString), 0, TNULL);
}

void ALocale::FormatTags(TWCHAR* a_pBuffer, TINT32 a_iCapacity, TINT32 a_iNumString, const PPropertyValue& a_rValue)
{
  FormatTags(a_pBuffer, a_iCapacity, LocaleString(a_iNumString), a_rValue);
}

void ALocale::FormatTags(TWCHAR* a_pBuffer, TINT32 a_iCapacity, TINT32 a_iNumString, const PPropertyValue& a_rValue1,
                         const PPropertyValue& a_rValue2)
{
  FormatTags(a_pBuffer, a_iCapacity, LocaleString(a_iNumString), a_rValue1, a_rValue2);
}

// Input tags

void ALocale::FormatInputTags(TWCHAR* a_pBuffer, TINT32 a_iCapacity, const TWCHAR* a_wszText)
{
  TString16 oResult;
  ExpandInputTags(oResult, a_wszText ? a_wszText : kEmpty, TTRUE);
  CopyToBuffer(oResult, a_pBuffer, a_iCapacity);
}

void ALocale::FormatInputTags(TWCHAR* a_pBuffer, TINT32 a_iCapacity, TINT32 a_iNumString)
{
  FormatInputTags(a_pBuffer, a_iCapacity, LocaleString(a_iNumString));
}

// Replaces a_rOut with the expanded text. It calls itself for the "Move" command only, and that
// inner call passes TFALSE, so the nesting ends after one level.
void ALocale::ExpandInputTags(TString16& a_rOut, const TWCHAR* a_wszText, TBOOL a_bExpandMove)
{
  a_rOut = kEmpty;
  const TWCHAR* p = a_wszText;
  for (;;)
  {
    const TWCHAR* pOpener = T2String16::FindString(p, kInputTagOpener);
    if (!pOpener)
    {
      a_rOut.Concat(p);
      return;
    }
    a_rOut.Concat(p, TINT32(pOpener - p));

    const TWCHAR* pName = pOpener + kInputTagOpenerLength;
    const TWCHAR* pClose = T2String16::FindChar(pName, u']');
    const TWCHAR* pOpen = T2String16::FindChar(pName, u'[');
    TString16 oReplacement;
    TBOOL bExpanded = TFALSE;
    AInputMapManager* pManager = AInputMapManager::GetSingleton();
    // The opening bracket must come before the first closing one. In "%c_foot[jump]" the map name
    // is "foot" and the command name "jump".
    if (pClose && pOpen && pOpen < pClose)
    {
      TString16 oMapName;
      oMapName.Copy(pName, TINT32(pOpen - pName));
      TString16 oCommandName;
      oCommandName.Copy(pOpen + 1, TINT32(pClose - pOpen - 1));
      const TPString8 oMap(TString8(oMapName).GetString());
      const TPString8 oCommand(TString8(oCommandName).GetString());

      const TINT32 iCommand = pManager ? TINT32(pManager->GetCommandCode(oCommand)) : -1;
      AInputMap* pMap = pManager ? pManager->FindMap(oMap) : TNULL;
      // Handled before the map is looked at, because the text for "Move" is a locale string and
      // needs no map.
      if (iCommand == COMMAND_MOVE && a_bExpandMove)
      {
        // Expanded without its own "Move" tags, which would never end.
        TString16 oMove;
        ExpandInputTags(oMove, LocaleString(STRING_MOVE_COMMAND), TFALSE);
        // Limits the inserted text to 127 characters and a terminator.
        TWCHAR aBuffer[128];
        CopyToBuffer(oMove, aBuffer, TINT32(sizeof(aBuffer) / sizeof(aBuffer[0])));
        oReplacement = aBuffer;
        bExpanded = TTRUE;
      }
      else if (iCommand >= 0 && iCommand != COMMAND_MOVE && pMap)
      {
        const TINT32 iDoodad = pMap->GetDoodadForCommand(AInputCommand(iCommand));
        const TWCHAR* wszName = TNULL;
        // The custom name has priority; the localised one is asked for only when there is none. If
        // wszName is still null afterwards, the tag counts as not expanded.
        if (iDoodad >= 0 && !pManager->GetDoodadCustomName(iDoodad, wszName)) pManager->GetDoodadLocalisedName(iDoodad, wszName);
        if (wszName)
        {
          oReplacement = wszName;
          bExpanded = TTRUE;
        }
      }
    }

    // The pass ends at the first tag that fails, so later tags stay raw even if they could be
    // expanded.
    if (!bExpanded)
    {
      a_rOut.Concat(pOpener);
      return;
    }
    a_rOut.Concat(oReplacement);
    // Resumes behind the closing bracket, so inserted text is not scanned again.
    p = pClose + 1;
  }
}

void ALocale::CopyToBuffer(const TString16& a_rText, TWCHAR* a_pBuffer, TINT32 a_iCapacity)
{
  // Without room for even a terminator, the buffer is left untouched.
  if (!a_pBuffer || a_iCapacity <= 0) return;
  TINT32 iLength = a_rText.Length();
  // Keeps one place for the terminator: with a capacity of 8, a text of 10 characters is cut to 7
  // and the zero goes to index 7.
  if (iLength > a_iCapacity - 1) iLength = a_iCapacity - 1;
  const TWCHAR* wszText = a_rText.GetString();
  for (TINT32 i = 0; i < iLength; i++) a_pBuffer[i] = wszText[i];
  a_pBuffer[iLength] = 0;
}
