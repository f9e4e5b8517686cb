/*
 * Builds, updates and takes down the game's 2D GUI around one T2GUI context. OnCreate makes the
 * context and its renderer first, then opens fonts and texture sections, because the overlays and
 * the cursor draw on those. Each OnUpdate rewrites the texts of the overlays that are switched on,
 * moves the cursor and ticks the context. The overlay boxes and the cursor are members of this
 * task, so OnDestroy takes them out of the GUI tree before the context goes.
 */
#include "GUI/AGUI2.h"

#include <initializer_list>

#include "Assets/AAssetLoader.h"
#include "Assets/AMaterialLibraryManager.h"
#include "Cameras/ACamera.h"
#include "Cameras/ACameraManager.h"
#include "Core/TMemory.h"
#include "GUI/T2GUI.h"
#include "GUI/T2GUIContext.h"
#include "GUI/T2GUIFontManager.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Mod/AModEvents.h"
#include "Platform/DX8/AGUI2RendererDX8.h"
#include "Player/APlayerManager.h"
#include "Render/TRenderInterface.h"
#include "Sound/ASoundManager.h"
#include "UnitMovement/Steering/ASteer.h"
#include "Units/Core/AUnit.h"
#include "Vorlen/T2String16.h"
#include "Vorlen/TSystemManager.h"

using namespace Vorlen;

TDEFINE_CLASS(AGUI2, TTask, 0, 1)

TFLOAT AGUI2::ms_fMemoryRefreshTime = 10.0f;
TFLOAT AGUI2::ms_fFrameRateSampleTime = 0.0f;
TFLOAT AGUI2::ms_fFrameRateSample = 0.0f;

// Nothing of the GUI exists yet; OnCreate builds it. The text buffers start zeroed, so an overlay
// box created before its first update holds an empty string.
AGUI2::AGUI2()
    : m_pRootElement(TNULL),
      m_bCursorVisible(TFALSE),
      m_wszMemoryText{},
      m_wszFrameRateText{},
      m_wszPositionsText{},
      m_wszTexturesText{},
      m_bShowMemory(TFALSE),
      m_bShowFrameRate(TFALSE),
      m_bShowPositions(TFALSE),
      m_bShowTextures(TFALSE),
      m_pOverlayFont(TNULL)
{
}

AGUI2::~AGUI2() = default;

// The result must come from new, since OnDestroy deletes it through the context. A derived class
// can override this to supply another renderer.
T2GUIRenderer* AGUI2::CreateRenderer()
{
  return new AGUI2RendererDX8;
}

// The box is given its text buffer once, here. The update methods later format into that same
// buffer without calling SetText again, so the buffer has to stay at one address for as long as
// the box is used.
void AGUI2::CreateOverlay(AGUI2TextBox& a_rBox, T2GUIElement* a_pParent, T2GUIFont* a_pFont, TFLOAT a_fY, const TWCHAR* a_wszText,
                          TBOOL a_bShow)
{
  a_rBox.Create(a_pFont, OVERLAY_WIDTH);
  a_rBox.SetText(a_wszText);
  a_rBox.SetAttachment(T2GUIATTACHMENT_TOPLEFT, T2GUIATTACHMENT_TOPLEFT);
  a_rBox.SetTextAlign(T2GUIFont::TextAlign_Left);
  a_rBox.SetTransform(0.0f, a_fY, 0.0f);
  a_rBox.SetVisible(a_bShow);
  if (a_pParent) a_pParent->AddChildTail(a_rBox);
}

