/*
 * Scrolls the credits up the screen while a voice track and then a music cue play. On insertion a
 * fixed pool of lines is allocated and the credits data is read into a pending list. Each update
 * moves due lines from the pending to the visible list, scrolls the visible ones and returns those
 * that have left the screen to the free list. The lists only link lines owned by the pool, so they
 * must be emptied before the pool is deleted. The state removes itself once nothing is pending or
 * visible, or on quit or cancel.
 */
#include "GameInterface/FrontEnd/ACreditsState.h"
#include "GameInterface/Stack/AStateInputMap.h"

#include "Assets/AAssetLoader.h"
#include "File/TKVZ.h"
#include "GUI/AGUI2.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "GameInterface/FrontEnd/AFrontEndMainMenuState2.h"
#include "Plugins/PPropertyParser/PBProperties.h"
#include "Presentation/Sequences/ASSeqController.h"
#include "Presentation/Sequences/ASSeqFade.h"
#include "Sound/AMusicManager.h"
#include "Sound/ASoundManager.h"
#include "Sound/AVoiceOverStreamer.h"
#include "Vorlen/T2String8.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS_NOINIT(ACreditsState)
TDEFINE_CLASS_RECORD(ACreditsState, AGameState, 0, 1)

TObject* ACreditsState::CreateTObject()
{
  void* pMem = TClassAllocate<ACreditsState>();
  // Created through the class system, the state assumes it was not started by a sequence and has
  // no black background.
  return pMem ? new (pMem) ACreditsState(TFALSE, TFALSE) : TNULL;
}

TObject* ACreditsState::CreateTObjectInPlace(void* a_pMem)
{
  return new (a_pMem) ACreditsState(TFALSE, TFALSE);
}

namespace {

// Multiplies the scroll speed and divides the gaps, so changing it alters the pace but not the
// spacing: 82.8 units per second times a long gap of about 0.543 s is 45 units, and a short gap is
// 30.
constexpr TFLOAT kCreditsSpeedFactor = 2.76f;

// The first kind among title, name and picture.
TUINT32 CreditsLineKind(TUINT32 a_uiFlags)
{
  // Masks out other bits such as LINE_BORROWED_TEXT, so the result can be compared with a single
  // kind.
  return a_uiFlags & (ACreditsState::LINE_TITLE | ACreditsState::LINE_NARROW_NAME | ACreditsState::LINE_WIDE_NAME | ACreditsState::LINE_PICTURE);
}

// An 8-bit text as 16-bit characters, new[].
TWCHAR* CreditsWideCopy(const char* a_szText)
{
  const TUINT32 uiLength = a_szText ? T2String8::Length(a_szText) : 0;
  TWCHAR* wszText = new TWCHAR[uiLength + 1];
  // The cast through TUINT8 stops characters above 127 from being sign-extended: 0xE9 becomes
  // 0x00E9, not 0xFFE9.
  for (TUINT32 i = 0; i < uiLength; i++) wszText[i] = TWCHAR(TUINT8(a_szText[i]));
  wszText[uiLength] = 0;
  return wszText;
}

}  // namespace

const TFLOAT ACreditsState::ms_fScrollSpeed = 30.0f * kCreditsSpeedFactor;
const TFLOAT ACreditsState::ms_fLongGap = 1.5f / kCreditsSpeedFactor;
const TFLOAT ACreditsState::ms_fShortGap = 1.0f / kCreditsSpeedFactor;

// Frees what the line owns. Borrowed text belongs to the locale data and is only forgotten, and
// the element is emptied of children and unlinked from its parent before it is deleted.
void ACreditsState::CreditLine::Destroy()
{
  if (!(m_uiFlags & LINE_BORROWED_TEXT)) delete[] m_wszText;
  m_wszText = TNULL;
  if (m_pElement)
  {
    while (T2GUIElement* pChild = m_pElement->ChildBegin()) pChild->RemoveSelf();
    m_pElement->RemoveSelf();
    delete m_pElement;
    m_pElement = TNULL;
  }
  m_uiFlags = 0;
}

