/*
 * Ties the data-driven GUI to the game: it owns the screen with its contexts and factories, the
 * dialogs on it and the full-screen picture, and draws them on the renderer's GUI event.
 * CreateScreen builds the objects, LoadDefinitionFile gives the manager its dialog templates,
 * CreateDialog clones one onto the screen and DestroyScreen takes everything down, users before
 * the things they use. Work on the screen runs inside a TGUIMemoryScope, which switches the global
 * memory block. Texture changes mark the textures dirty, and the next Render with an open dialog
 * refreshes them.
 */
#include "GUI/AGUISystem.h"

#include "AMemory.h"
#include "Assets/AMaterialLibraryManager.h"
#include "File/TFile.h"
#include "GUI/AGUI2.h"
#include "GUI/AGUIAudioContext.h"
#include "GUI/AGUIInputContext.h"
#include "GUI/AGUISoundFactory.h"
#include "GUI/T2GUITextureSectionManager.h"
#include "Input/TInputDeviceMouse.h"
#include "Plugins/PGUI/PGUICore.h"
#include "Plugins/PGUI/PGUIMenuDialog.h"
#include "Plugins/PGUI/PGUIOwnerDraw.h"
#include "Plugins/PGUI/PGUITRDisplayContext.h"
#include "Plugins/PGUI/PGUITRFontFactory.h"
#include "Plugins/PGUI/PGUITRScreenRenderer.h"
#include "Plugins/PGUI/PGUITRTextureFactory.h"
#include "Plugins/PGUI/PGUITextBox.h"
#include "Plugins/PPropertyParser/PProperty.h"
#include "Plugins/PPropertyParser/PProperties.h"
#include "Render/ARenderer.h"
#include "Render/TRenderInterface.h"
#include "Render/TViewport.h"
#include "TGUI/TGUIManager.h"
#include "TGUI/TGUIMemory.h"
#include "TGUI/TGUIScreen.h"
#include "TGUI/TGUIWindow.h"
#include "Terrain/ATerrainInterface.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

TDEFINE_CLASS(AGUISystem, TTask, 0, 1)

namespace {

const char* const kGUISystemDialogLibrary = "gui_dialogs";
// The main dialog is the first entry; ToggleEditorDialogs looks it up to tell whether the
// definitions are loaded.
const char* const kGUISystemEditorDialogs[] = {"AInteriorNetworkPlacementDialog", "AInteriorNetworkPlacementDialog2"};

}  // namespace

// Memory

TMemory::MemBlock* AGUISystem::GetMemBlock()
{
  // Made on first use and then kept; if the creation fails, the next call tries again.
  static TMemory::MemBlock* s_pBlock = TNULL;
  if (!s_pBlock) s_pBlock = TMemory::GetMemory()->CreateMemBlock(MEMORY_BLOCK_SIZE, "TGUI", TNULL, 0);
  return s_pBlock;
}

// Scopes may nest, as when DestroyScreen calls DestroyDialog: each one puts back the block it
// found.
AGUISystem::TGUIMemoryScope::TGUIMemoryScope() : m_pPrevious(TNULL)
{
  TMemory::MemBlock* pBlock = GetMemBlock();
  m_pPrevious = pBlock ? TMemory::GetMemory()->SetGlobalBlock(pBlock) : TNULL;
}

AGUISystem::TGUIMemoryScope::~TGUIMemoryScope()
{
  if (m_pPrevious) TMemory::GetMemory()->SetGlobalBlock(m_pPrevious);
}

// Life

AGUISystem::AGUISystem()
    : m_apRenderObjects{},
      m_pDisplayContext(TNULL),
      m_pScreen(TNULL),
      m_apScreenRenderers{},
      m_pSoundFactory(TNULL),
      m_pAudioContext(TNULL),
      m_pInputContext(TNULL),
      m_bTexturesDirty(TFALSE),
      m_bDialogLibraryLoaded(TFALSE),
      m_bPointerInput(TFALSE),
      m_bBackgroundClearAllowed(TFALSE),
      m_iNumOwnerDrawListeners(0),
      m_apOwnerDraws{},
      m_apOwnerDrawListeners{},
      m_pPointerListener(TNULL)
{
  // A picture starts out visible, so it is hidden here until SetPicture shows one.
  m_oPicture.m_bVisible = TFALSE;
  // The listener has no object pointer; OnTextureChange finds the system through its singleton and
  // copes with there being none.
  AMaterialLibraryManager::SetTextureListener([](AMaterialLibraryManager::TextureChange a_eChange) { OnTextureChange(a_eChange); });
}

