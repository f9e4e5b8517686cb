// A GUI element that draws animated 3D models inside the 2D GUI: it owns a
// viewport with its own render context and camera, keeps a table of up to
// 100 models, each with its own light and ambient colour, and draws them in
// the middle of the GUI pass (the GUI viewport is interrupted, the models
// drawn into the own viewport under a single directional light, the GUI
// resumed, then the element's children drawn).
#pragma once

#include "GUI/T2GUIElement.h"
#include "Math/TMatrix44.h"
#include "Math/TVector4.h"
#include "Render/TModelInstance.h"

class AAnimatableObject;
namespace Vorlen {
class TCameraObject;
class TRenderContext;
class TSceneObject;
class TViewport;
}

class AGUI2ModelRenderer : public Vorlen::T2GUIElement
{
public:
  static constexpr Vorlen::TINT32 MAX_MODELS = 100;

  struct Entry
  {
    AAnimatableObject* pModel = TNULL;
    Vorlen::TVector4 vLightColour = Vorlen::TVector4(1.0f, 1.0f, 1.0f, 1.0f);
    Vorlen::TVector4 vAmbientColour = Vorlen::TVector4(1.0f, 1.0f, 1.0f, 1.0f);
    Vorlen::TBOOL bEnabled = TTRUE;
    Vorlen::TModelInstance::t_CustomRenderMethod fnSavedRenderMethod = TNULL;
    void* pSavedUserData = TNULL;
  };

  AGUI2ModelRenderer();
  // Destroys the models still in the table, then the viewport and camera.
  ~AGUI2ModelRenderer() override;

  // A viewport of that size at (0, 0) with a camera of the game's field of
  // view; the element takes the size.
  Vorlen::TBOOL CreateViewport(Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight, Vorlen::TBOOL a_bBackgroundClear, Vorlen::TBOOL a_bCameraMode1);
  // A viewport and camera copied from existing ones.
  Vorlen::TBOOL CreateViewportFrom(Vorlen::TViewport* a_pSource, Vorlen::TCameraObject* a_pSourceCamera, Vorlen::TBOOL a_bBackgroundClear);
  // The viewport maps the base size centred on the element's screen place,
  // scaled with it, clipped to the screen: a view partly off the screen
  // draws its part on it, one wholly off draws no models.
  void UpdateViewport();

  // Appends a model (white colours for null) and takes over its drawing; a
  // full table refuses it (false).
  Vorlen::TBOOL AddModel(AAnimatableObject* a_pModel, const Vorlen::TVector4* a_pLightColour, const Vorlen::TVector4* a_pAmbientColour);
  // Hides the model, gives its drawing back and removes the entry: its
  // former index, or -1.
  Vorlen::TINT32 RemoveModel(AAnimatableObject* a_pModel);
  void RemoveAllModels();
  // Through the animatable-object manager, last first.
  void DestroyAllModels();
  Vorlen::TINT32 FindModel(AAnimatableObject* a_pModel) const;
  Vorlen::TINT32 GetNumModels() const { return m_iNumModels; }
  // Null for an index not in use.
  AAnimatableObject* GetModel(Vorlen::TINT32 a_iIndex) const;
  void SetModelEnabled(Vorlen::TINT32 a_iIndex, Vorlen::TBOOL a_bEnabled);
  // The model and its attached objects.
  void SetModelOpacity(Vorlen::TINT32 a_iIndex, Vorlen::TFLOAT a_fOpacity);
  const Entry& GetEntry(Vorlen::TINT32 a_iIndex) const { return m_aEntries[a_iIndex]; }

  void SetCameraMatrix(const Vorlen::TMatrix44& a_rMatrix);
  // The identity with this translation.
  void SetCameraPosition(const Vorlen::TVector4& a_rPosition);
  // Stored normalised.
  void SetLightDirection(const Vorlen::TVector4& a_rDirection);
  const Vorlen::TVector4& GetLightDirection() const { return m_vLightDirection; }
  Vorlen::TCameraObject* GetCameraObject() const { return m_pCamera; }
  Vorlen::TViewport* GetViewport() const { return m_pViewport; }
  Vorlen::TBOOL HasViewport() const { return m_bHasViewport; }
  // While off, Render draws nothing.
  void SetRenderEnabled(Vorlen::TBOOL a_bEnabled) { m_bDrawn = a_bEnabled; }
  Vorlen::TBOOL IsRenderEnabled() const { return m_bDrawn; }