ACreditsState::ACreditsState(TBOOL a_bFromSequence, TBOOL a_bBlackBackground)
    : m_pLinePool(TNULL), m_pTitleFont(TNULL), m_pNameFont(TNULL), m_fNextLineDelay(0.0f), m_iMusicCue(-1), m_bBlackBackground(a_bBlackBackground),
      m_bVoiceStarted(TFALSE), m_bFromSequence(a_bFromSequence), m_bFull(TFALSE)
{
}

ACreditsState::~ACreditsState()
{
  // Covers a state destroyed without OnRemoval; after a normal removal the pool is already gone
  // and this does nothing. The fonts are released after the text boxes that were created with
  // them.
  FreeLines();
  T2GUIFontManager::ReleaseFont(m_pTitleFont);
  T2GUIFontManager::ReleaseFont(m_pNameFont);
}

// Walks the properties in order and passes each title, name or picture to the reader, which takes
// over any text that is not borrowed. A "Names" array of three strings gives three lines. Reading
// stops when the reader returns TFALSE, and the count includes the line it refused.
TINT32 ACreditsState::ReadCredits(const PBProperties* a_pMain, t_LineReader a_pfnReader, void* a_pUserData)
{
  TINT32 iRead = 0;
  if (!a_pMain) return 0;
  for (const PBProperties::PBProperty* pProperty = a_pMain->Begin(); pProperty != a_pMain->End(); ++pProperty)
  {
    const PBPropertyName* pName = pProperty->GetName();
    const PBPropertyValue* pValue = pProperty->GetValue();
    if (!pName || !pValue) continue;
    LineSource oLine{0, TNULL, TFALSE, TNULL};
    if (*pName == "Title" || *pName == "Name")
    {
      oLine.m_uiFlags = *pName == "Title" ? LINE_TITLE : LINE_NARROW_NAME;
      if (pValue->GetType() == PBPropertyValue::Type::String)
        oLine.m_wszText = CreditsWideCopy(pValue->GetString());
      else
      {
        // Any other kind names a locale string.
        oLine.m_wszText = pValue->GetLocaleStringText();
        oLine.m_bBorrowed = TTRUE;
      }
      iRead++;
      if (!a_pfnReader(a_pUserData, oLine)) return iRead;
    }
    else if (*pName == "Names" && pValue->GetType() == PBPropertyValue::Type::Array)
    {
      const PBPropertyValueArray* pArray = pValue->GetArray();
      for (TUINT32 i = 0; pArray && i < pArray->GetSize(); i++)
      {
        const PBPropertyValue* pElement = pArray->GetValue(i);
        // Array entries that are not strings are skipped and not counted.
        if (!pElement || pElement->GetType() != PBPropertyValue::Type::String) continue;
        oLine = LineSource{LINE_NARROW_NAME, CreditsWideCopy(pElement->GetString()), TFALSE, TNULL};
        iRead++;
        if (!a_pfnReader(a_pUserData, oLine)) return iRead;
      }
    }
    else if (*pName == "Image" && pValue->GetType() == PBPropertyValue::Type::String)
    {
      oLine.m_uiFlags = LINE_PICTURE;
      // Points into the property data, so the reader has to use the name during the call; AddLine
      // looks up the texture at once and does not keep it.
      oLine.m_szPicture = pValue->GetString();
      iRead++;
      if (!a_pfnReader(a_pUserData, oLine)) return iRead;
    }
  }
  return iRead;
}

// Seconds to wait between showing one line and the next, depending on both kinds. A narrow name
// before a title waits 1.5 long gaps, about 0.815 s or 67.5 units of scrolling; a wide name before
// a title waits 2.5, or 112.5 units.
TFLOAT ACreditsState::GetLineGap(TUINT32 a_uiCurrent, TUINT32 a_uiNext)
{
  const TUINT32 uiCurrent = CreditsLineKind(a_uiCurrent);
  const TUINT32 uiNext = CreditsLineKind(a_uiNext);
  const TBOOL bNextName = uiNext == LINE_NARROW_NAME || uiNext == LINE_WIDE_NAME;
  if (uiCurrent == LINE_NARROW_NAME && bNextName) return ms_fShortGap;
  if (uiCurrent == LINE_WIDE_NAME && bNextName) return 1.5f * ms_fShortGap;
  if (uiCurrent == LINE_NARROW_NAME && uiNext == LINE_TITLE) return 1.5f * ms_fLongGap;
  if (uiCurrent == LINE_WIDE_NAME && uiNext == LINE_TITLE) return 2.5f * ms_fLongGap;
  // What remains: anything after a title, or before a picture, gets the long gap, and other pairs
  // such as a picture followed by a name get the short one.
  return (uiCurrent == LINE_TITLE || uiNext == LINE_PICTURE) ? ms_fLongGap : ms_fShortGap;
}

