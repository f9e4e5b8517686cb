// The line shader: an immediate batcher of coloured lines and triangles in
// the space of the current model-view, for debug drawing. Callers append,
// then call FlushLines, which draws and empties both batches. This layer is
// platform-neutral; ALineShaderHAL keeps the batches and draws.
#pragma once

#include "Math/TVector3.h"
#include "Render/TShader.h"
#include "Vorlen/TSingleton.h"

class ALineMaterial;
class ALineMesh;

class ALineShader : public Vorlen::TShader, public Vorlen::TSingleton<ALineShader>
{
  TDECLARE_CLASS(ALineShader, Vorlen::TShader)

public:
  ALineShader();
  ~ALineShader() override;

  // The base creation only: no order table, no validation.
  Vorlen::TBOOL Create() override;

  virtual ALineMaterial* CreateMaterial(const char* a_szName) = 0;
  virtual ALineMesh* CreateMesh(const char* a_szName) = 0;
  // Draws and empties the batches.
  virtual void FlushLines() = 0;
  virtual void AddLineDirect(const Vorlen::TVector3& a_rFrom, const Vorlen::TVector3& a_rTo, Vorlen::TUINT32 a_uiFromColour,
                             Vorlen::TUINT32 a_uiToColour) = 0;
  // AddLineDirect for each of the a_iCount lines, in order.
  virtual void AddLines(const Vorlen::TVector3* a_pFrom, const Vorlen::TVector3* a_pTo, const Vorlen::TUINT32* a_pFromColours,
                        const Vorlen::TUINT32* a_pToColours, Vorlen::TINT32 a_iCount);
  virtual void AddTriangle(const Vorlen::TVector3* a_pCorners, Vorlen::TUINT32 a_uiColour) = 0;
};