  // The enabled models' scene objects; attached objects are brought up to
  // date. Children are not ticked.
  void Tick(Vorlen::TFLOAT a_fDeltaTime) override;
  // Nothing (children included) without models; else the models in the own
  // viewport between a suspend and a resume of the GUI, then the children.
  void Render() override;
  // The models' opacity (not their attached objects'), then the element's.
  void SetAlpha(Vorlen::TFLOAT a_fAlpha) override;

  // The enabled models under the own light (used by Render).
  void RenderModels();
  // Installed on each model: draws it with the entry's light and ambient
  // colour through the saved render method.
  static void CustomRenderMethod(Vorlen::TModelInstance* a_pInstance, void* a_pEntry);

protected:
  // The model's engine instance, or null.
  static Vorlen::TModelInstance* EngineInstanceOf(AAnimatableObject* a_pModel);
  // The entry's model and attached objects get the method and user data.
  static void InstallRenderMethod(AAnimatableObject* a_pModel, Vorlen::TModelInstance::t_CustomRenderMethod a_fnMethod, void* a_pUserData,
                                  Vorlen::TBOOL a_bOnModel);
  // The saved fields of a new entry at the count; the count rises.
  Entry& AppendEntry(AAnimatableObject* a_pModel, const Vorlen::TVector4* a_pLightColour, const Vorlen::TVector4* a_pAmbientColour);
  // Instances of the model or its attached objects drawn for the old entry
  // are drawn for the new one.
  static void RepointUserData(AAnimatableObject* a_pModel, void* a_pOld, void* a_pNew);
  // Later entries move down; the last is cleared. Every way an entry
  // leaves the table comes here.
  virtual void EraseEntry(Vorlen::TINT32 a_iIndex);
  // Hides the entry's model, gives its drawing back and erases the entry.
  void ReleaseEntry(Vorlen::TINT32 a_iIndex);
  // A scene object drawn with its skeleton updated around the draw.
  static void DrawSceneObject(Vorlen::TSceneObject* a_pSceneObject);
  // The model's scene object and those of its attached objects (their
  // attachment transforms updated first).
  static void DrawModelAndAttachments(AAnimatableObject* a_pModel);
  // The GUI viewport (render object 0 of the GUI system), or null.
  static Vorlen::TViewport* GetGUIViewport();
  // The GUI viewport ends and the GUI renderer's scene is suspended; the
  // GUI viewport begins again with depth clear forced as given and the
  // scene resumes.
  static void SuspendGUI(Vorlen::TViewport* a_pGUIViewport);
  static void ResumeGUI(Vorlen::TViewport* a_pGUIViewport, Vorlen::TBOOL a_bDepthClear);
  // The camera's projection of the whole view, shifted onto the part of it
  // that the clipped viewport shows.
  void RenderCamera(Vorlen::TRenderContext* a_pContext);

  Vorlen::TViewport* m_pViewport;
  Vorlen::TCameraObject* m_pCamera;
  Vorlen::TINT32 m_iNumModels;
  Entry m_aEntries[MAX_MODELS];
  Vorlen::TBOOL m_bHasViewport;
  Vorlen::TVector4 m_vLightDirection;
  Vorlen::TBOOL m_bDrawn;
  Vorlen::TFLOAT m_fBaseWidth;
  Vorlen::TFLOAT m_fBaseHeight;
  // The view's rectangle on the screen before clipping.
  Vorlen::TFLOAT m_fViewX = 0.0f;
  Vorlen::TFLOAT m_fViewY = 0.0f;
  Vorlen::TFLOAT m_fViewWidth = 0.0f;
  Vorlen::TFLOAT m_fViewHeight = 0.0f;

private:
  // A viewport (with its context's camera mode) and a camera of its own.
  void MakeViewport(Vorlen::TFLOAT a_fX, Vorlen::TFLOAT a_fY, Vorlen::TFLOAT a_fWidth, Vorlen::TFLOAT a_fHeight, Vorlen::TBOOL a_bBackgroundClear);
};