AGUISystem::~AGUISystem()
{
  // Cleared first, so that unloading the dialog library in DestroyScreen can't call back during
  // destruction.
  AMaterialLibraryManager::SetTextureListener(TNULL);
  // OnDestroy may have done all this already. DestroyScreen returns when there is no screen, and
  // the render objects are nulled once deleted, so repeating it does no harm.
  DestroyScreen();
  m_oRenderGUIListener.Disconnect();
  DestroyRenderObjects();
}

void AGUISystem::OnTextureChange(TINT32 a_eChange)
{
  AGUISystem* pGUISystem = GetSingleton();
  if (a_eChange == AMaterialLibraryManager::GUI_LIBRARIES_CHANGED)
  {
    // The texture sections are updated even when no GUI system exists.
    T2GUITextureSectionManager::UpdateMaterials();
    if (pGUISystem) pGUISystem->InvalidateTextures(TFALSE);
  }
  else if (pGUISystem)
    pGUISystem->InvalidateTextures(a_eChange == AMaterialLibraryManager::TEXTURES_DESTROYED);
}

TBOOL AGUISystem::OnCreate()
{
  if (ARenderer* pRenderer = ARenderer::GetSingleton())
    m_oRenderGUIListener.Connect(pRenderer->GetRenderGUIEmitter(), this, &OnRenderGUI, -32768);
  TRenderInterface* pRenderInterface = TRenderInterface::GetSingleton();
  // Without a display no render objects are made, yet creation still succeeds. Render then finds
  // no viewport and draws nothing.
  if (pRenderInterface && pRenderInterface->IsDisplayCreated())
  {
    const TRenderInterface::DISPLAYPARAMS* pParams = pRenderInterface->GetCurrentDisplayParams();
    for (TUINT32 i = 0; i < NUM_RENDER_OBJECTS; i++)
    {
      TViewport* pViewport = new (std::nothrow) TViewport(TTRUE);
      if (!pViewport) continue;
      pViewport->SetX(0.0f);
      pViewport->SetY(0.0f);
      // The size is read once, here; UpdateScale later takes it from the viewport.
      pViewport->SetWidth(TFLOAT(pParams->uiWidth));
      pViewport->SetHeight(TFLOAT(pParams->uiHeight));
      pViewport->SetMinZ(0.0f);
      pViewport->SetMaxZ(1.0f);
      pViewport->SetBackgroundColor(0, 0, 0, 0);
      // Only the first viewport may clear the background. The stored flag covers an
      // AllowBackgroundClear call made before this point.
      pViewport->AllowBackgroundClear(i == 0 && m_bBackgroundClearAllowed);
      pViewport->AllowDepthClear(TTRUE);
      pViewport->SetMemoryAllocatorBlock(AMemory::GetMemBlock(AMemory::POOL_Viewport));
      m_apRenderObjects[i] = new RenderObject(i, pViewport);
    }
  }
  return TTask::OnCreate();
}

void AGUISystem::OnDestroy()
{
  // The screen renderers were built on the render objects, so the screen goes before them.
  DestroyScreen();
  DestroyRenderObjects();
  m_oRenderGUIListener.Disconnect();
  TTask::OnDestroy();
}

void AGUISystem::DestroyRenderObjects()
{
  for (RenderObject*& rpObject : m_apRenderObjects)
  {
    delete rpObject;
    rpObject = TNULL;
  }
}

AGUISystem::RenderObject* AGUISystem::GetRenderObject(TUINT32 a_uiIndex) const
{
  TASSERT(a_uiIndex < NUM_RENDER_OBJECTS);
  // Null also comes back for a valid index whose slot OnCreate left empty.
  if (a_uiIndex >= NUM_RENDER_OBJECTS) return TNULL;
  return m_apRenderObjects[a_uiIndex];
}

void AGUISystem::AllowBackgroundClear(TBOOL a_bAllow)
{
  // Remembered for OnCreate, and applied at once below if the viewport already exists.
  m_bBackgroundClearAllowed = a_bAllow;
  if (RenderObject* pObject = m_apRenderObjects[0])
    if (TViewport* pViewport = pObject->GetViewport()) pViewport->AllowBackgroundClear(a_bAllow);
}

// The screen