TBOOL AGUI2::OnCreate()
{
  T2GUIContext* pContext = T2GUI::CreateContext();
  if (pContext) pContext->SetRenderer(CreateRenderer());

  // Without a context the root stays null; the later steps check for that and the task still
  // reports success.
  m_pRootElement = pContext ? pContext->GetRootElement() : TNULL;
  UpdateRootDimensions();
  if (m_pRootElement) m_pRootElement->SetPostRenderCallback(&AGUI2::MainPostRenderCallback);

  // The fonts have to be open before FindFont below can look one up. The materials are updated
  // only when the texture section file did open.
  T2GUIFontManager::Open(FONTS_FILE);
  if (T2GUITextureSectionManager::Open(TEXTURE_SECTIONS_FILE, AAssetLoader::GetAssetKVZ(AAssetType_Startup)))
    T2GUITextureSectionManager::UpdateMaterials();

  T2GUIElement* pOverlay = pContext ? pContext->GetOverlayElement() : TNULL;
  m_pOverlayFont = T2GUIFontManager::FindFont("Rekord18");
  // The boxes are stacked 24 units apart: frame rate at 0, positions at 24, textures at 48, memory
  // at 72. Each takes its visibility from its switch, so a switch set before OnCreate is honoured.
  CreateOverlay(m_oFrameRateTextBox, pOverlay, m_pOverlayFont, 0.0f, m_wszFrameRateText, m_bShowFrameRate);
  CreateOverlay(m_oPositionsTextBox, pOverlay, m_pOverlayFont, 24.0f, m_wszPositionsText, m_bShowPositions);
  CreateOverlay(m_oTexturesTextBox, pOverlay, m_pOverlayFont, 48.0f, m_wszTexturesText, m_bShowTextures);
  CreateOverlay(m_oMemoryTextBox, pOverlay, m_pOverlayFont, 72.0f, m_wszMemoryText, m_bShowMemory);

  m_oMouseCursor.Create("Pointer_Up", "Pointer_Down", 0.5f);

  // Fired last, so that a mod handling it finds the root, the overlays and the cursor already
  // made.
  ModEvent::AGUI2::Created oEvent{this};
  AModEvents::Fire(oEvent);
  return TTRUE;
}

// Keeps one side of the root fixed and derives the other from the display's aspect. A 1920 x 1080
// display has aspect 1.778 and gives about 1067 x 600; 1280 x 1024 has 1.25 and gives 800 x 640.
// At exactly 4:3 both branches would give 800 x 600. The size does not follow the display by
// itself: this has to be called again after the display changes.
void AGUI2::UpdateRootDimensions()
{
  TFLOAT fAspect = DEFAULT_ASPECT;
  TRenderInterface* pRenderer = TRenderInterface::GetSingleton();
  const TRenderInterface::DISPLAYPARAMS* pParams = pRenderer && pRenderer->IsDisplayCreated() ? pRenderer->GetCurrentDisplayParams() : TNULL;
  // The height check keeps the division from meeting zero; the default aspect then stands.
  if (pParams && pParams->uiHeight > 0) fAspect = TFLOAT(pParams->uiWidth) / TFLOAT(pParams->uiHeight);
  if (!m_pRootElement) return;
  if (fAspect >= DEFAULT_ASPECT)
    m_pRootElement->SetDimensions(GUI_HEIGHT * fAspect, GUI_HEIGHT);
  else
    m_pRootElement->SetDimensions(GUI_WIDTH, GUI_WIDTH / fAspect);
}

void AGUI2::GetDimensions(TFLOAT& a_rWidth, TFLOAT& a_rHeight) const
{
  // Cleared first, so the caller gets defined values even when there is no root to ask.
  a_rWidth = a_rHeight = 0.0f;
  if (m_pRootElement) m_pRootElement->GetDimensions(a_rWidth, a_rHeight);
}

// The limits belong to the better band: 14.9 is red, 15 is yellow and 20 is already white.
TUINT32 AGUI2::FrameRateColour(TFLOAT a_fFPS)
{
  if (a_fFPS < 15.0f) return COLOUR_RED;
  if (a_fFPS < 20.0f) return COLOUR_YELLOW;
  return COLOUR_WHITE;
}

// Banded like the frame rate, with the limits in the better band: 19 free is red, 20 yellow, 50
// white.
TUINT32 AGUI2::FreeTexturesColour(TINT32 a_iFree)
{
  if (a_iFree < 20) return COLOUR_RED;
  if (a_iFree < 50) return COLOUR_YELLOW;
  return COLOUR_WHITE;
}

