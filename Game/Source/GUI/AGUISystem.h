// The host of the data-driven GUI: a child of the root task that owns the
// GUI's screen (made on request), its render back end and hooks, the two
// full-screen GUI viewports and the full-screen picture. It reads definition
// files, opens and closes their dialogs (giving each a navigation map when
// its definition has none), feeds input events to the screen and draws the
// picture, then the screen, when the renderer draws the GUI. Everything it
// allocates for the GUI comes from the 8 MiB "TGUI" memory block.
#pragma once

#include "Core/TMemory.h"
#include "GUI/AGUIMatlibPicture.h"
#include "Input/TInputInterface.h"
#include "Plugins/PGUI/PGUIRenderObject.h"
#include "Vorlen/TGenericListener.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

namespace Vorlen {
class TGUIScreen;
class TGUIWidget;
class TGUIWindow;
class TViewport;
}

class AGUIAudioContext;
class AGUIInputContext;
class AGUISoundFactory;
class PGUIOwnerDraw;
class PGUITRDisplayContext;
class PGUITRScreenRenderer;

class AGUISystem : public Vorlen::TTask, public Vorlen::TSingleton<AGUISystem>
{
  TDECLARE_CLASS(AGUISystem, Vorlen::TTask)

public:
  static constexpr Vorlen::TUINT32 NUM_RENDER_OBJECTS = 2;
  static constexpr Vorlen::TINT32 MAX_OWNER_DRAWS = 16;
  static constexpr Vorlen::TINT32 MAX_FOCUS_CANDIDATES = 128;
  static constexpr Vorlen::TINT32 SCREEN_WIDTH = 800;
  static constexpr Vorlen::TINT32 SCREEN_HEIGHT = 600;
  static constexpr Vorlen::TUINT32 MEMORY_BLOCK_SIZE = 8388608;

  // One GUI viewport; deleting it deletes the viewport.
  class RenderObject : public PGUIRenderObject
  {
  public:
    RenderObject(Vorlen::TUINT32 a_uiIndex, Vorlen::TViewport* a_pViewport) : PGUIRenderObject(a_uiIndex, a_pViewport) {}
  };

  // Makes the "TGUI" block the global allocation block while it lives.
  class TGUIMemoryScope
  {
  public:
    TGUIMemoryScope();
    ~TGUIMemoryScope();
    TGUIMemoryScope(const TGUIMemoryScope&) = delete;
    TGUIMemoryScope& operator=(const TGUIMemoryScope&) = delete;

  private:
    Vorlen::TMemory::MemBlock* m_pPrevious;
  };

  // The GUI listens to the material libraries' texture changes while it
  // exists.
  AGUISystem();
  ~AGUISystem() override;

  // The render listener and the two viewports (as large as the display,
  // when a render interface exists).
  Vorlen::TBOOL OnCreate() override;
  void OnDestroy() override;

  // The screen and all it needs; true also when it exists. Without the game
  // GUI task it is refused.
  Vorlen::TBOOL CreateScreen();
  // Closes every dialog and deletes the screen, its back end and hooks.
  void DestroyScreen();
  // False without a screen or a file.
  Vorlen::TBOOL LoadDefinitionFile(const char* a_szPath);
  // A new instance of the named dialog on the screen; null without a screen
  // or a dialog of that name.
  Vorlen::TGUIWidget* CreateDialog(const Vorlen::TPString8& a_rName);
  void DestroyDialog(Vorlen::TGUIWidget* a_pWidget);
  // True when the GUI consumed the event.
  Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  // Before textures go (true: let go of them now) and after libraries
  // changed; the bindings are made again at the next drawing.
  void InvalidateTextures(Vorlen::TBOOL a_bReleaseNow);

  // A full-screen picture by name; an empty name hides and unloads it.
  void SetPicture(const Vorlen::TPString8& a_rName);
  void ResetPicture();
  const Vorlen::TPString8& GetPicture() const { return m_oPicture.GetName(); }
  AGUIMatlibPicture& GetPictureElement() { return m_oPicture; }

  // Whether render object 0's viewport clears its background.
  void AllowBackgroundClear(Vorlen::TBOOL a_bAllow);
  Vorlen::TBOOL IsBackgroundClearAllowed() const { return m_bBackgroundClearAllowed; }

  // Asserts an index below NUM_RENDER_OBJECTS; null before OnCreate.
  RenderObject* GetRenderObject(Vorlen::TUINT32 a_uiIndex) const;
  Vorlen::TGUIScreen* GetScreen() const { return m_pScreen; }
  PGUITRDisplayContext* GetDisplayContext() const { return m_pDisplayContext; }
  void SetPointerInput(Vorlen::TBOOL a_bOn) { m_bPointerInput = a_bOn; }
  Vorlen::TBOOL IsPointerInput() const { return m_bPointerInput; }
  Vorlen::TINT32 GetNumOwnerDrawListeners() const { return m_iNumOwnerDrawListeners; }
  Vorlen::TBOOL IsDialogLibraryLoaded() const { return m_bDialogLibraryLoaded; }

  // Draws the picture and the screen (value 0 only).
  static Vorlen::TBOOL OnRenderGUI(void* a_pSystem, void* a_pOwner, void* a_pData);
  // The screen's drawing through render object 0.
  void Render();
  // A generated navigation map for a window whose definition has none.
  static void BuildFocusMap(Vorlen::TGUIWindow* a_pWindow);

  // Development: opens the navigation-network editor's two dialogs (reading
  // "Data/GUI/main.gui" when they are not known), or closes the screen when
  // it shows dialogs. False when the dialogs cannot be opened.
  Vorlen::TBOOL ToggleEditorDialogs();

  // The "TGUI" block, made on first call.
  static Vorlen::TMemory::MemBlock* GetMemBlock();

private:
  void DestroyRenderObjects();
  void UpdateScale();
  void ConnectOwnerDrawListeners(Vorlen::TGUIWidget* a_pWidget);
  void DisconnectOwnerDrawListeners(Vorlen::TGUIWidget* a_pWidget);
  void LogTextures(const char* a_szPath, Vorlen::TBOOL a_bResult);
  static void OnTextureChange(Vorlen::TINT32 a_eChange);
  static Vorlen::TBOOL OnOwnerDrawRender(void* a_pPanel, void* a_pOwner, void* a_pData);
  static Vorlen::TBOOL DrawPointer(void* a_pSystem, void* a_pScreen, void* a_pData);

  Vorlen::TGenericListener m_oRenderGUIListener;
  AGUIMatlibPicture m_oPicture;
  RenderObject* m_apRenderObjects[NUM_RENDER_OBJECTS];
  PGUITRDisplayContext* m_pDisplayContext;
  Vorlen::TGUIScreen* m_pScreen;
  PGUITRScreenRenderer* m_apScreenRenderers[NUM_RENDER_OBJECTS];
  AGUISoundFactory* m_pSoundFactory;
  AGUIAudioContext* m_pAudioContext;
  AGUIInputContext* m_pInputContext;
  Vorlen::TBOOL m_bTexturesDirty;
  Vorlen::TBOOL m_bDialogLibraryLoaded;
  Vorlen::TBOOL m_bPointerInput;
  Vorlen::TBOOL m_bBackgroundClearAllowed;
  Vorlen::TINT32 m_iNumOwnerDrawListeners;
  PGUIOwnerDraw* m_apOwnerDraws[MAX_OWNER_DRAWS];
  Vorlen::TGenericListener* m_apOwnerDrawListeners[MAX_OWNER_DRAWS];
  Vorlen::TGenericListener* m_pPointerListener;
};
