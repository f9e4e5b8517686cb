// One screen or mode of play. States live on the game-state controller's
// stack, which calls their lifecycle operations in a fixed order; a state can
// own child states that hang below it (not on the stack), receive each of its
// lifecycle calls in turn and may take the input it does not take.
//
// A state removed or destroyed from inside one of its own calls is not freed
// there: it goes on a list of dying states that the controller empties at its
// next safe point (DeleteDyingStates), when no state code runs.
#pragma once

#include "GUI/T2GUIElement.h"
#include "Input/AInputCommand.h"
#include "Input/TInputInterface.h"
#include "Services/AGameMode.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class AInputMap;

class AGameState : public Vorlen::TObject, public Vorlen::T2GenericDList::Node
{
  TDECLARE_CLASS(AGameState, Vorlen::TObject)

public:
  // The overlay kinds; the controller keeps one colour per kind.
  enum OVERLAY : Vorlen::TUINT32
  {
    OVERLAY_NONE = 0,
    OVERLAY_UNUSED = 1,
    OVERLAY_BLACK = 2,
    OVERLAY_NUMOF = 3,
  };

  // What the HUD reads of the state: the first word is the mask of the HUD
  // elements shown while the state is current.
  struct HUDParams
  {
    Vorlen::TUINT32 m_uiFlags;
    Vorlen::TUINT32 m_auiParams[9];

    void SetFlags(Vorlen::TUINT32 a_uiFlags)
    {
      if (m_uiFlags != a_uiFlags) m_uiFlags = a_uiFlags;
    }
    Vorlen::TUINT32 GetFlags() const { return m_uiFlags; }
  };
  static_assert(sizeof(HUDParams) == 40);

  typedef Vorlen::T2DList<AGameState> t_ChildList;

  // Sized like the game GUI's root element, appended to it and hidden.
  AGameState();
  // Children are unlinked and left alive without an owner.
  ~AGameState() override;

