// The string table's checks: one text per id, and only tags that the text's
// formatter fills.
#include <cstring>
#include <stdexcept>

#include "DemoWorld/DemoLocale.h"

namespace demoworld {

namespace localecheck {

// True if the word stands whole at that position. The length test comes first, so a position at or
// past the end gives false and no character beyond the text is read.
bool StartsWith(const std::u16string& a_rText, size_t a_uiAt, const char* a_szWord)
{
  const size_t uiLength = strlen(a_szWord);
  if (a_uiAt + uiLength > a_rText.size()) return false;
  for (size_t i = 0; i < uiLength; i++)
    if (a_rText[a_uiAt + i] != char16_t(a_szWord[i])) return false;
  return true;
}

// "%c_<map>[<command>]" at the '%': its length, or 0.
size_t InputTagLength(const std::u16string& a_rText, size_t a_uiAt)
{
  if (!StartsWith(a_rText, a_uiAt, "%c_")) return 0;
  const size_t uiOpen = a_rText.find(u'[', a_uiAt + 3);
  const size_t uiClose = a_rText.find(u']', a_uiAt + 3);
  // Both searches start after "%c_", so a '[' found right there means an empty map name, and a ']'
  // at or before uiOpen + 1 an empty command or brackets in the wrong order.
  if (uiOpen == std::u16string::npos || uiClose == std::u16string::npos || uiOpen == a_uiAt + 3 || uiClose <= uiOpen + 1) return 0;
  // "%c_DialogInputMap[OK]" at 0 has '[' at 17 and ']' at 20, so its length is 21.
  return uiClose + 1 - a_uiAt;
}

bool IsValueDigit(char16_t a_cChar)
{
  return a_cChar >= u'1' && a_cChar <= u'9';
}

// FormatTags' value tags: "%%", "%<1-9>", "%{<1-9>:...}".
size_t ValueTagLength(const std::u16string& a_rText, size_t a_uiAt)
{
  // A '%' that ends the text leaves 0 here, which matches no tag, so the text is refused.
  const char16_t cNext = a_uiAt + 1 < a_rText.size() ? a_rText[a_uiAt + 1] : 0;
  if (cNext == u'%' || IsValueDigit(cNext)) return 2;
  if (cNext != u'{' || a_uiAt + 3 >= a_rText.size() || !IsValueDigit(a_rText[a_uiAt + 2]) || a_rText[a_uiAt + 3] != u':') return 0;
  const size_t uiClose = a_rText.find(u'}', a_uiAt + 4);
  // The first '}' ends the tag: "%{1:coin:coins}" gives 15. The caller skips that whole length, so
  // what lies between the braces is not checked.
  return uiClose == std::u16string::npos ? 0 : uiClose + 1 - a_uiAt;
}

// The speech line's tags: "%player", "%a", "%s" or "%p", a separator, then
// "name", "species", "nbpc" or "rank".
size_t SpeechTagLength(const std::u16string& a_rText, size_t a_uiAt)
{
  size_t uiAt = a_uiAt + 1;
  // "player" must be tried before the single letters: taken as 'p', "%player name" would use 'l'
  // as its separator and match no word.
  if (StartsWith(a_rText, uiAt, "player"))
    uiAt += 6;
  else if (uiAt < a_rText.size() && (a_rText[uiAt] == u'a' || a_rText[uiAt] == u's' || a_rText[uiAt] == u'p'))
    uiAt++;
  else
    return 0;
  if (uiAt >= a_rText.size()) return 0;
  // The separator may be any one character. In "%player name" it is at 7, "name" starts at 8 and
  // the length is 12.
  uiAt++;
  for (const char* szWord : {"name", "species", "nbpc", "rank"})
    if (StartsWith(a_rText, uiAt, szWord)) return uiAt + strlen(szWord) - a_uiAt;
  return 0;
}

// Whether every '%' of the text starts a tag its formatter fills.
bool AreTagsFilled(const std::u16string& a_rText, LocaleTags a_eTags)
{
  bool bIntegerUsed = false;
  // There is no step here because each pass moves i past a plain character or a whole tag; in
  // "%%1" the pair is consumed together and the '1' is then plain.
  for (size_t i = 0; i < a_rText.size();)
  {
    if (a_rText[i] != u'%')
    {
      i++;
      continue;
    }
    size_t uiLength = 0;
    switch (a_eTags)
    {
      case LocaleTags::VALUES:
        uiLength = InputTagLength(a_rText, i);
        if (!uiLength) uiLength = ValueTagLength(a_rText, i);
        break;
      case LocaleTags::SPEECH:
        uiLength = InputTagLength(a_rText, i);
        // Value tags are not tried for speech, so "%1" and even "%%" are refused in a talk's line.
        if (!uiLength) uiLength = SpeechTagLength(a_rText, i);
        break;
      case LocaleTags::INTEGER:
        if (StartsWith(a_rText, i, "%%"))
          uiLength = 2;
        else if (!bIntegerUsed && (StartsWith(a_rText, i, "%d") || StartsWith(a_rText, i, "%i")))
        {
          // A second "%d" or "%i" now finds no case and is refused; a text with none passes.
          bIntegerUsed = true;
          uiLength = 2;
        }
        break;
    }
    if (!uiLength) return false;
    i += uiLength;
  }
  return true;
}

// For error messages only: each UTF-16 unit outside ASCII becomes '?', while the table keeps the
// text unchanged.
std::string Narrow(const std::u16string& a_rText)
{
  std::string oText;
  for (char16_t c : a_rText) oText += c < 0x80 ? char(c) : '?';
  return oText;
}

}  // namespace localecheck

using namespace localecheck;

std::map<int, std::u16string> MergeLocaleLists(const std::vector<LocaleList>& a_rLists)
{
  std::map<int, std::u16string> oTexts;
  std::map<int, std::string> oWriters;
  std::string oErrors;
  for (const LocaleList& rList : a_rLists)
    for (const auto& rText : rList.aTexts)
    {
      const int iId = rText.first;
      const std::string oWhat = "locale id " + std::to_string(iId) + " \"" + Narrow(rText.second) + "\" (" + rList.oWriter + ")";
      if (iId < 0 || iId >= kNumLocaleStrings)
        oErrors += "\n  " + oWhat + ": outside the table of " + std::to_string(kNumLocaleStrings);
      else if (oTexts.count(iId))
        oErrors += "\n  " + oWhat + ": also given \"" + Narrow(oTexts[iId]) + "\" (" + oWriters[iId] + ")";
      // Tested apart from the id, so one text can add two lines to the report.
      if (!AreTagsFilled(rText.second, rList.eTags)) oErrors += "\n  " + oWhat + ": a '%' tag its formatter does not fill";
      // The first text of an id stays, so a third writer is also reported against the first. The
      // range matters because WriteLocaleFiles turns the id into an offset in its pointer table.
      if (iId < 0 || iId >= kNumLocaleStrings || oTexts.count(iId)) continue;
      oTexts[iId] = rText.second;
      oWriters[iId] = rList.oWriter;
    }
  // Thrown only after every list has been read, so one run reports all the faults together.
  if (!oErrors.empty()) throw std::runtime_error("the locale table is refused:" + oErrors);
  return oTexts;
}

}  // namespace demoworld