void AGUI2::UpdateMemoryText(TFLOAT a_fDeltaTime)
{
  // OnUpdate calls this only while the overlay is on, so the timer stands still while it is off.
  // The start value of 10 is past the limit and makes the first call refresh at once.
  ms_fMemoryRefreshTime += a_fDeltaTime;
  if (ms_fMemoryRefreshTime < 1.0f) return;
  ms_fMemoryRefreshTime = 0.0f;

  TMemory::GetMemory();
  TMemory::MemInfo oHeap;
  TMemory::GetMemInfo(oHeap, TNULL);
  // Zeroed, so the sound line reads 0 / 0 when there is no sound manager; the save figures below
  // start at zero for the same reason.
  ASoundManager::MemoryStats oSound = {};
  if (ASoundManager* pSound = ASoundManager::GetSingleton()) pSound->GetMemoryStats(&oSound);
  TUINT32 auiUsed[2] = {0, 0}, auiFree[2] = {0, 0};
  if (AHackedQuickSave* pQuickSave = AHackedQuickSave::GetSingleton())
  {
    // "Transient" is buffer 2, "Normal" buffer 0.
    const TINT32 aiBuffers[2] = {AHackedQuickSave::BUFFER_PROFILE, AHackedQuickSave::BUFFER_WORLD};
    for (TINT32 i = 0; i < 2; i++)
    {
      AHackedQuickSave::Buffer* pBuffer = pQuickSave->GetBuffer(aiBuffers[i]);
      if (!pBuffer) continue;
      auiUsed[i] = pBuffer->GetCursor();
      // The cursor marks how much of the buffer is in use, and the rest counts as free: size 1000
      // with the cursor at 300 shows 300 used and 700 free.
      auiFree[i] = pBuffer->GetSize() - pBuffer->GetCursor();
    }
  }
  T2String16::Format(m_wszMemoryText, MEMORY_TEXT_SIZE,
                     u"Mem Used: %u, Free: %u\nHoles: %u, Largest: %u\nSound: Sys: %u / %u\nSave: Transient Used: %u, Free: %u\nSave: "
                     u"Normal Used: %u, Free: %u",
                     oHeap.m_uiTotalUsed, oHeap.m_uiTotalFree, oHeap.m_uiNumHoles, oHeap.m_uiLargestHole, oSound.uiCurrentAlloced,
                     oSound.uiReserved, auiUsed[0], auiFree[0], auiUsed[1], auiFree[1]);
  // The text changed inside the buffer without a SetText call, so the box has to be told that its
  // measured size is out of date.
  m_oMemoryTextBox.SetDimensionsDirty();
}

void AGUI2::UpdateFrameRateText(TFLOAT a_fDeltaTime)
{
  ms_fFrameRateSampleTime += a_fDeltaTime;
  // Between samples the last value is kept and formatted again, which keeps the number readable.
  // Until the first sample is taken the line reads 0.00 in red.
  if (ms_fFrameRateSampleTime > 0.1f)
  {
    ms_fFrameRateSample = g_oSystemManager.GetFPS();
    ms_fFrameRateSampleTime = 0.0f;
  }
  T2String16::Format(m_wszFrameRateText, FRAME_RATE_TEXT_SIZE, u"FPS: %0.02f", double(ms_fFrameRateSample));
  m_oFrameRateTextBox.SetColour(FrameRateColour(ms_fFrameRateSample));
  m_oFrameRateTextBox.SetDimensionsDirty();
}

// Joins two optional parts on one line. Each part starts as an empty string and stays so when its
// source is absent: no player set, unit or steering for the player, no current camera for the
// other.
void AGUI2::UpdatePositionsText()
{
  TWCHAR wszPlayer[POSITIONS_TEXT_SIZE] = {};
  TWCHAR wszCamera[POSITIONS_TEXT_SIZE] = {};
  APlayerManager* pPlayers = APlayerManager::GetSingleton();
  AUnit* pUnit = pPlayers && pPlayers->GetCurrentPlayerSet() ? pPlayers->GetPlayerUnit(0) : TNULL;
  if (pUnit && pUnit->GetSteer())
  {
    TVector4 vPosition;
    pUnit->GetSteer()->GetPosition(vPosition);
    T2String16::Format(wszPlayer, POSITIONS_TEXT_SIZE, u"%s: (%0.02f, %0.02f, %0.02f)", u"Plyr", double(vPosition.x), double(vPosition.y),
                       double(vPosition.z));
  }
  ACameraManager* pCameras = ACameraManager::GetSingleton();
  if (ACamera* pCamera = pCameras ? pCameras->GetCurrentCamera() : TNULL)
  {
    // Basis vector 3 of the camera's matrix is used as its position. The three leading spaces are
    // added only when a player part stands before it.
    const TVector4& rPlace = pCamera->GetMatrix().AsBasisVector4(3);
    T2String16::Format(wszCamera, POSITIONS_TEXT_SIZE, u"%s%s: (%0.02f, %0.02f, %0.02f)", wszPlayer[0] ? u"   " : u"", u"Cam",
                       double(rPlace.x), double(rPlace.y), double(rPlace.z));
  }
  T2String16::Format(m_wszPositionsText, POSITIONS_TEXT_SIZE, u"%s%s", wszPlayer, wszCamera);
  m_oPositionsTextBox.SetDimensionsDirty();
}

