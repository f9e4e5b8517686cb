// The debug drawing queue: simple shapes asked for by any code, kept for
// one frame in fixed-capacity lists and drawn in two batches, the world
// space after the world (PDebugDraw_Flush3D) and the screen-space lines in
// the overlay pass (PDebugDraw_Flush2D). A full list drops further requests
// until its flush.
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TVector4.h"
#include "Plugins/PDebug/PDebugRenderer.h"

struct PDebugDrawSettings
{
  Vorlen::TINT32 m_iLineVertices = 2048;
  Vorlen::TINT32 m_iBoxes = 256;
  Vorlen::TINT32 m_iSpheres = 256;
  Vorlen::TINT32 m_iArrows = 128;
  Vorlen::TINT32 m_iPyramids = 128;
  Vorlen::TINT32 m_iTriangles = 1024;
  Vorlen::TINT32 m_iCylinders = 256;
  Vorlen::TINT32 m_iCapsules = 64;
  Vorlen::TBOOL m_bLineDepthTest = TTRUE;
};

// A unit mesh: positions (three floats each), the surface's indices (a list
// or one strip) and the wireframe's index pairs.
struct PDebugDrawMesh
{
  Vorlen::TFLOAT* m_pfPositions = TNULL;
  Vorlen::TINT32 m_iNumVertices = 0;
  Vorlen::TUINT16* m_puiSurface = TNULL;
  Vorlen::TINT32 m_iNumSurface = 0;
  Vorlen::TUINT16* m_puiLines = TNULL;
  Vorlen::TINT32 m_iNumLines = 0;  // indices (two per line)
};

// The edge colour's bit that holds a primitive's depth-test switch.
constexpr Vorlen::TUINT32 PDEBUGDRAW_DEPTH_TEST_BIT = 0x00010000;

void PDebugDraw_Initialise(const PDebugDrawSettings& a_rSettings, Vorlen::TINT32 a_iSphereSegments, Vorlen::TINT32 a_iSphereRings,
                           Vorlen::TINT32 a_iCylinderSegments, Vorlen::TINT32 a_iCapsuleSegments);
void PDebugDraw_Shutdown();
Vorlen::TBOOL PDebugDraw_IsInitialised();
void PDebugDraw_SetLineDepthTest(Vorlen::TBOOL a_bDepthTest);

void PDebugDraw_AddLine2D(Vorlen::TFLOAT a_fX0, Vorlen::TFLOAT a_fY0, Vorlen::TFLOAT a_fX1, Vorlen::TFLOAT a_fY1, Vorlen::TUINT32 a_uiColour);
void PDebugDraw_AddLine2D(Vorlen::TFLOAT a_fX0, Vorlen::TFLOAT a_fY0, Vorlen::TFLOAT a_fX1, Vorlen::TFLOAT a_fY1, Vorlen::TUINT32 a_uiColour,
                          Vorlen::TUINT32 a_uiColour1);
void PDebugDraw_AddLine2DPixels(Vorlen::TINT32 a_iX0, Vorlen::TINT32 a_iY0, Vorlen::TINT32 a_iX1, Vorlen::TINT32 a_iY1, Vorlen::TUINT32 a_uiColour);
void PDebugDraw_AddLine2DPixels(Vorlen::TINT32 a_iX0, Vorlen::TINT32 a_iY0, Vorlen::TINT32 a_iX1, Vorlen::TINT32 a_iY1, Vorlen::TUINT32 a_uiColour,
                                Vorlen::TUINT32 a_uiColour1);
// Pixel / screen size; 0 without a renderer.
Vorlen::TFLOAT PDebugDraw_PixelToScreenX(Vorlen::TINT32 a_iPixel);
Vorlen::TFLOAT PDebugDraw_PixelToScreenY(Vorlen::TINT32 a_iPixel);
void PDebugDraw_AddEllipse2D(Vorlen::TFLOAT a_fCX, Vorlen::TFLOAT a_fCY, Vorlen::TFLOAT a_fRX, Vorlen::TFLOAT a_fRY, Vorlen::TUINT32 a_uiColour);

