// Dresses one animatable object in another main texture without touching
// its shared model: while the object's model instance draws, the skin
// material of its most detailed level that the type's texture-swap table
// names is replaced by a private copy whose main texture is the table's
// entry; after drawing the shared material is put back. Mini-game states
// keep one per character they spawn.
#pragma once

#include "Core/Types.h"
#include "Render/TModelInstance.h"

class AAnimatableObject;
class ASkinMaterial;

class ASkinTextureSwap
{
public:
  // Makes the swap material ("swap", opaque, one texture) through the skin
  // shader.
  ASkinTextureSwap();
  // Detach.
  ~ASkinTextureSwap();
  ASkinTextureSwap(const ASkinTextureSwap&) = delete;
  ASkinTextureSwap& operator=(const ASkinTextureSwap&) = delete;

  // Moves the record to a target with a swap index: the old target draws as
  // before; a table of two entries or more installs the record's render
  // method on the new one. Nothing after Detach, the swap material being
  // gone.
  void Attach(AAnimatableObject* a_pTarget, Vorlen::TINT32 a_iIndex);
  // The target draws as before, and the swap material is destroyed.
  void Detach();

  AAnimatableObject* GetTarget() const { return m_pTarget; }
  Vorlen::TINT32 GetSwapIndex() const { return m_iSwapIndex; }
  ASkinMaterial* GetSwapMaterial() const { return m_pSwapMaterial; }
  ASkinMaterial* GetSharedMaterial() const { return m_pSharedMaterial; }
  // Whether the record's render method is on its target.
  Vorlen::TBOOL IsInstalled() const { return m_fnSavedRenderMethod != TNULL; }

private:
  // The target's model instance draws through this: the shared material
  // swapped out for the standard drawing, then back.
  static void RenderMethod(Vorlen::TModelInstance* a_pInstance, void* a_pUserData);
  // The target's standard method back.
  void Restore();

  Vorlen::TINT32 m_iSwapIndex;
  AAnimatableObject* m_pTarget;
  Vorlen::TModelInstance::t_CustomRenderMethod m_fnSavedRenderMethod;
  ASkinMaterial* m_pSwapMaterial;
  ASkinMaterial* m_pSharedMaterial;
};