// Reader callback for ReadCredits: takes a line from the free list, builds its GUI element and
// queues it as pending. TFALSE means the pool is used up and ends the reading.
TBOOL ACreditsState::AddLine(void* a_pThis, const LineSource& a_rLine)
{
  ACreditsState* pThis = static_cast<ACreditsState*>(a_pThis);
  CreditLine* pLine = pThis->m_oFreeLines.IsEmpty() ? TNULL : pThis->m_oFreeLines.PopBack();
  if (!pLine)
  {
    // Ownership of the text came with the call, so a refused line has to free it here.
    if (!a_rLine.m_bBorrowed) delete[] a_rLine.m_wszText;
    if (!pThis->m_bFull) TUtil::Log(TUtil::LogType_Error, "ACreditsState: more than %d credit lines, the rest are left out\n", MAX_LINES);
    pThis->m_bFull = TTRUE;
    return TFALSE;
  }
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->GetDimensions(fWidth, fHeight);
  // The flag records who owns the text, and Destroy relies on it to decide whether to delete.
  pLine->m_uiFlags = a_rLine.m_uiFlags | (a_rLine.m_bBorrowed ? TUINT32(LINE_BORROWED_TEXT) : 0u);
  pLine->m_wszText = const_cast<TWCHAR*>(a_rLine.m_wszText);
  pLine->m_fMoved = 0.0f;
  if (a_rLine.m_uiFlags & LINE_PICTURE)
  {
    T2GUIRectangle* pPicture = new T2GUIRectangle;
    pPicture->SetTextureSectionAndSize(T2GUITextureSectionManager::GetTextureSection(a_rLine.m_szPicture));
    pLine->m_pElement = pPicture;
  }
  else
  {
    T2GUIFont* pFont = (a_rLine.m_uiFlags & LINE_TITLE) ? pThis->m_pTitleFont : pThis->m_pNameFont;
    const TWCHAR* wszText = pLine->m_wszText ? pLine->m_wszText : u"";
    if (!(a_rLine.m_uiFlags & LINE_TITLE))
    {
      const TFLOAT fTextWidth = pFont ? pFont->GetTextWidth(wszText, 1.0f) : 0.0f;
      // Names arrive marked narrow and are sorted here by measured width. With a GUI 640 wide the
      // limit is 576, so a name 600 wide becomes a wide one and GetLineGap gives it more room.
      pLine->m_uiFlags = (pLine->m_uiFlags & ~TUINT32(LINE_NARROW_NAME)) | (fTextWidth < 0.9f * fWidth ? LINE_NARROW_NAME : LINE_WIDE_NAME);
    }
    AGUI2TextBox* pText = new AGUI2TextBox;
    pText->Create(pFont, 0.9f * fWidth);
    pText->SetText(wszText);
    pLine->m_pElement = pText;
  }
  // The element's top edge sits on the bottom edge of the screen, so a line starts just out of
  // sight and ScrollLines moves it up from there.
  pLine->m_pElement->SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_TOPCENTER);
  pThis->m_oPendingLines.PushBack(pLine);
  return TTRUE;
}

