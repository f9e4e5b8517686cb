// The model views the world asks for (the quest mark's corner view): a
// square view of models at the head of the GUI's root. The world keeps the
// view it is given and hands it back; the models stay the world's, the view
// lets go of them when destroyed. Get never returns null: without the game's
// GUI a silent service answers (no view).
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

class AAnimatableObject;
class AGUI2ModelRenderer;

class AModelViewService
{
public:
  static AModelViewService& Get() { return ms_pService ? *ms_pService : Silent(); }
  // Null: the silent service again.
  static void Set(AModelViewService* a_pService) { ms_pService = a_pService; }

  virtual ~AModelViewService();

  // A view of the side; null when none can be made.
  virtual AGUI2ModelRenderer* CreateModelView(Vorlen::TFLOAT a_fSize) = 0;
  virtual void DestroyModelView(AGUI2ModelRenderer* a_pView) = 0;
  virtual Vorlen::TINT32 GetModelViewCount(const AGUI2ModelRenderer* a_pView) const = 0;
  virtual void AddModelToView(AGUI2ModelRenderer* a_pView, AAnimatableObject* a_pObject) = 0;
  virtual void RemoveModelFromView(AGUI2ModelRenderer* a_pView, AAnimatableObject* a_pObject) = 0;
  // The view in the bottom-right corner, its first model opaque, its camera
  // of the field of view at the position, hidden.
  virtual void ResetModelView(AGUI2ModelRenderer* a_pView, Vorlen::TFLOAT a_fFOV, const Vorlen::TVector4& a_rCamera) = 0;
  virtual void ShowModelView(AGUI2ModelRenderer* a_pView, Vorlen::TBOOL a_bShow) = 0;

private:
  static AModelViewService& Silent();
  static AModelViewService* ms_pService;
};