void PDebugDraw_AddLine(const Vorlen::TVector4& a_rFrom, const Vorlen::TVector4& a_rTo, Vorlen::TUINT32 a_uiColour);
// Its three edges too when the edge colour's alpha is not 0.
void PDebugDraw_AddTriangle(const Vorlen::TVector4& a_rA, const Vorlen::TVector4& a_rB, const Vorlen::TVector4& a_rC, Vorlen::TUINT32 a_uiFill,
                            Vorlen::TUINT32 a_uiEdge);
// Full size (x, y, z) centred on the placement's origin.
void PDebugDraw_AddBox(const Vorlen::TMatrix44& a_rPlacement, const Vorlen::TVector4& a_rSize, Vorlen::TUINT32 a_uiFill, Vorlen::TUINT32 a_uiEdge,
                       Vorlen::TBOOL a_bDepthTest);
void PDebugDraw_AddSphere(const Vorlen::TMatrix44& a_rPlacement, Vorlen::TFLOAT a_fRadius, Vorlen::TUINT32 a_uiFill, Vorlen::TUINT32 a_uiEdge,
                          Vorlen::TBOOL a_bDepthTest);
// Along the placement's y axis, centred on its origin.
void PDebugDraw_AddCylinder(const Vorlen::TMatrix44& a_rPlacement, Vorlen::TFLOAT a_fRadius, Vorlen::TFLOAT a_fHeight, Vorlen::TUINT32 a_uiFill,
                            Vorlen::TUINT32 a_uiEdge, Vorlen::TBOOL a_bDepthTest);
void PDebugDraw_AddCapsule(const Vorlen::TMatrix44& a_rPlacement, Vorlen::TFLOAT a_fRadius, Vorlen::TFLOAT a_fHeight, Vorlen::TUINT32 a_uiFill,
                           Vorlen::TUINT32 a_uiEdge, Vorlen::TBOOL a_bDepthTest);
// Drawn by that many flushes (0: kept until shutdown).
void PDebugDraw_AddArrowMatrix(const Vorlen::TMatrix44& a_rPlacement, Vorlen::TFLOAT a_fLength, Vorlen::TUINT32 a_uiColour, Vorlen::TINT32 a_iFrames);
void PDebugDraw_AddArrow(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength,
                         Vorlen::TUINT32 a_uiColour, Vorlen::TINT32 a_iFrames);
void PDebugDraw_AddPyramidMatrix(const Vorlen::TMatrix44& a_rPlacement, Vorlen::TFLOAT a_fLength, Vorlen::TFLOAT a_fSize, Vorlen::TUINT32 a_uiColour,
                                 Vorlen::TINT32 a_iFrames);
void PDebugDraw_AddPyramid(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection, Vorlen::TFLOAT a_fLength,
                           Vorlen::TFLOAT a_fSize, Vorlen::TUINT32 a_uiColour, Vorlen::TINT32 a_iFrames);

void PDebugDraw_Flush2D();
void PDebugDraw_Flush3D();
// Initialised and a world-space queue not empty.
Vorlen::TBOOL PDebugDraw_HasPending();

// Rows: the direction, two normalised axes across it, the position.
Vorlen::TMatrix44 PDebugDraw_MakeAxisMatrix(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector4& a_rDirection);
// A copy whose origin moves by a row0 + b row1 + c row2.
Vorlen::TMatrix44 PDebugDraw_TranslateLocal(const Vorlen::TMatrix44& a_rMatrix, Vorlen::TFLOAT a_fA, Vorlen::TFLOAT a_fB, Vorlen::TFLOAT a_fC);

// The unit meshes (built once by the start-up; also for tests).
void PDebugDrawMesh_BuildCube(PDebugDrawMesh& a_rMesh);
void PDebugDrawMesh_BuildSphere(PDebugDrawMesh& a_rMesh, Vorlen::TINT32 a_iSegments, Vorlen::TINT32 a_iRings, Vorlen::TBOOL a_bHemisphere);
void PDebugDrawMesh_BuildCylinder(PDebugDrawMesh& a_rMesh, Vorlen::TINT32 a_iSegments);
void PDebugDrawMesh_BuildArrow(PDebugDrawMesh& a_rMesh);
void PDebugDrawMesh_BuildPyramid(PDebugDrawMesh& a_rMesh);
void PDebugDrawMesh_Free(PDebugDrawMesh& a_rMesh);