// Uses the credits from the loaded library when the symbol really lies inside that library, and
// otherwise loads the credits file itself. If that fails too, no lines are queued and the first
// OnUpdate removes the state.
void ACreditsState::BuildLines()
{
  static const char s_szCredits[] = "credits";
  const PBProperties* pMain = static_cast<const PBProperties*>(AAssetLoader::GetSymbolAddress(s_szCredits, "Main", AAssetType_Library));
  TKVZ* pLoaded = AAssetLoader::GetAssetKVZ(AAssetType_Library);
  if (pMain && pLoaded && PBProperties::IsInside(pMain, *pLoaded))
  {
    ReadCredits(pMain, &ACreditsState::AddLine, this);
    return;
  }
  TString8 oPath;
  oPath.Format("Data/%s.kvz", s_szCredits);
  TKVZ oFile;
  if (oFile.Load(oPath, 0) != TKVZ::LOAD_OK)
  {
    TUtil::Log(TUtil::LogType_Warning, "ACreditsState: unable to load %s\n", oPath.GetString());
    return;
  }
  ReadCredits(PBProperties::GetMainFromKVZ(oFile), &ACreditsState::AddLine, this);
  // The file can be closed now because AddLine's lines keep copies of its plain strings, not
  // pointers into it.
  oFile.Close();
}

void ACreditsState::OnInsertion()
{
  m_bVoiceStarted = TFALSE;
  AGUI2* pGUI = AGUI2::GetSingleton();
  if (m_bBlackBackground && pGUI && pGUI->GetRootElement())
  {
    TFLOAT fWidth, fHeight;
    pGUI->GetDimensions(fWidth, fHeight);
    m_oBackground.SetDimensions(fWidth, fHeight);
    m_oBackground.SetColour(0xFF000000);
    pGUI->GetRootElement()->AddChildTail(m_oBackground);
  }
  GetHUDParams().SetFlags(0);
  // The pool, the free list and the fonts must be ready before BuildLines, since AddLine takes
  // lines from the free list and measures names with the fonts.
  m_pLinePool = new CreditLine[MAX_LINES];
  for (TINT32 i = 0; i < MAX_LINES; i++) m_oFreeLines.PushBack(&m_pLinePool[i]);
  if (!m_pTitleFont) m_pTitleFont = T2GUIFontManager::FindFont("Rekord26");
  if (!m_pNameFont) m_pNameFont = T2GUIFontManager::FindFont("Rekord18");
  BuildLines();
  // With no delay left, the first line appears in the first update.
  m_fNextLineDelay = 0.0f;
  if (AFrontEndMainMenuState2::ms_bIsInserted)
  {
    if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->StopBackgroundMusic();
  }
  else if (AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton())
  {
    pVoice->Unload(TTRUE);
    pVoice->Load("data/sound/FSB/QuestVO.fsb", TTRUE, TFALSE);
  }
  AGameState::OnInsertion();
}

void ACreditsState::OnActivate()
{
  AStateInputMap_Set(*this, "DialogInputMap");
  AGameState::OnActivate();
}

TBOOL ACreditsState::ProcessCommand(AInputCommand a_eCommand, const TInputInterface::InputEvent* a_pEvent, TBOOL& a_rbStop)
{
  if (a_eCommand == AInputCommand_Quit || a_eCommand == AInputCommand_Cancel)
  {
    Remove();
    return TTRUE;
  }
  return AGameState::ProcessCommand(a_eCommand, a_pEvent, a_rbStop);
}

// Works in two stages: the voice track is started once no play request is pending, and when it has
// finished the music cue follows. A negative m_iMusicCue means no cue has started, so a failed
// start is tried again in the next update.
void ACreditsState::UpdateSound()
{
  AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton();
  if (!pVoice) return;
  if (m_bVoiceStarted)
  {
    if (m_iMusicCue < 0 && !pVoice->IsPlaying() && !pVoice->IsPlayPending())
      if (ASoundManager* pSound = ASoundManager::GetSingleton()) m_iMusicCue = pSound->PlayCue(MUSIC_CUE);
    return;
  }
  if (pVoice->IsPlayPending()) return;
  pVoice->Stop();
  pVoice->PlaySubStream(VOICE_SUBSTREAM, TFALSE);
  m_bVoiceStarted = TTRUE;
}

