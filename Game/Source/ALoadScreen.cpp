/*
 * Runs the load screen's state and drawing. Create sets the elements up under the GUI root and
 * leaves them hidden; StartLoading or SetLoadingState then turns the screen on. While m_bIsLoading
 * is set, Update adds timer deltas to m_fSwitchTimer and moves the trail, and UpdateUI turns
 * m_iNumLit and m_iCurrentIndicator into the visibility and alpha of the icons. m_bHasPicture
 * decides whether the black background may show. Reset hides everything and clears that state.
 */
#include "ALoadScreen.h"

#include "GUI/AGUI2.h"
#include "GUI/AGUISystem.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Mod/AModEvents.h"
#include "Render/ARenderer.h"
#include "Locale/ALocaleManager.h"
#include "Tasks/ADevDriverTask.h"

using namespace Vorlen;

ALoadScreen g_oLoadScreen;

// Indicators take these in turn by index: 0, 2, 4, 6 and 8 get the first, 1, 3, 5 and 7 the
// second.
const char* const ALoadScreen::ms_LoadTextures[NUM_LOAD_TEXTURES] = {"Loader_Cow_01", "Loader_Cow_02"};

namespace {

constexpr TUINT32 kBackgroundColour = 0xFF000000;
const char* const kLoadingTextFont = "Rekord26";

// The loading text, or an empty one while the language has none.
const TWCHAR* LoadingText()
{
  static const TWCHAR s_wszEmpty[] = {0};
  const TWCHAR* wszText = ALocaleManager::FindString(ALoadScreen::LOADING_TEXT_STRING);
  return wszText ? wszText : s_wszEmpty;
}

void ForceFrame()
{
  if (ARenderer* pRenderer = ARenderer::GetSingleton()) pRenderer->ForceUpdate30FPS();
}

}  // namespace

ALoadScreen::ALoadScreen()
    : m_bIsLoading(TFALSE), m_bHasPicture(TFALSE), m_iNumLit(1), m_iCurrentIndicator(0), m_aTextureSections{}, m_fSwitchTimer(0.8f)
{
}

ALoadScreen::~ALoadScreen() = default;

// Each caller fires this before it changes m_bIsLoading, so a handler run inside Fire still reads
// the old value.
void ALoadScreen::FireLoadingChanged(TBOOL a_bLoading)
{
  ModEvent::ALoadScreen::LoadingChanged oEvent{a_bLoading};
  AModEvents::Fire(oEvent);
}

void ALoadScreen::Create()
{
  for (TUINT32 i = 0; i < NUM_LOAD_TEXTURES; i++)
  {
    TASSERT_MSG(m_aTextureSections[ i ] == TNULL, "ALoadScreen is already created");
    m_aTextureSections[i] = T2GUITextureSectionManager::GetTextureSection(ms_LoadTextures[i]);
    TASSERT_MSG(m_aTextureSections[ i ] != TNULL, "Unable to find texture section");
  }

  T2GUIElement* pRoot = AGUI2::GetSingleton() ? AGUI2::GetSingleton()->GetRootElement() : TNULL;
  TFLOAT fWidth = 0.0f;
  TFLOAT fHeight = 0.0f;
  if (pRoot) pRoot->GetDimensions(fWidth, fHeight);

  m_oBackground.SetDimensions(fWidth, fHeight);
  m_oBackground.SetColour(kBackgroundColour);
  m_oBackground.Hide();
  if (pRoot) pRoot->AddChildTail(m_oBackground);

  // The row starts a tenth of the way in and spaces nine icons over 80% of the width: at 900 wide,
  // x runs 90, 170 and so on to 730.
  TFLOAT fX = 0.1f * fWidth;
  for (TUINT32 j = 0; j < NUM_LOAD_INDICATORS; j++)
  {
    T2GUIRectangle& rIndicator = m_aIndicators[j];
    // Without its picture an indicator has no size.
    T2GUITextureSection* pSection = m_aTextureSections[j % NUM_LOAD_TEXTURES];
    if (pSection) rIndicator.SetDimensions(pSection->GetWidth(), pSection->GetHeight());
    rIndicator.SetTextureSection(pSection);
    rIndicator.SetAttachment(T2GUIATTACHMENT_BOTTOMLEFT, T2GUIATTACHMENT_BOTTOMLEFT);
    rIndicator.SetTransform(fX, -0.075f * fHeight, 0.0f);
    rIndicator.Hide();
    if (pRoot) pRoot->AddChildTail(rIndicator);
    fX += 0.8f * fWidth / TFLOAT(NUM_LOAD_INDICATORS);
  }

  T2GUIFont* pFont = T2GUIFontManager::FindFont(kLoadingTextFont);
  const TWCHAR* wszText = LoadingText();
  m_oLoadingText.Create(pFont, pFont ? pFont->GetTextWidth(wszText, 1.0f) : 0.0f);
  m_oLoadingText.SetScale(1.0f);
  m_oLoadingText.SetText(wszText);
  m_oLoadingText.SetAttachment(T2GUIATTACHMENT_BOTTOMCENTER, T2GUIATTACHMENT_BOTTOMCENTER);
  m_oLoadingText.SetTransform(0.0f, -0.08f * fHeight, 0.0f);
  m_oLoadingText.Hide();
  if (pRoot) pRoot->AddChildTail(m_oLoadingText);

  m_oTimer.Reset();
  m_fSwitchTimer = 0.8f;
}

