// The Direct3D 8 render context: computes the projection matrix and the
// frustum when the context is dirty and sends the projection to the device,
// and sets the device's fog from the context's values.
#pragma once

#include "Render/TRenderContext.h"

namespace Vorlen {

class TRenderContextD3D : public TRenderContext
{
public:
  explicit TRenderContextD3D(TRenderInterface* a_pRenderer);
  TRenderContextD3D(const TRenderContextD3D&) = default;
  TRenderContextD3D& operator=(const TRenderContextD3D&) = default;
  ~TRenderContextD3D() override;

  static TRenderContextD3D* Upcast(TRenderContext* a_pContext) { return static_cast<TRenderContextD3D*>(a_pContext); }

  // While the context is dirty: the projection and frustum from the
  // context's own parameters, then the device's view (identity) and
  // projection. The dirty bit stays until SetDirty(false).
  void Update() override;

  using TRenderContext::ComputeOrthographicFrustum;
  using TRenderContext::ComputeOrthographicProjection;
  using TRenderContext::ComputePerspectiveFrustum;
  using TRenderContext::ComputePerspectiveProjection;
  // From the context's own viewport and projection parameters.
  void ComputePerspectiveProjection();
  void ComputeOrthographicProjection();
  void ComputePerspectiveFrustum();
  void ComputeOrthographicFrustum();

  void EnableFogHAL();
  void DisableFogHAL();

  const TMatrix44& GetProjectionMatrix() const { return m_oProjectionMatrix; }

private:
  TMatrix44 m_oProjectionMatrix;
};

}  // namespace Vorlen