TBOOL AGUISystem::CreateScreen()
{
  TGUIMemoryScope oScope;
  // An existing screen counts as success, so callers may call this each time they need one.
  if (m_pScreen) return TTRUE;
  TASSERT(AGUI2::IsSingletonCreated());
  // Without the game GUI there is no renderer to draw with.
  if (!AGUI2::IsSingletonCreated()) return TFALSE;
  PGUICore::Initialise();
  PProperties::SetupFreeList(0, 64);
  PProperties::PProperty::SetupFreeList(0, 64);

  // Comes first because the manager below takes its texture and font factories from the display
  // context.
  m_pDisplayContext = new PGUITRDisplayContext;
  m_pDisplayContext->Create(TRenderInterface::GetSingleton());
  m_pDisplayContext->SetRenderer(AGUI2::GetRenderer());

  m_pSoundFactory = new AGUISoundFactory;
  m_pAudioContext = new AGUIAudioContext;
  m_pInputContext = new AGUIInputContext;

  TGUIManager* pManager = TGUIManager::GetSingleton();
  // A manager that exists already is reused; DestroyScreen deletes the singleton in either case.
  if (!pManager) pManager = new TGUIManager;
  pManager->SetTextureFactory(m_pDisplayContext->GetTextureFactory());
  pManager->SetFontFactory(m_pDisplayContext->GetFontFactory());
  pManager->SetSoundFactory(m_pSoundFactory);
  TGUIManager::SetFontFallbackCallback(&PGUITRFontFactory::CreateFontFromEngineFont);
  pManager->GetActionMap().AddActions(0x1000A, 2);

  m_pScreen = new TGUIScreen;
  m_pScreen->SetDisplayContext(m_pDisplayContext);
  m_pScreen->SetAudioContext(m_pAudioContext);
  m_pScreen->SetInputContext(m_pInputContext);
  // The screen keeps this fixed size whatever the display; UpdateScale fits it to the viewport.
  m_pScreen->SetSize(SCREEN_WIDTH, SCREEN_HEIGHT);
  m_pScreen->SetFlags(TGUIWidget::STATE_VISIBLE, TGUIWidget::STATE_VISIBLE);

  for (TUINT32 i = 0; i < NUM_RENDER_OBJECTS; i++)
  {
    m_apScreenRenderers[i] = new PGUITRScreenRenderer(m_apRenderObjects[i]);
    m_apScreenRenderers[i]->SetScreen(m_pScreen);
  }
  UpdateScale();

  m_pPointerListener = new TGenericListener;
  // The system is passed as the listener's object and comes back as DrawPointer's first argument.
  m_pPointerListener->Connect(m_pScreen->GetFrameEmitter(), this, &DrawPointer, 0);
  TUtil::Log(TUtil::LogType_Info, "[TGUI] created the screen (%dx%d)\n", SCREEN_WIDTH, SCREEN_HEIGHT);
  return TTRUE;
}

void AGUISystem::DestroyScreen()
{
  if (!m_pScreen) return;
  TGUIMemoryScope oScope;
  // The listener is connected to the screen's emitter, so it goes before the screen.
  delete m_pPointerListener;
  m_pPointerListener = TNULL;
  // An open menu tree takes its dialogs back before the dialogs go.
  m_pScreen->ReleaseInputManagers();
  while (m_pScreen->GetChildren().Begin() != m_pScreen->GetChildren().End()) DestroyDialog(m_pScreen->GetChildren().Begin());
  for (PGUITRScreenRenderer*& rpRenderer : m_apScreenRenderers)
  {
    // Detached first, so that no renderer is left pointing to the screen deleted below.
    if (rpRenderer) rpRenderer->SetScreen(TNULL);
    delete rpRenderer;
    rpRenderer = TNULL;
  }
  m_pScreen->SetInputContext(TNULL);
  delete m_pScreen;
  m_pScreen = TNULL;

  TGUIManager::SetFontFallbackCallback(TNULL);
  delete TGUIManager::GetSingleton();
  TGUIMemory::SetUseArena(TTRUE);

  // The contexts and factories go only now, after the screen and the manager that were given
  // pointers to them.
  delete m_pInputContext;
  delete m_pAudioContext;
  delete m_pSoundFactory;
  delete m_pDisplayContext;
  // Unloaded after the display context, whose texture factory looked up textures in the material
  // libraries.
  if (m_bDialogLibraryLoaded)
  {
    if (AMaterialLibraryManager* pLibraries = AMaterialLibraryManager::GetSingleton())
      pLibraries->UnloadLibrary(TPString8(kGUISystemDialogLibrary), TTRUE);
    m_bDialogLibraryLoaded = TFALSE;
  }
  m_pInputContext = TNULL;
  m_pAudioContext = TNULL;
  m_pSoundFactory = TNULL;
  m_pDisplayContext = TNULL;
  // DestroyDialog has already deleted the listeners of the dialogs it removed.
  m_iNumOwnerDrawListeners = 0;
}