void ACreditsState::ShowNextLine()
{
  if (m_oPendingLines.IsEmpty()) return;
  CreditLine* pLine = m_oPendingLines.PopFront();
  pLine->m_pElement->SetColour((pLine->m_uiFlags & LINE_TITLE) ? TITLE_COLOUR : 0xFFFFFFFF);
  m_oVisibleLines.PushBack(pLine);
  if (AGUI2* pGUI = AGUI2::GetSingleton())
    if (pGUI->GetRootElement()) pGUI->GetRootElement()->AddChildTail(*pLine->m_pElement);
  // The delay depends on the pair of lines, so it is set as this one appears. After the last line
  // it no longer matters, because OnUpdate checks for pending lines first.
  if (const CreditLine* pNext = m_oPendingLines.Head()) m_fNextLineDelay = GetLineGap(pLine->m_uiFlags, pNext->m_uiFlags);
}

void ACreditsState::ScrollLines(TFLOAT a_fDeltaTime)
{
  TFLOAT fWidth = 0.0f, fHeight = 0.0f;
  if (AGUI2* pGUI = AGUI2::GetSingleton()) pGUI->GetDimensions(fWidth, fHeight);
  const TFLOAT fStep = ms_fScrollSpeed * a_fDeltaTime;
  for (auto it = m_oVisibleLines.Begin(); it != m_oVisibleLines.End();)
  {
    CreditLine* pLine = &*it;
    pLine->m_fMoved += fStep;
    pLine->m_pElement->SetTranslation(0.0f, -pLine->m_fMoved);
    if (pLine->m_fMoved < pLine->m_pElement->GetHeight() + fHeight)
    {
      ++it;
      continue;
    }
    // The line is taken out of the visible list before it joins the free one, and Erase supplies
    // the next position, so the loop can continue. Its element stays allocated until FreeLines.
    it = m_oVisibleLines.Erase(it);
    pLine->m_pElement->RemoveSelf();
    m_oFreeLines.PushBack(pLine);
  }
}

TBOOL ACreditsState::OnUpdate(TFLOAT a_fDeltaTime)
{
  UpdateSound();
  // Checked before anything is shown, so credits that could not be loaded end the state at once.
  if (m_oPendingLines.IsEmpty() && m_oVisibleLines.IsEmpty())
  {
    Remove();
    return TTRUE;
  }
  m_fNextLineDelay -= a_fDeltaTime;
  // At most one line appears per update, and it takes part in this frame's scrolling.
  if (!m_oPendingLines.IsEmpty() && m_fNextLineDelay <= 0.0f) ShowNextLine();
  ScrollLines(a_fDeltaTime);
  return AGameState::OnUpdate(a_fDeltaTime);
}

// Unlinks all lines from the three lists before the pool holding them is destroyed, so no list is
// left pointing into freed memory. It can be called again, as the cleared pool pointer ends it
// early.
void ACreditsState::FreeLines()
{
  for (T2DList<CreditLine>* pList : {&m_oFreeLines, &m_oVisibleLines, &m_oPendingLines})
    while (!pList->IsEmpty()) pList->PopFront();
  if (!m_pLinePool) return;
  for (TINT32 i = 0; i < MAX_LINES; i++) m_pLinePool[i].Destroy();
  delete[] m_pLinePool;
  m_pLinePool = TNULL;
}

void ACreditsState::OnRemoval()
{
  if (m_bBlackBackground) m_oBackground.RemoveSelf();
  FreeLines();
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->StopCue(m_iMusicCue);
  // With the main menu inserted, its music was stopped in OnInsertion, so it is started again here
  // and a voice track still playing is cut off.
  if (AFrontEndMainMenuState2::ms_bIsInserted)
  {
    if (AMusicManager* pMusic = AMusicManager::GetSingleton()) pMusic->PlayBackgroundMusic(FRONTEND_MUSIC);
    AVoiceOverStreamer* pVoice = AVoiceOverStreamer::GetSingleton();
    if (pVoice && pVoice->IsPlaying()) pVoice->Stop();
  }
  // When a sequence started the credits, its fade is set to black as the state leaves.
  if (m_bFromSequence)
    if (ASSeqController* pSequences = ASSeqController::GetSingleton())
      if (ASSeqFade* pFade = pSequences->GetFade()) pFade->SetBlack(TTRUE);
  AGameState::OnRemoval();
}
