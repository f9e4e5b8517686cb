// The full-screen model renderer, one at most (GetInstance; null while none
// exists): a copy of the main game viewport and camera that draws each model
// with the camera, field of view and light direction current when it was
// added, so that an effect stays where it was seen while the game camera
// moves on; a model leaves the table (by any of the base's removals) with
// its snapshot. While active its update task keeps it the GUI root's last
// child, drawn over every other widget.
#pragma once

#include "GUI/AGUI2ModelRenderer.h"
#include "Vorlen/TTask.h"

class AGUI2ModelRendererScreen : public AGUI2ModelRenderer
{
public:
  struct Snapshot
  {
    Vorlen::TMatrix44 mWorldView;
    Vorlen::TMatrix44 mCamera;
    Vorlen::TMatrix44 mLightDirection;
    Vorlen::TFLOAT fFOV;
  };

  // Moves the instance's element to the end of the GUI root's children
  // every frame.
  class UpdateTask : public Vorlen::TTask
  {
  public:
    ~UpdateTask() override = default;
    Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;
  };

  // Copies the main viewport and its camera (or the renderer's) and goes
  // last under the GUI root.
  AGUI2ModelRendererScreen();
  ~AGUI2ModelRendererScreen() override;
  AGUI2ModelRendererScreen(const AGUI2ModelRendererScreen&) = delete;
  AGUI2ModelRendererScreen& operator=(const AGUI2ModelRendererScreen&) = delete;

  static AGUI2ModelRendererScreen* GetInstance() { return ms_pInstance; }
  // Only for tests: forgets the instance without destroying it.
  static void ResetInstance() { ms_pInstance = TNULL; }

  // A snapshot of the current game camera, then the model.
  void AddModel(AAnimatableObject* a_pModel);
  // False when the table is full.
  Vorlen::TBOOL AddModelWithCamera(AAnimatableObject* a_pModel, const Vorlen::TMatrix44& a_rWorldView, const Vorlen::TMatrix44& a_rCamera,
                                   const Vorlen::TMatrix44& a_rLightDirection, Vorlen::TFLOAT a_fFOV);
  // The model's matrix carried from its snapshot camera into the current
  // camera; out unchanged for a model not in the table.
  void GetModelScreenMatrix(AAnimatableObject* a_pModel, Vorlen::TMatrix44& a_rOut);
  void SetActive(Vorlen::TBOOL a_bActive);
  Vorlen::TINT32 GetNumSnapshots() const { return m_iNumSnapshots; }
  const Snapshot& GetSnapshot(Vorlen::TINT32 a_iIndex) const { return m_aSnapshots[a_iIndex]; }
  UpdateTask& GetUpdateTask() { return m_oUpdateTask; }
  void SetRenderEnabled(Vorlen::TBOOL a_bEnabled) { m_bScreenDrawn = a_bEnabled; }
  Vorlen::TBOOL IsRenderEnabled() const { return m_bScreenDrawn; }
  // Kept for the screen's user: on while its models cover another screen.
  void SetOverlayFlag(Vorlen::TBOOL a_bOverlay) { m_bOverlayFlag = a_bOverlay; }
  Vorlen::TBOOL GetOverlayFlag() const { return m_bOverlayFlag; }

  void Render() override;
  void RenderScreenModels();
  // Installed on the attached objects: the entry's saved render method.
  static void AttachmentRenderMethod(Vorlen::TModelInstance* a_pInstance, void* a_pEntry);

protected:
  // The entry's snapshot goes with it.
  void EraseEntry(Vorlen::TINT32 a_iIndex) override;

private:
  // The main viewport's context camera, else the renderer's.
  static Vorlen::TCameraObject* GetMainCamera();
  // The element goes to the end of the GUI root's children.
  void MoveToTop();

  Vorlen::TINT32 m_iNumSnapshots;
  Snapshot m_aSnapshots[MAX_MODELS];
  Vorlen::TBOOL m_bScreenDrawn;
  Vorlen::TBOOL m_bOverlayFlag = TFALSE;
  UpdateTask m_oUpdateTask;

  static inline AGUI2ModelRendererScreen* ms_pInstance = TNULL;
};