TBOOL AGUISystem::LoadDefinitionFile(const char* a_szPath)
{
  TGUIMemoryScope oScope;
  if (!m_pScreen || !a_szPath) return TFALSE;
  // Opened only to check that the file exists: it is destroyed unread, and the manager gets the
  // path.
  TFile* pFile = TFile::Create(TString8(a_szPath), 1);
  if (!pFile)
  {
    TUtil::Log(TUtil::LogType_Warning, "[TGUI] no definition file '%s'\n", a_szPath);
    return TFALSE;
  }
  pFile->Destroy();
  // Loaded once per screen, before RefreshTextures looks for the textures that the definitions
  // name.
  if (!m_bDialogLibraryLoaded)
  {
    if (AMaterialLibraryManager* pLibraries = AMaterialLibraryManager::GetSingleton())
      pLibraries->LoadLibrary(TPString8(kGUISystemDialogLibrary), TNULL, TTRUE);
    m_bDialogLibraryLoaded = TTRUE;
  }
  // The arena is on only while the definitions are read; the clones CreateDialog makes later are
  // allocated with it off.
  TGUIMemory::SetUseArena(TTRUE);
  const TBOOL bResult = TGUIManager::GetSingleton()->LoadDefinitionFile(TString8(a_szPath));
  TGUIMemory::SetUseArena(TFALSE);
  m_pDisplayContext->GetTextureFactory()->RefreshTextures();
  LogTextures(a_szPath, bResult);
  return bResult;
}

// Has to run after RefreshTextures, which binds the entries. With 12 known names of which 10 are
// bound, it logs two warnings and "10/12".
void AGUISystem::LogTextures(const char* a_szPath, TBOOL a_bResult)
{
  PGUITRTextureFactory* pTextures = m_pDisplayContext->GetTextureFactory();
  TINT32 iKnown = 0, iFound = 0;
  for (TUINT16 i = pTextures->GetFirstTextureID(); i != TGUITextureFactory::NO_TEXTURE; i = pTextures->GetNextTextureID(i))
  {
    if (!pTextures->IsValidTexture(i)) continue;
    iKnown++;
    if (pTextures->GetEntry(i)->IsBound())
      iFound++;
    else
      TUtil::Log(TUtil::LogType_Warning, "[TGUI] texture '%s' isn't in the material libraries\n", pTextures->GetTextureName(i).GetString());
  }
  TUtil::Log(TUtil::LogType_Info, "[TGUI] loaded '%s': %d, %d/%d textures found\n", a_szPath, a_bResult ? 1 : 0, iFound, iKnown);
}

// Dialogs

TGUIWidget* AGUISystem::CreateDialog(const TPString8& a_rName)
{
  TGUIMemoryScope oScope;
  TGUIManager* pManager = TGUIManager::GetSingleton();
  if (!m_pScreen || !pManager) return TNULL;
  TGUIWidget* pClone = TNULL;
  TNodeList<TGUIManager::DialogEntry>& rDialogs = pManager->GetDialogs();
  for (TGUIManager::DialogEntry* pEntry = rDialogs.Begin(); pEntry != rDialogs.End(); pEntry = pEntry->Next())
  {
    if (pEntry->GetWidget() && pEntry->GetWidget()->GetName() == a_rName)
    {
      // The template stays with the manager, so one name can be opened several times. Of templates
      // with equal names, the first is used.
      pClone = pEntry->GetWidget()->Clone();
      break;
    }
  }
  if (!pClone) return TNULL;
  m_pDisplayContext->GetTextureFactory()->RefreshTextures();
  m_pScreen->AddChild(pClone, TFALSE);
  pClone->UpdateSize(0xFFFF, 0xFFFF);
  pClone->Layout();
  // The type check is what allows the cast. Menu dialogs get no generated focus map.
  if (pClone->IsA(&TGetClass(TGUIWindow)) && !pClone->IsA(&TGetClass(PGUIMenuDialog))) BuildFocusMap(static_cast<TGUIWindow*>(pClone));
  ConnectOwnerDrawListeners(pClone);
  // Focus comes last, when the focus map and its default widget are already in place.
  m_pScreen->SetFocus(pClone, TFALSE);
  return pClone;
}

// Takes ownership of the dialog and deletes it, so the caller's pointer is invalid afterwards.
// Null does nothing.
void AGUISystem::DestroyDialog(TGUIWidget* a_pWidget)
{
  if (!m_pScreen || !a_pWidget) return;
  TGUIMemoryScope oScope;
  // Has to happen while the panels still exist and hang in the tree, because the search goes by
  // their ancestors.
  DisconnectOwnerDrawListeners(a_pWidget);
  // Moves the focus to the screen itself, whichever dialog had it, so that it can't point into the
  // deleted one.
  if (m_pScreen->GetFocus() && m_pScreen->GetFocus() != m_pScreen) m_pScreen->SetFocus(m_pScreen, TTRUE);
  m_pScreen->RemoveChild(a_pWidget);
  delete a_pWidget;
}