void ALoadScreen::StartLoading(TINT32, TBOOL a_bRender)
{
  FireLoadingChanged(TTRUE);
  m_bIsLoading = TTRUE;
  // Tested before the flag is cleared below, so a picture set ahead of loading keeps the black
  // background hidden.
  if (!m_bHasPicture) m_oBackground.Show();
  m_oLoadingText.Show();
  m_iNumLit = 1;
  m_iCurrentIndicator = 0;
  m_bHasPicture = TFALSE;
  m_oTimer.Reset();
  m_fSwitchTimer = 0.0f;
  for (TUINT32 i = 0; i < NUM_LOAD_INDICATORS; i++) m_aIndicators[i].Show();
  m_oLoadingText.Show();
  UpdateUI(a_bRender);
  if (a_bRender) ADevDriverTask::Dev_OnLoadScreenStarted();
}

void ALoadScreen::SetLoadingState(TBOOL a_bLoading, TBOOL a_bRedraw)
{
  FireLoadingChanged(a_bLoading);
  m_bIsLoading = a_bLoading;
  if (!m_bHasPicture)
  {
    if (a_bLoading)
      m_oBackground.Show();
    else
      m_oBackground.Hide();
  }
  // With none lit, the UpdateUI below hides every icon; switching off passes false on, so no frame
  // is forced then.
  if (!a_bLoading) m_iNumLit = 0;
  if (a_bLoading)
    m_oLoadingText.Show();
  else
    m_oLoadingText.Hide();
  if (a_bRedraw) UpdateUI(a_bLoading);
}

void ALoadScreen::Update(TFLOAT, TBOOL a_bRender)
{
  if (!m_bIsLoading) return;
  m_oTimer.Update();
  m_fSwitchTimer += m_oTimer.GetDelta();
  if (m_fSwitchTimer >= ICON_SWITCH_INTERVAL)
  {
    // Set to zero rather than reduced by the interval: a blocking step of 1.3 s moves the trail
    // once, not three times, and the excess is dropped.
    m_fSwitchTimer = 0.0f;
    if (m_iNumLit < 3) m_iNumLit++;
    m_iCurrentIndicator = (m_iCurrentIndicator + 1) % TINT32(NUM_LOAD_INDICATORS);
    UpdateUI(a_bRender);
  }
}

// The current icon is fully opaque, the one behind it has alpha 0.5 and the one two behind 0.2, as
// far as m_iNumLit allows. The modulo wraps the tail: with three lit and current 0, icon 8 gets
// 0.5 since (8 + 1) % 9 is 0, and icon 7 gets 0.2.
void ALoadScreen::UpdateUI(TBOOL a_bRender)
{
  for (TINT32 i = 0; i < TINT32(NUM_LOAD_INDICATORS); i++)
  {
    T2GUIRectangle& rIndicator = m_aIndicators[i];
    if (m_iNumLit == 3 && (i + 2) % TINT32(NUM_LOAD_INDICATORS) == m_iCurrentIndicator)
    {
      rIndicator.SetAlpha(0.2f);
      rIndicator.Show();
    }
    else if (m_iNumLit >= 2 && (i + 1) % TINT32(NUM_LOAD_INDICATORS) == m_iCurrentIndicator)
    {
      rIndicator.SetAlpha(0.5f);
      rIndicator.Show();
    }
    else if (m_iNumLit >= 1 && i == m_iCurrentIndicator)
    {
      rIndicator.SetAlpha(1.0f);
      rIndicator.Show();
    }
    else
    {
      rIndicator.Hide();
    }
  }
  if (a_bRender) ForceFrame();
}

void ALoadScreen::ResetIndicators(TBOOL a_bRender)
{
  if (!m_bIsLoading) return;
  // The next switch in Update raises both the count and the position to 1, so the trail reappears
  // on the second icon.
  m_iNumLit = 0;
  m_iCurrentIndicator = 0;
  UpdateUI(a_bRender);
}

void ALoadScreen::RestartIndicators(TBOOL a_bRender)
{
  if (!m_bIsLoading) return;
  m_iNumLit = 1;
  m_iCurrentIndicator = 0;
  m_oTimer.Reset();
  m_fSwitchTimer = 0.0f;
  UpdateUI(a_bRender);
}

void ALoadScreen::SetPicture(const TPString8& a_rName, TBOOL a_bRender)
{
  if (a_rName.IsEmpty() || a_rName.GetString()[0] == '\0') return;
  if (AGUISystem* pGUISystem = AGUISystem::GetSingleton()) pGUISystem->SetPicture(a_rName);
  m_bHasPicture = TTRUE;
  m_oBackground.Hide();
  if (a_bRender) ForceFrame();
  ADevDriverTask::Dev_OnLoadScreenPicture();
}

void ALoadScreen::Reset()
{
  FireLoadingChanged(TFALSE);
  if (m_bHasPicture)
  {
    if (AGUISystem* pGUISystem = AGUISystem::GetSingleton())
    {
      pGUISystem->SetPicture(TPString8());
      pGUISystem->ResetPicture();
    }
  }
  m_bHasPicture = TFALSE;
  m_oTimer.Reset();
  // Already past the 0.4 s interval: if SetLoadingState turns loading on without StartLoading, the
  // next Update switches at once.
  m_fSwitchTimer = 0.8f;
  for (TUINT32 i = 0; i < NUM_LOAD_INDICATORS; i++) m_aIndicators[i].Hide();
  m_oBackground.Hide();
  m_oLoadingText.Hide();
  m_bIsLoading = TFALSE;
}

void ALoadScreen::RemoveElements()
{
  for (TUINT32 i = 0; i < NUM_LOAD_INDICATORS; i++) m_aIndicators[i].RemoveSelf();
  m_oBackground.RemoveSelf();
  m_oLoadingText.RemoveSelf();
}

void ALoadScreen::UpdateLoadingText()
{
  // Create sized the box to the text of that time, so the width is fitted again for the new one.
  m_oLoadingText.SetTextAndFitWidth(LoadingText());
}