  // Offered to the children in order until one takes it; untaken, true
  // before the game system exists and false after.
  virtual Vorlen::TBOOL ProcessInput(const Vorlen::TInputInterface::InputEvent* a_pEvent);
  // One command of an input event; a_rbStop false lets the event's other
  // commands through after a true result.
  virtual Vorlen::TBOOL ProcessCommand(AInputCommand a_eCommand, const Vorlen::TInputInterface::InputEvent* a_pEvent, Vorlen::TBOOL& a_rbStop);
  // Offered to the children until one answers true.
  virtual Vorlen::TBOOL Unknown1(void* a_pFirst, void* a_pSecond);
  // Drawing: the world pass, after the scene, and with the overlays.
  virtual void OnRender(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual void OnPostRender(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual void OnRenderOverlay(Vorlen::TFLOAT a_fDeltaTime) {}
  virtual void OnLoaded() {}
  virtual Vorlen::TBOOL ShouldPlacePlayerAtStartGoal() { return TTRUE; }
  // The music cue the state wants; -1 for none.
  virtual Vorlen::TINT32 GetSound() { return -1; }
  virtual Vorlen::TBOOL CanDismissInstructions() { return TTRUE; }
  virtual void OnInstructionsShown() {}
  virtual void OnStart() {}
  virtual void OnPause() {}
  // A terrain collision model and its section index.
  virtual void OnCollisionModelLoaded(void* a_pModel, void* a_pSection) {}
  virtual void OnVISGroupChanged(void* a_pFirst, void* a_pSecond) {}
  // The camera's field of view in use.
  virtual Vorlen::TFLOAT GetFOV();
  // Where the player is while the state is on the stack.
  virtual AGameMode::Mode GetGameMode() const { return AGameMode::MODE_SCREEN; }
  // Updates every child (their results are ignored); true.
  virtual Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime);
  // Each sets or clears its own flag first, then tells every child.
  virtual void OnInsertion();
  virtual void OnRemoval();
  virtual void OnSuspend();
  // a_pRemoved is the state just taken off above this one: only compared.
  virtual void OnResume(AGameState* a_pRemoved);
  virtual void OnActivate();
  virtual void OnDeactivate();

  // OnActivate, then the controller event "activated".
  void Activate();
  // OnDeactivate, then the controller event "deactivated".
  void Deactivate();
  void Suspend() { OnSuspend(); }
  // An empty frame, Deactivate (when asked), OnRemoval; then the state dies.
  void Destroy() { Destroy(TTRUE); }
  void Destroy(Vorlen::TBOOL a_bDeactivate);
  // Ends the state wherever it is: a stack state must be the current one
  // and is popped; a child leaves its owner (OnDeactivate when active, no
  // event; OnRemoval) and dies.
  void Remove();

  // The child goes to the end of the list; an inserted owner inserts it,
  // an active one activates it too.
  void AddChildState(AGameState* a_pChild);
  // The old child dies; the new one is added as by AddChildState.
  void ReplaceChildState(AGameState* a_pOldChild, AGameState* a_pNewChild);
  // The first descendant (depth first, never this state) of the class or
  // of a class derived from it.
  AGameState* FindChildState(const Vorlen::TClass* a_pClass) const;
  // The first descendant (depth first, never this state) of the mode.
  AGameState* FindChildState(AGameMode::Mode a_eMode) const;
  Vorlen::TINT32 GetNumChildStates() const { return m_oChildStates.Size(); }
  // The first child's GetSound that is not -1; -1 when none.
  Vorlen::TINT32 GetChildStatesSound() const;
  const t_ChildList& GetChildStates() const { return m_oChildStates; }

  // The map of that name from the input-map manager; an unknown name
  // leaves no map (and asserts).
  void SetInputMap(const Vorlen::TPString8& a_rName);
  // The same, only when the manager has a map of that name.
  void SetInputMapIfKnown(const char* a_szName);
  // The event as commands of this state's map to ProcessCommand, then to
  // the children; Alt+F4 ends the game. True when taken.
  Vorlen::TBOOL SendInputCommands(const Vorlen::TInputInterface::InputEvent* a_pEvent);

  // This state's HUD mask ORed with those of all its descendants.
  Vorlen::TUINT32 GetHUDMask() const;
  void SetOverlay(Vorlen::TUINT32 a_eOverlay) { m_eOverlay = a_eOverlay; }
  Vorlen::TUINT32 GetOverlay() const { return m_eOverlay; }
  // The current camera's field of view is kept, and given back.
  void SaveCameraFOV();
  void RestoreCameraFOV();

  HUDParams& GetHUDParams() { return m_oHUDParams; }
  const HUDParams& GetHUDParams() const { return m_oHUDParams; }
  Vorlen::T2GUIElement& GetGUIElement() { return m_oGUIElement; }
  AInputMap* GetInputMap() const { return m_pInputMap; }
  AGameState* GetOwnerState() const { return m_pOwnerState; }
  Vorlen::TBOOL IsInserted() const { return m_bIsInserted; }
  Vorlen::TBOOL IsActive() const { return m_bIsActive; }
  Vorlen::TFLOAT GetSavedFOV() const { return m_fSavedFOV; }
  Vorlen::TBOOL IsDying() const { return m_bIsDying; }

  // Frees the states that died since the last call (and those that die
  // meanwhile); the controller calls it when no state code is running.
  static void DeleteDyingStates();
  static Vorlen::TINT32 GetNumDyingStates();
  // Kept until DeleteDyingStates; a second request is ignored.
  void DeleteLater();

private:
  Vorlen::TBOOL FindChildStateImpl(const Vorlen::TClass* a_pClass, AGameState*& a_rpResult) const;
  void GetHUDMaskImpl(Vorlen::TUINT32& a_ruiMask) const;

  HUDParams m_oHUDParams;
  Vorlen::TUINT32 m_eOverlay;
  t_ChildList m_oChildStates;
  AInputMap* m_pInputMap;
  AGameState* m_pOwnerState;
  Vorlen::TBOOL m_bIsInserted;
  Vorlen::TBOOL m_bIsActive;
  Vorlen::T2GUIElement m_oGUIElement;
  Vorlen::TFLOAT m_fSavedFOV;
  Vorlen::TBOOL m_bIsDying;
  AGameState* m_pNextDying;

  static AGameState* ms_pFirstDying;
};