namespace {

// The arrays run in parallel: index i gives one widget and the centre of that widget in window
// coordinates.
struct GUISystemFocusCandidates
{
  TGUIWindow* pWindow;
  TGUIWidget** apWidgets;
  TINT32* aiX;
  TINT32* aiY;
  TINT32 iCount;
};

void GUISystemCollectCandidate(TGUIWidget* a_pWidget, void* a_pUser)
{
  GUISystemFocusCandidates* pCandidates = static_cast<GUISystemFocusCandidates*>(a_pUser);
  // Once the arrays are full, further widgets are left out of the focus map.
  if (a_pWidget == pCandidates->pWindow || pCandidates->iCount >= AGUISystem::MAX_FOCUS_CANDIDATES) return;
  if (!a_pWidget->CanFocus() || !a_pWidget->IsEnabledAndVisible()) return;
  // Starts from half the size and adds each position up to, but not including, the window. A 40 x
  // 20 widget at (10, 30) in a panel at (100, 50) gets the centre (130, 90).
  TINT32 iX = a_pWidget->GetWidth() / 2, iY = a_pWidget->GetHeight() / 2;
  for (const TGUIWidget* p = a_pWidget; p && p != pCandidates->pWindow; p = p->GetParent())
  {
    iX += p->GetX();
    iY += p->GetY();
  }
  pCandidates->apWidgets[pCandidates->iCount] = a_pWidget;
  pCandidates->aiX[pCandidates->iCount] = iX;
  pCandidates->aiY[pCandidates->iCount] = iY;
  pCandidates->iCount++;
}

}  // namespace

// Works out where the focus goes in each direction by comparing the centres of all focusable
// widgets in pairs. Every widget gets the best-scoring one on each side, and the window gets its
// topmost widget as the default.
void AGUISystem::BuildFocusMap(TGUIWindow* a_pWindow)
{
  // A window that already has neighbours keeps them.
  if (!a_pWindow || a_pWindow->GetNumNeighbours() > 0) return;
  struct Scratch
  {
    TGUIWidget* apWidgets[MAX_FOCUS_CANDIDATES];
    TINT32 aiX[MAX_FOCUS_CANDIDATES];
    TINT32 aiY[MAX_FOCUS_CANDIDATES];
  };
  Scratch* pScratch = new Scratch;
  GUISystemFocusCandidates oCandidates{a_pWindow, pScratch->apWidgets, pScratch->aiX, pScratch->aiY, 0};
  a_pWindow->ForEachWidget(&GUISystemCollectCandidate, TNULL, TNULL, &oCandidates);

  TINT32 iInitial = -1;
  for (TINT32 i = 0; i < oCandidates.iCount; i++)
  {
    // The topmost centre wins, then the leftmost; on a full tie the widget visited first stays.
    if (iInitial < 0 || oCandidates.aiY[i] < oCandidates.aiY[iInitial] ||
        (oCandidates.aiY[i] == oCandidates.aiY[iInitial] && oCandidates.aiX[i] < oCandidates.aiX[iInitial]))
      iInitial = i;
    // Relies on the four directions being consecutive values from north to west.
    for (TINT32 iDirection = TGUIWidget::DIRECTION_NORTH; iDirection <= TGUIWidget::DIRECTION_WEST; iDirection++)
    {
      TINT32 iBest = -1, iBestScore = 0;
      for (TINT32 k = 0; k < oCandidates.iCount; k++)
      {
        if (k == i) continue;
        const TINT32 iDX = oCandidates.aiX[k] - oCandidates.aiX[i];
        const TINT32 iDY = oCandidates.aiY[k] - oCandidates.aiY[i];
        TINT32 iAlong, iAcross;
        switch (iDirection)
        {
          // Y grows downwards, so north is a negative difference. iAlong is the distance in the
          // wanted direction, iAcross the offset to the side.
          case TGUIWidget::DIRECTION_NORTH: iAlong = -iDY, iAcross = iDX; break;
          case TGUIWidget::DIRECTION_EAST: iAlong = iDX, iAcross = iDY; break;
          case TGUIWidget::DIRECTION_SOUTH: iAlong = iDY, iAcross = iDX; break;
          default: iAlong = -iDX, iAcross = iDY; break;
        }
        // Only centres strictly on the wanted side qualify.
        if (iAlong <= 0) continue;
        // Sideways offset costs three times as much as distance: going east, a widget 100 away in
        // line scores 100 and beats one 40 away but 30 lower, which scores 40 + 90 = 130.
        const TINT32 iScore = TINT32(TFLOAT(iAlong) + 3.0f * TFLOAT(iAcross < 0 ? -iAcross : iAcross));
        if (iBest < 0 || iScore < iBestScore)
        {
          iBest = k;
          iBestScore = iScore;
        }
      }
      // With nothing on that side, no neighbour is set.
      if (iBest >= 0) a_pWindow->SetNeighbour(oCandidates.apWidgets[i], iDirection, oCandidates.apWidgets[iBest]);
    }
  }
  if (iInitial >= 0) a_pWindow->SetDefaultFocus(oCandidates.apWidgets[iInitial]);
  delete pScratch;
}