void AGUI2::UpdateTexturesText()
{
  AMaterialLibraryManager* pLibraries = AMaterialLibraryManager::GetSingleton();
  // Without a library manager both counts are 0, and a free count of 0 also turns the line red.
  const TINT32 iFree = pLibraries ? pLibraries->GetNumFreeTextures() : 0;
  const TINT32 iUsed = pLibraries ? pLibraries->GetNumUsedTextures() : 0;
  T2String16::Format(m_wszTexturesText, TEXTURES_TEXT_SIZE, u"Textures: (F:%d,U:%d)/%d", iFree, iUsed, TOTAL_TEXTURES);
  m_oTexturesTextBox.SetColour(FreeTexturesColour(iFree));
  m_oTexturesTextBox.SetDimensionsDirty();
}

// The overlay texts and the cursor are brought up to date before the context ticks. An overlay
// that is off costs no formatting.
TBOOL AGUI2::OnUpdate(TFLOAT a_fDeltaTime)
{
  if (m_bShowMemory) UpdateMemoryText(a_fDeltaTime);
  if (m_bShowFrameRate) UpdateFrameRateText(a_fDeltaTime);
  if (m_bShowPositions) UpdatePositionsText();
  if (m_bShowTextures) UpdateTexturesText();
  m_oMouseCursor.Update();
  if (T2GUIContext* pContext = T2GUI::GetContext()) pContext->Tick(a_fDeltaTime);
  return TTRUE;
}

// Two things have to change together: the flag decides whether OnUpdate formats the text, the
// box's visibility whether it is drawn. After switching on, the old text stands until the next
// update; the other three switches work the same way.
void AGUI2::SetShowFrameRate(TBOOL a_bShow)
{
  m_bShowFrameRate = a_bShow;
  m_oFrameRateTextBox.SetVisible(a_bShow);
}

void AGUI2::SetShowPositions(TBOOL a_bShow)
{
  m_bShowPositions = a_bShow;
  m_oPositionsTextBox.SetVisible(a_bShow);
}

void AGUI2::SetShowTextures(TBOOL a_bShow)
{
  m_bShowTextures = a_bShow;
  m_oTexturesTextBox.SetVisible(a_bShow);
}

// The refresh timer did not run while the overlay was off, so on switching back the old figures
// can stand for up to a second.
void AGUI2::SetShowMemory(TBOOL a_bShow)
{
  m_bShowMemory = a_bShow;
  m_oMemoryTextBox.SetVisible(a_bShow);
}

void AGUI2::OnDestroy()
{
  // These are members, not elements the tree owns, so they leave it while the context still
  // exists.
  m_oMouseCursor.RemoveSelf();
  m_oFrameRateTextBox.RemoveSelf();
  m_oPositionsTextBox.RemoveSelf();
  m_oTexturesTextBox.RemoveSelf();
  m_oMemoryTextBox.RemoveSelf();
  // The overlays' font goes back before its file closes.
  T2GUIFontManager::ReleaseFont(m_pOverlayFont);
  m_pOverlayFont = TNULL;
  // The font has just been released, so no box may go on pointing at it.
  for (AGUI2TextBox* pBox : {&m_oFrameRateTextBox, &m_oPositionsTextBox, &m_oTexturesTextBox, &m_oMemoryTextBox}) pBox->SetFont(TNULL);
  T2GUIFontManager::Close(FONTS_FILE);
  T2GUITextureSectionManager::Close();
  if (T2GUIContext* pContext = T2GUI::GetContext())
  {
    // The renderer is reachable only through the context, so it is deleted first, and the pointer
    // is cleared before the context is destroyed.
    delete pContext->GetRenderer();
    pContext->SetRenderer(TNULL);
  }
  T2GUI::DestroyContext();
  m_pRootElement = TNULL;
  TTask::OnDestroy();
}

// A static callback has no object, so it finds the GUI through the singleton. The event goes out
// whether or not the cursor is shown, and before it is drawn, so what a mod draws there lies under
// the cursor.
void AGUI2::MainPostRenderCallback()
{
  ModEvent::AGUI2::PostRender oEvent;
  AModEvents::Fire(oEvent);
  AGUI2* pGUI = GetSingleton();
  // A cursor that was never created has no picture to draw.
  if (!pGUI || !pGUI->m_bCursorVisible || !pGUI->m_oMouseCursor.GetMouse()) return;
  pGUI->m_oMouseCursor.PreRender();
  pGUI->m_oMouseCursor.Render();
  pGUI->m_oMouseCursor.PostRender();
}

T2GUIRenderer* AGUI2::GetRenderer()
{
  return T2GUI::GetRenderer();
}

T2GUIContext* AGUI2::GetContext()
{
  return T2GUI::GetContext();
}
