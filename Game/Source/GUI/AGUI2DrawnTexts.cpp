/*
 * Records the texts of a GUI frame and warns about unfilled tags. Note checks each visible text
 * and, while keeping is on, adds it to the current one of two frames; EndFrame swaps them, so
 * GetNumTexts and GetText read the finished frame while the next one fills. All state sits in one
 * static store that starts zeroed, with keeping off.
 */
#include "GUI/AGUI2DrawnTexts.h"

#include "Plugins/PPropertyParser/TPlatformText.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

namespace drawntexts_detail {

// Texts lie end to end in one buffer, each with its terminator, and aiStarts holds where each
// begins.
struct Frame
{
  TWCHAR awcCharacters[AGUI2DrawnTexts::MAX_CHARACTERS];
  TINT32 aiStarts[AGUI2DrawnTexts::MAX_TEXTS];
  TINT32 iNumTexts;
  TINT32 iNumCharacters;

  const TWCHAR* Text(TINT32 a_iIndex) const { return &awcCharacters[aiStarts[a_iIndex]]; }

  TBOOL Holds(const TWCHAR* a_wszText) const
  {
    for (TINT32 i = 0; i < iNumTexts; i++)
    {
      const TWCHAR* p = Text(i);
      const TWCHAR* q = a_wszText;
      while (*p && *p == *q) p++, q++;
      // Equal here means both ended together; "ab" against "abc" stops at the terminator and 'c',
      // so it is no match.
      if (*p == *q) return TTRUE;
    }
    return TFALSE;
  }

  void Add(const TWCHAR* a_wszText)
  {
    TINT32 iLength = 0;
    while (a_wszText[iLength]) iLength++;
    // The terminator needs a place too: with 10 characters free, a length of 9 fits and 10 does
    // not.
    if (iNumTexts >= AGUI2DrawnTexts::MAX_TEXTS || iLength >= AGUI2DrawnTexts::MAX_CHARACTERS - iNumCharacters) return;
    if (Holds(a_wszText)) return;
    aiStarts[iNumTexts++] = iNumCharacters;
    for (TINT32 i = 0; i <= iLength; i++) awcCharacters[iNumCharacters++] = a_wszText[i];
  }
};

struct Store
{
  Frame aFrames[2];
  // The frame being noted; the other is the last drawn one.
  TINT32 iCurrent;
  TBOOL bKeeping;
  TUINT32 auiReported[AGUI2DrawnTexts::MAX_REPORTED];
  TINT32 iNumReported;
};

Store s_oStore;

// FNV-1a, taken over 16-bit characters instead of bytes.
TUINT32 Hash(const TWCHAR* a_wszText)
{
  TUINT32 uiHash = 2166136261u;
  for (const TWCHAR* p = a_wszText; *p; p++) uiHash = (uiHash ^ TUINT32(*p)) * 16777619u;
  return uiHash;
}

TBOOL IsTagStart(TWCHAR a_wcChar)
{
  return (a_wcChar >= u'a' && a_wcChar <= u'z') || (a_wcChar >= u'A' && a_wcChar <= u'Z') || (a_wcChar >= u'0' && a_wcChar <= u'9') ||
         a_wcChar == u'{';
}

// Logged the first time the text is drawn.
void ReportUnfilledTag(const TWCHAR* a_wszText)
{
  const TUINT32 uiHash = Hash(a_wszText);
  for (TINT32 i = 0; i < s_oStore.iNumReported; i++)
    if (s_oStore.auiReported[i] == uiHash) return;
  if (s_oStore.iNumReported >= AGUI2DrawnTexts::MAX_REPORTED) return;
  s_oStore.auiReported[s_oStore.iNumReported++] = uiHash;
  TUtil::Log(TUtil::LogType_Warning, "AGUI2: a drawn text holds an unfilled tag: \"%s\"\n", UTF16ToUTF8(a_wszText).GetString());
}

}  // namespace drawntexts_detail

using namespace drawntexts_detail;

TBOOL AGUI2DrawnTexts::HasUnfilledTag(const TWCHAR* a_wszText)
{
  static constexpr TWCHAR kError[] = u"*ERROR*";
  for (const TWCHAR* p = a_wszText; p && *p; p++)
  {
    if (*p == u'%' && IsTagStart(p[1])) return TTRUE;
    // A mismatch stops the compare, so it does not read past the text's terminator.
    TINT32 i = 0;
    while (kError[i] && p[i] == kError[i]) i++;
    if (!kError[i]) return TTRUE;
  }
  return TFALSE;
}

void AGUI2DrawnTexts::Note(const TWCHAR* a_wszText, TUINT32 a_uiColour)
{
  if (!a_wszText || !a_wszText[0] || (a_uiColour >> 24) == 0) return;
  // Checked even while texts are not kept.
  if (HasUnfilledTag(a_wszText)) ReportUnfilledTag(a_wszText);
  if (s_oStore.bKeeping) s_oStore.aFrames[s_oStore.iCurrent].Add(a_wszText);
}

void AGUI2DrawnTexts::BeginFrame()
{
  Frame& rFrame = s_oStore.aFrames[s_oStore.iCurrent];
  rFrame.iNumTexts = 0;
  rFrame.iNumCharacters = 0;
}

void AGUI2DrawnTexts::EndFrame()
{
  // The frame just noted becomes the last one; the older one is emptied for reuse, so pointers
  // that GetText gave out for it must no longer be used.
  s_oStore.iCurrent ^= 1;
  BeginFrame();
}

void AGUI2DrawnTexts::SetKeeping(TBOOL a_bKeeping)
{
  s_oStore.bKeeping = a_bKeeping;
  if (a_bKeeping) return;
  for (Frame& rFrame : s_oStore.aFrames) rFrame.iNumTexts = rFrame.iNumCharacters = 0;
}

TBOOL AGUI2DrawnTexts::IsKeeping()
{
  return s_oStore.bKeeping;
}

TINT32 AGUI2DrawnTexts::GetNumTexts()
{
  return s_oStore.aFrames[s_oStore.iCurrent ^ 1].iNumTexts;
}

const TWCHAR* AGUI2DrawnTexts::GetText(TINT32 a_iIndex)
{
  const Frame& rLast = s_oStore.aFrames[s_oStore.iCurrent ^ 1];
  return a_iIndex >= 0 && a_iIndex < rLast.iNumTexts ? rLast.Text(a_iIndex) : TNULL;
}