namespace {

// Carries the system and the adding function through the void* of ForEachWidget, as the callbacks
// capture nothing.
struct GUISystemOwnerDrawWalk
{
  AGUISystem* pSystem;
  void (*fAdd)(AGUISystem*, PGUIOwnerDraw*);
};

}  // namespace

void AGUISystem::ConnectOwnerDrawListeners(TGUIWidget* a_pWidget)
{
  GUISystemOwnerDrawWalk oWalk{this, [](AGUISystem* a_pSystem, PGUIOwnerDraw* a_pPanel) {
                                 // Panels beyond the limit get no listener, so OnOwnerDrawRender
                                 // isn't called for them.
                                 if (a_pSystem->m_iNumOwnerDrawListeners >= MAX_OWNER_DRAWS) return;
                                 TGenericListener* pListener = new TGenericListener;
                                 pListener->Connect(a_pPanel->GetRenderEmitter(), a_pPanel, &OnOwnerDrawRender, 0);
                                 // The panel and its listener share an index in two arrays;
                                 // DisconnectOwnerDrawListeners relies on that.
                                 a_pSystem->m_apOwnerDraws[a_pSystem->m_iNumOwnerDrawListeners] = a_pPanel;
                                 a_pSystem->m_apOwnerDrawListeners[a_pSystem->m_iNumOwnerDrawListeners] = pListener;
                                 a_pSystem->m_iNumOwnerDrawListeners++;
                               }};
  a_pWidget->ForEachWidget(
      [](TGUIWidget* a_pVisited, void* a_pUser) {
        if (!a_pVisited->IsA(&TGetClass(PGUIOwnerDraw))) return;
        GUISystemOwnerDrawWalk* pWalk = static_cast<GUISystemOwnerDrawWalk*>(a_pUser);
        pWalk->fAdd(pWalk->pSystem, static_cast<PGUIOwnerDraw*>(a_pVisited));
      },
      TNULL, TNULL, &oWalk);
}

void AGUISystem::DisconnectOwnerDrawListeners(TGUIWidget* a_pWidget)
{
  // Goes backwards because a removed slot is filled with the last entry, which has been checked by
  // then. Removing slot 1 of 4 moves entry 3 there and leaves a count of 3.
  for (TINT32 i = m_iNumOwnerDrawListeners - 1; i >= 0; i--)
  {
    PGUIOwnerDraw* pPanel = m_apOwnerDraws[i];
    if (pPanel != a_pWidget && !pPanel->HasAncestor(a_pWidget)) continue;
    delete m_apOwnerDrawListeners[i];
    m_iNumOwnerDrawListeners--;
    m_apOwnerDraws[i] = m_apOwnerDraws[m_iNumOwnerDrawListeners];
    m_apOwnerDrawListeners[i] = m_apOwnerDrawListeners[m_iNumOwnerDrawListeners];
    m_apOwnerDraws[m_iNumOwnerDrawListeners] = TNULL;
    m_apOwnerDrawListeners[m_iNumOwnerDrawListeners] = TNULL;
  }
}

TBOOL AGUISystem::OnOwnerDrawRender(void* a_pPanel, void*, void* a_pData)
{
  // The emitter's data is an integer carried in the pointer, not an address to read.
  static_cast<PGUIOwnerDraw*>(a_pPanel)->InvokeOwner(reinterpret_cast<uintptr_t>(a_pData));
  return TTRUE;
}

TBOOL AGUISystem::ToggleEditorDialogs()
{
  // Any open dialog counts, not just the editor's, and closing takes the whole screen down.
  if (m_pScreen && m_pScreen->GetChildren().Begin() != m_pScreen->GetChildren().End())
  {
    DestroyScreen();
    return TTRUE;
  }
  if (!CreateScreen()) return TFALSE;
  TGUIManager* pManager = TGUIManager::GetSingleton();
  // DestroyScreen deletes the manager along with the screen, so opening again after a close looks
  // here for a fresh load.
  if (!pManager->FindDialog(TPString8(kGUISystemEditorDialogs[0]), 0)) LoadDefinitionFile("Data/GUI/main.gui");
  // The main dialog opens last and so takes the focus.
  TBOOL bOpened = TTRUE;
  // CreateDialog stands first in the condition, so the remaining dialogs still open after one
  // fails; the result is then false.
  for (TINT32 i = TINT32(sizeof(kGUISystemEditorDialogs) / sizeof(kGUISystemEditorDialogs[0])) - 1; i >= 0; i--)
    bOpened = CreateDialog(TPString8(kGUISystemEditorDialogs[i])) != TNULL && bOpened;
  return bOpened;
}

