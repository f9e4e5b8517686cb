// One deferred draw request: the mesh, its material and the state it is drawn
// with. Packets live in the order tables' pool and are reused every frame
// without being cleared.
#pragma once

#include "Math/TMatrix44.h"
#include "Math/TVector3.h"

namespace Vorlen {

class TMesh;
class TMaterial;
class TSkeletonInstance;

class TRenderPacket
{
public:
  // Sets the links and default lighting once, when the packet is constructed. Mesh, material,
  // shade coefficient and alpha get no value here, so whoever fills a packet must set them before
  // they are read.
  TRenderPacket()
      : m_pNextPacket(TNULL),
        m_pUserData(TNULL),
        m_pSkeletonInstance(TNULL),
        m_oAmbientColour(0.24f, 0.24f, 0.24f),
        m_oLightColour(1.0f, 1.0f, 0.65f),
        m_oLightDirection(-0.47f, 0.74f, 0.47f)
  {
  }

  TRenderPacket* GetNextPacket() const { return m_pNextPacket; }
  // Chains packets into a singly linked list; the packet does not own its successor, nor any other
  // object it points to.
  void SetNextPacket(TRenderPacket* a_pPacket) { m_pNextPacket = a_pPacket; }
  void* GetUserData() const { return m_pUserData; }
  void SetUserData(void* a_pUserData) { m_pUserData = a_pUserData; }
  TMesh* GetMesh() const { return m_pMesh; }
  void SetMesh(TMesh* a_pMesh) { m_pMesh = a_pMesh; }
  const TMatrix44& GetModelViewMatrix() const { return m_oModelViewMatrix; }
  // The matrix is copied, so the caller may change its own afterwards without affecting the queued
  // draw.
  void SetModelViewMatrix(const TMatrix44& a_rMatrix) { m_oModelViewMatrix = a_rMatrix; }
  TSkeletonInstance* GetSkeletonInstance() const { return m_pSkeletonInstance; }
  // A reused packet keeps the instance of its last use, so a mesh without a skeleton needs an
  // explicit null here.
  void SetSkeletonInstance(TSkeletonInstance* a_pInstance) { m_pSkeletonInstance = a_pInstance; }
  TMaterial* GetMaterial() const { return m_pMaterial; }
  void SetMaterial(TMaterial* a_pMaterial) { m_pMaterial = a_pMaterial; }
  const TVector3& GetAmbientColour() const { return m_oAmbientColour; }
  void SetAmbientColour(const TVector3& a_rColour) { m_oAmbientColour = a_rColour; }
  const TVector3& GetLightColour() const { return m_oLightColour; }
  void SetLightColour(const TVector3& a_rColour) { m_oLightColour = a_rColour; }
  const TVector3& GetLightDirection() const { return m_oLightDirection; }
  void SetLightDirection(const TVector3& a_rDirection) { m_oLightDirection = a_rDirection; }
  TUINT8 GetShadeCoeff() const { return m_uiShadeCoeff; }
  void SetShadeCoeff(TUINT8 a_uiShadeCoeff) { m_uiShadeCoeff = a_uiShadeCoeff; }
  TFLOAT GetAlpha() const { return m_fAlpha; }
  void SetAlpha(TFLOAT a_fAlpha) { m_fAlpha = a_fAlpha; }

private:
  TRenderPacket* m_pNextPacket;
  void* m_pUserData;
  TMesh* m_pMesh;
  TMatrix44 m_oModelViewMatrix;
  TSkeletonInstance* m_pSkeletonInstance;
  TMaterial* m_pMaterial;
  // The constructor's colours and direction hold just until the first set; after that a reused
  // packet carries over the last values.
  TVector3 m_oAmbientColour;
  TVector3 m_oLightColour;
  TVector3 m_oLightDirection;
  TUINT8 m_uiShadeCoeff;
  TFLOAT m_fAlpha;
};

}  // namespace Vorlen