// Input

TBOOL AGUISystem::ProcessInput(const TInputInterface::InputEvent* a_pEvent)
{
  // With no dialog open, all input is left to the game.
  if (!m_pScreen || !a_pEvent || m_pScreen->GetChildren().Begin() == m_pScreen->GetChildren().End()) return TFALSE;
  TGUIMemoryScope oScope;
  if (!m_bPointerInput)
  {
    if (m_pScreen->ProcessInputEvent(a_pEvent)) return TTRUE;
    TGUIManager* pManager = TGUIManager::GetSingleton();
    // An event bound to a GUI action is consumed even when no widget used it, so the game doesn't
    // react to it as well.
    return pManager && pManager->GetActionMap().GetActions(a_pEvent->GetDoodad()) != 0;
  }
  TInputDevice* pSource = a_pEvent->GetSource();
  if (pSource && pSource->IsA(&TGetClass(TInputDeviceMouse)))
  {
    const TBOOL bHandled = m_pScreen->ProcessInputEvent(a_pEvent);
    // Pointer motion is never consumed: the camera and the game see it.
    if (a_pEvent->GetDoodad() == TInputDeviceMouse::AXIS_CURSOR) return TFALSE;
    // A mouse event over any widget is consumed even if unhandled, which keeps clicks on a dialog
    // from reaching the game behind it.
    return bHandled || m_pScreen->GetPointerWidget() != m_pScreen;
  }
  TGUIWidget* pFocus = m_pScreen->GetFocus();
  // A focused text box takes all other input, so that typing doesn't trigger game commands.
  // Without one, such input goes to the game.
  if (pFocus && pFocus->IsA(&TGetClass(PGUITextBox)))
  {
    m_pScreen->ProcessInputEvent(a_pEvent);
    return TTRUE;
  }
  return TFALSE;
}

// Textures and pictures

void AGUISystem::InvalidateTextures(TBOOL a_bReleaseNow)
{
  if (!m_pScreen || !m_pDisplayContext) return;
  // Destroyed textures have to be let go at once; waiting for the next Render would leave the
  // entries holding them until then.
  if (a_bReleaseNow)
  {
    PGUITRTextureFactory* pTextures = m_pDisplayContext->GetTextureFactory();
    for (TUINT16 i = pTextures->GetFirstTextureID(); i != TGUITextureFactory::NO_TEXTURE; i = pTextures->GetNextTextureID(i))
      if (PGUITRTexture* pEntry = pTextures->GetEntry(i))
        if (!pEntry->GetName().IsEmpty()) pEntry->Release();
  }
  // The refresh itself waits for Render, so several changes in between cost only one.
  m_bTexturesDirty = TTRUE;
}

void AGUISystem::SetPicture(const TPString8& a_rName)
{
  if (a_rName.IsEmpty())
  {
    m_oPicture.Unload();
    // Unload clears the name only of a loaded picture, so the name of one that failed to load is
    // cleared here.
    m_oPicture.SetName(a_rName);
    m_oPicture.m_bVisible = TFALSE;
    return;
  }
  // Showing the same name again does nothing, so a slideshow looping over one picture doesn't
  // reload it.
  if (a_rName == m_oPicture.GetName()) return;
  if (ATerrainInterface* pTerrain = ATerrainInterface::GetSingleton()) pTerrain->WaitUntilLoaded();
  m_oPicture.SetName(a_rName);
  m_oPicture.Unload();
  // Unload forgets the name.
  m_oPicture.SetName(a_rName);
  m_oPicture.Load();
  // Set even if the load failed; with no quads the picture then draws nothing.
  m_oPicture.m_bVisible = TTRUE;
}

void AGUISystem::ResetPicture()
{
  m_oPicture.Unload();
  m_oPicture.SetName(TPString8());
}

// Drawing

TBOOL AGUISystem::OnRenderGUI(void* a_pSystem, void*, void* a_pData)
{
  AGUISystem* pSystem = static_cast<AGUISystem*>(a_pSystem);
  if (a_pData && *static_cast<TINT32*>(a_pData) != 0) return TTRUE;
  // Drawn before the screen, so that the dialogs lie over the picture.
  pSystem->m_oPicture.Render();
  if (pSystem->m_pScreen) pSystem->Render();
  return TTRUE;
}

void AGUISystem::Render()
{
  // Without a dialog the dirty mark stays set and is dealt with once one is open.
  if (!m_pScreen || m_pScreen->GetChildren().Begin() == m_pScreen->GetChildren().End()) return;
  TGUIMemoryScope oScope;
  if (m_bTexturesDirty)
  {
    m_pDisplayContext->GetTextureFactory()->RefreshTextures();
    m_bTexturesDirty = TFALSE;
  }
  // Repeated for each drawing, so that a changed GUI or viewport size is followed.
  UpdateScale();
  PGUITRScreenRenderer* pRenderer = m_apScreenRenderers[0];
  TViewport* pViewport = m_apRenderObjects[0] ? m_apRenderObjects[0]->GetViewport() : TNULL;
  if (!pRenderer || !pViewport) return;
  // Runs the renderer's four stages by hand, in this order, on the first render object only.
  PGUITRScreenRenderer::OnBegin(pRenderer, pViewport, 0);
  PGUITRScreenRenderer::OnBeginRender(pRenderer, pViewport, 0);
  PGUITRScreenRenderer::OnRender(pRenderer, pViewport, 0);
  PGUITRScreenRenderer::OnEndRender(pRenderer, pViewport, 0);
}

// Maps in two steps: the scales take screen units to viewport pixels, and the base transform takes
// pixels to the units of the game GUI's root element, whose origin is at its centre.
void AGUISystem::UpdateScale()
{
  TViewport* pViewport = m_apRenderObjects[0] ? m_apRenderObjects[0]->GetViewport() : TNULL;
  AGUI2* pGUI = AGUI2::GetSingleton();
  T2GUIElement* pRoot = pGUI ? pGUI->GetRootElement() : TNULL;
  if (!pViewport || !pRoot || !m_pDisplayContext) return;
  const TFLOAT fViewportWidth = pViewport->GetWidth(), fViewportHeight = pViewport->GetHeight();
  // Both sizes are divisors below.
  if (fViewportWidth <= 0.0f || fViewportHeight <= 0.0f) return;
  TFLOAT fRootWidth = 0.0f, fRootHeight = 0.0f;
  pRoot->GetDimensions(fRootWidth, fRootHeight);
  m_pDisplayContext->SetScaleX(fViewportWidth / TFLOAT(SCREEN_WIDTH));
  m_pDisplayContext->SetScaleY(fViewportHeight / TFLOAT(SCREEN_HEIGHT));
  T2GUITransform oBase;
  // With a root of 800 x 600 and a viewport of 1600 x 1200, the factor is 0.5 and the offset
  // (-400, -300): pixel (0, 0) lands on (-400, -300) and (1600, 1200) on (400, 300).
  oBase.Set(TVector2(fRootWidth / fViewportWidth, 0.0f), TVector2(0.0f, fRootHeight / fViewportHeight),
            TVector2(fRootWidth * -0.5f, fRootHeight * -0.5f));
  m_pDisplayContext->SetBaseTransform(oBase);
}

TBOOL AGUISystem::DrawPointer(void* a_pSystem, void* a_pScreen, void* a_pData)
{
  // The frame emitter passes an integer in the pointer, and the pointer is drawn only for the
  // value 1.
  if (reinterpret_cast<uintptr_t>(a_pData) != 1) return TTRUE;
  TGUIScreen* pScreen = static_cast<AGUISystem*>(a_pSystem)->m_pScreen;
  if (!pScreen || !pScreen->IsCursorVisible() || !pScreen->GetDisplayContext()) return TTRUE;
  TGUIDisplayContext* pContext = pScreen->GetDisplayContext();
  const TColor oWhite(255, 255, 255, 255), oBlack(0, 0, 0, 255);
  const TINT32 iX = pScreen->GetPointerX(), iY = pScreen->GetPointerY();
  // Builds a triangle from 16 rows with the tip at the pointer position. Row i is 2i/3 wide, so
  // row 9 spans 6 and row 15 spans 10; that last row is black and closes the outline.
  for (TINT32 i = 0; i < 16; i++) pContext->DrawLine(iX, iY + i, iX + (2 * i) / 3, iY + i, i == 15 ? oBlack : oWhite);
  // The left and slanted edges lie one unit outside the white rows.
  pContext->DrawLine(iX - 1, iY, iX - 1, iY + 16, oBlack);
  pContext->DrawLine(iX, iY - 1, iX + 12, iY + 13, oBlack);
  return TTRUE;
}
