/*
 * Collects debug shapes in fixed-size queues and sends them to the renderer when flushed. The Add
 * functions only copy their arguments; before initialisation, or once a queue is full, the item is
 * dropped without a message. Solids and markers store a placement and a size, and at the flush a
 * mesh built at start-up is scaled, placed and written into one shared scratch buffer. Screen
 * lines and world shapes are flushed separately, and markers can outlast a flush while the other
 * shapes are dropped after it.
 */
#include "Plugins/PDebug/PDebugDraw.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "Core/TMemory.h"

using namespace Vorlen;

namespace PDebugDrawQueue {

// Each line takes two consecutive vertices, and both count and capacity are in vertices, not
// lines.
struct LineList
{
  PDebugVertex* m_pVertices = TNULL;
  TINT32 m_iCount = 0;
  TINT32 m_iCapacity = 0;
  // Applies to the whole list when it is flushed, not to single lines; the 2D flush does not use
  // it.
  TBOOL m_bDepthTest = TFALSE;
};

// Holds nothing but its three vertices, because PDebugDraw_Flush3D passes the queue to the
// renderer as one flat vertex array. Another field here would break that.
struct Triangle
{
  PDebugVertex m_aVertices[3];
};

// Boxes (size in m_vSize), spheres (radius in x), cylinders and capsules
// (radius in x, height in y).
struct Solid
{
  TMatrix44 m_mPlacement;
  TVector4 m_vSize;
  TUINT32 m_uiFill;
  TUINT32 m_uiEdge;  // PDEBUGDRAW_DEPTH_TEST_BIT: the depth test
};

// Arrows (length in x) and pyramids (length in x, size in y).
struct Marker
{
  TMatrix44 m_mPlacement;
  TFLOAT m_fLength;
  TFLOAT m_fSize;
  TUINT32 m_uiColour;
  // Number of flushes still to be drawn in: 1 is drawn once, 3 three times. A negative number
  // behaves like 0.
  TINT32 m_iFrames;
};

// A fixed-capacity array in raw memory. No constructors or destructors run for the items, so T has
// to be plain data, and since the queue has no destructor, Free must be called to release the
// block.
template <typename T>
struct Queue
{
  T* m_pItems = TNULL;
  TINT32 m_iCount = 0;
  TINT32 m_iCapacity = 0;

  void Allocate(TINT32 a_iCapacity)
  {
    // A negative capacity counts as 0, which leaves a queue whose Add gives null each time.
    m_iCapacity = a_iCapacity > 0 ? a_iCapacity : 0;
    m_pItems = m_iCapacity ? static_cast<T*>(TMalloc(TUINT32(sizeof(T) * size_t(m_iCapacity)))) : TNULL;
    m_iCount = 0;
  }
  void Free()
  {
    if (m_pItems) TFree(m_pItems);
    *this = Queue();
  }
  // The slot is already counted when it is returned and may still hold an earlier item, so the
  // caller has to fill in every field.
  T* Add() { return m_iCount < m_iCapacity ? &m_pItems[m_iCount++] : TNULL; }
};

struct State
{
  TBOOL m_bInitialised = TFALSE;
  LineList m_oLines2D;
  LineList m_oLines3D;
  Queue<Triangle> m_oTriangles;
  Queue<Solid> m_oBoxes;
  Queue<Solid> m_oSpheres;
  Queue<Solid> m_oCylinders;
  Queue<Solid> m_oCapsules;
  Queue<Marker> m_oArrows;
  Queue<Marker> m_oPyramids;
  PDebugDrawMesh m_oCube, m_oSphere, m_oCylinder, m_oHemisphere, m_oCapsuleCylinder, m_oArrow, m_oPyramid;
  // Grows on demand and is kept from one flush to the next, so that its memory is released only at
  // shutdown.
  PDebugVertex* m_pScratch = TNULL;
  TINT32 m_iScratchCount = 0;
  TINT32 m_iScratchCapacity = 0;
};

State s_oState;

void AllocateLines(LineList& a_rList, TINT32 a_iCapacity, TBOOL a_bDepthTest)
{
  a_rList.m_iCapacity = a_iCapacity > 0 ? a_iCapacity : 0;
  a_rList.m_pVertices = a_rList.m_iCapacity ? static_cast<PDebugVertex*>(TMalloc(TUINT32(sizeof(PDebugVertex) * size_t(a_rList.m_iCapacity)))) : TNULL;
  a_rList.m_iCount = 0;
  a_rList.m_bDepthTest = a_bDepthTest;
}

void FreeLines(LineList& a_rList)
{
  if (a_rList.m_pVertices) TFree(a_rList.m_pVertices);
  // Back to the default state with a null pointer, so freeing the list twice does no harm.
  a_rList = LineList();
}

void AddLineTo(LineList& a_rList, TFLOAT a_fX0, TFLOAT a_fY0, TFLOAT a_fZ0, TFLOAT a_fX1, TFLOAT a_fY1, TFLOAT a_fZ1, TUINT32 a_uiColour0,
               TUINT32 a_uiColour1)
{
  // A line needs two free vertices, so it is stored whole or not at all. With capacity 10 and 8 in
  // use it fits; with capacity 5 and 4 in use it is dropped and the last slot stays empty.
  // Capacity 0 also ends here, as 0 is not below -1.
  if (!s_oState.m_bInitialised || a_rList.m_iCount >= a_rList.m_iCapacity - 1) return;
  a_rList.m_pVertices[a_rList.m_iCount++] = {a_fX0, a_fY0, a_fZ0, a_uiColour0};
  a_rList.m_pVertices[a_rList.m_iCount++] = {a_fX1, a_fY1, a_fZ1, a_uiColour1};
}

// Alpha is the top byte: 0x00FFFFFF counts as invisible, 0x01000000 as visible.
TBOOL HasAlpha(TUINT32 a_uiColour) { return (a_uiColour & 0xFF000000u) != 0; }

void AddSolid(Queue<Solid>& a_rQueue, const TMatrix44& a_rPlacement, TFLOAT a_fX, TFLOAT a_fY, TFLOAT a_fZ, TUINT32 a_uiFill, TUINT32 a_uiEdge,
              TBOOL a_bDepthTest)
{
  if (!s_oState.m_bInitialised) return;
  Solid* pSolid = a_rQueue.Add();
  if (!pSolid) return;
  pSolid->m_mPlacement = a_rPlacement;
  pSolid->m_vSize.Set(a_fX, a_fY, a_fZ, 1.0f);
  pSolid->m_uiFill = a_uiFill;
  // The depth flag takes over one bit of the edge colour. Whatever the caller had in that bit is
  // lost, and readers must mask it out before using the colour.
  pSolid->m_uiEdge = (a_uiEdge & ~PDEBUGDRAW_DEPTH_TEST_BIT) | (a_bDepthTest ? PDEBUGDRAW_DEPTH_TEST_BIT : 0u);
}

// A marker holds its slot until its frames run out, so long-lived markers reduce the room for new
// ones.
void AddMarker(Queue<Marker>& a_rQueue, const TMatrix44& a_rPlacement, TFLOAT a_fLength, TFLOAT a_fSize, TUINT32 a_uiColour, TINT32 a_iFrames)
{
  if (!s_oState.m_bInitialised) return;
  Marker* pMarker = a_rQueue.Add();
  if (!pMarker) return;
  pMarker->m_mPlacement = a_rPlacement;
  pMarker->m_fLength = a_fLength;
  pMarker->m_fSize = a_fSize;
  pMarker->m_uiColour = a_uiColour;
  pMarker->m_iFrames = a_iFrames;
}

void AppendScratch(const PDebugDrawMesh& a_rMesh, TINT32 a_iIndex, const TMatrix44& a_rPlacement, const TVector4& a_rScale, TUINT32 a_uiColour)
{
  if (s_oState.m_iScratchCount == s_oState.m_iScratchCapacity)
  {
    // Doubles from 8, giving 8, 16, 32 and so on, so a mesh of 36 vertices ends up with room for
    // 64.
    const TINT32 iCapacity = s_oState.m_iScratchCapacity ? s_oState.m_iScratchCapacity * 2 : 8;
    PDebugVertex* pScratch = static_cast<PDebugVertex*>(TMalloc(TUINT32(sizeof(PDebugVertex) * size_t(iCapacity))));
    if (s_oState.m_pScratch)
    {
      // The vertices gathered so far for the current mesh move to the new block before the old one
      // is freed.
      memcpy(pScratch, s_oState.m_pScratch, sizeof(PDebugVertex) * size_t(s_oState.m_iScratchCount));
      TFree(s_oState.m_pScratch);
    }
    s_oState.m_pScratch = pScratch;
    s_oState.m_iScratchCapacity = iCapacity;
  }
  const TFLOAT* pV = a_rMesh.m_pfPositions + a_iIndex * 3;
  // Scaled along the mesh's own axes before being placed, so a size keeps its meaning however the
  // shape is turned.
  const TFLOAT fX = pV[0] * a_rScale.x, fY = pV[1] * a_rScale.y, fZ = pV[2] * a_rScale.z;
  const TMatrix44& m = a_rPlacement;
  // Row-vector multiplication: the first three rows of the matrix are the axes and the fourth is
  // the position. With unrotated axes and m_f41 = 5, a mesh x of 0.5 scaled by 2 lands at 6.
  s_oState.m_pScratch[s_oState.m_iScratchCount++] = {fX * m.m_f11 + fY * m.m_f21 + fZ * m.m_f31 + m.m_f41,
                                                     fX * m.m_f12 + fY * m.m_f22 + fZ * m.m_f32 + m.m_f42,
                                                     fX * m.m_f13 + fY * m.m_f23 + fZ * m.m_f33 + m.m_f43, a_uiColour};
}

// One mesh placed and scaled: its wireframe as lines pulled towards the
// camera, or its surface (a list or one strip) as triangles.
void DrawMesh(const PDebugDrawMesh& a_rMesh, const TMatrix44& a_rPlacement, const TVector4& a_rScale, TUINT32 a_uiColour, TBOOL a_bAsLines,
              TBOOL a_bAsStrip, TBOOL a_bDepthTest)
{
  PDebugRenderer* pRenderer = PDebug_GetRenderer();
  if (!pRenderer) return;
  // The buffer serves one mesh at a time and is overwritten by the next, so the renderer has to be
  // done with the vertices when its draw call returns.
  s_oState.m_iScratchCount = 0;
  if (a_bAsLines)
  {
    // Indices come in pairs, one per line; an odd one at the end is ignored.
    for (TINT32 i = 0; i + 1 < a_rMesh.m_iNumLines; i += 2)
    {
      AppendScratch(a_rMesh, a_rMesh.m_puiLines[i], a_rPlacement, a_rScale, a_uiColour);
      AppendScratch(a_rMesh, a_rMesh.m_puiLines[i + 1], a_rPlacement, a_rScale, a_uiColour);
    }
    pRenderer->DrawLines(s_oState.m_pScratch, s_oState.m_iScratchCount, a_bDepthTest, TTRUE);
    return;
  }
  const TUINT16* p = a_rMesh.m_puiSurface;
  // In a strip each index from the third on closes a triangle with the two before it, so six
  // indices give four triangles; as a list they give two.
  const TINT32 iStep = a_bAsStrip ? 1 : 3;
  for (TINT32 i = 0; i + 2 < a_rMesh.m_iNumSurface; i += iStep)
  {
    // A strip triangle that repeats an index has no area, so it is skipped.
    if (a_bAsStrip && (p[i] == p[i + 1] || p[i + 1] == p[i + 2] || p[i] == p[i + 2])) continue;
    for (TINT32 k = 0; k < 3; k++) AppendScratch(a_rMesh, p[i + k], a_rPlacement, a_rScale, a_uiColour);
  }
  pRenderer->DrawTriangles(s_oState.m_pScratch, s_oState.m_iScratchCount, a_bDepthTest);
}

// A solid's surface in its fill colour, then its wireframe in its edge
// colour, each when its alpha is not 0.
void DrawSolid(const PDebugDrawMesh& a_rMesh, const Solid& a_rSolid, const TVector4& a_rScale, TBOOL a_bStrip)
{
  const TBOOL bDepth = (a_rSolid.m_uiEdge & PDEBUGDRAW_DEPTH_TEST_BIT) != 0;
  // The flag is removed before the alpha test and the drawing, so that it cannot show up as part
  // of the colour.
  const TUINT32 uiEdge = a_rSolid.m_uiEdge & ~PDEBUGDRAW_DEPTH_TEST_BIT;
  if (HasAlpha(a_rSolid.m_uiFill)) DrawMesh(a_rMesh, a_rSolid.m_mPlacement, a_rScale, a_rSolid.m_uiFill, TFALSE, a_bStrip, bDepth);
  if (HasAlpha(uiEdge)) DrawMesh(a_rMesh, a_rSolid.m_mPlacement, a_rScale, uiEdge, TTRUE, TFALSE, bDepth);
}

// Built from three pieces: a cylinder and one hemisphere mesh used at both ends. The height is the
// distance between the centres of the caps, so a height of 4 puts them at +2 and -2 on the local y
// axis.
void DrawCapsule(const Solid& a_rCapsule)
{
  const TBOOL bDepth = (a_rCapsule.m_uiEdge & PDEBUGDRAW_DEPTH_TEST_BIT) != 0;
  const TFLOAT r = a_rCapsule.m_vSize.x, h = a_rCapsule.m_vSize.y;
  const TMatrix44 mTop = PDebugDraw_TranslateLocal(a_rCapsule.m_mPlacement, 0.0f, h * 0.5f, 0.0f);
  const TMatrix44 mBottom = PDebugDraw_TranslateLocal(a_rCapsule.m_mPlacement, 0.0f, -h * 0.5f, 0.0f);
  const TUINT32 aColours[2] = {a_rCapsule.m_uiFill, a_rCapsule.m_uiEdge & ~PDEBUGDRAW_DEPTH_TEST_BIT};
  // The first pass draws the fill of all three pieces and the second their edges, so that no fill
  // is drawn after an edge of the same capsule.
  for (TINT32 iPass = 0; iPass < 2; iPass++)
  {
    if (!HasAlpha(aColours[iPass])) continue;
    const TBOOL bLines = iPass == 1;
    DrawMesh(s_oState.m_oCapsuleCylinder, a_rCapsule.m_mPlacement, TVector4(r, h, r, 1.0f), aColours[iPass], bLines, TTRUE, bDepth);
    // The negative y scale mirrors the hemisphere, which lets the mesh of the bottom cap serve as
    // the top one.
    DrawMesh(s_oState.m_oHemisphere, mTop, TVector4(r, -r, r, 1.0f), aColours[iPass], bLines, TTRUE, bDepth);
    DrawMesh(s_oState.m_oHemisphere, mBottom, TVector4(r, r, r, 1.0f), aColours[iPass], bLines, TTRUE, bDepth);
  }
}

// Draws each marker, counts its frames down and keeps the ones left (in
// order, at the front); a marker queued with 0 frames stays.
void FlushMarkers(Queue<Marker>& a_rQueue, const PDebugDrawMesh& a_rMesh, TBOOL a_bLines)
{
  TINT32 iKept = 0;
  for (TINT32 i = 0; i < a_rQueue.m_iCount; i++)
  {
    Marker& rMarker = a_rQueue.m_pItems[i];
    // Markers drawn as lines are scaled by their length in all directions; the others use the
    // length along x and the size across it.
    const TVector4 vScale = a_bLines ? TVector4(rMarker.m_fLength, rMarker.m_fLength, rMarker.m_fLength, 1.0f)
                                     : TVector4(rMarker.m_fLength, rMarker.m_fSize, rMarker.m_fSize, 1.0f);
    // Drawn without the depth test, so markers remain visible behind world geometry.
    DrawMesh(a_rMesh, rMarker.m_mPlacement, vScale, rMarker.m_uiColour, a_bLines, TFALSE, TFALSE);
    // A marker with 2 frames drops to 1 and is kept, then to 0 at the next flush and is dropped.
    // iKept never passes i, so the move does not overwrite a marker that is still to be read.
    if (--rMarker.m_iFrames != 0) a_rQueue.m_pItems[iKept++] = rMarker;
  }
  a_rQueue.m_iCount = iKept;
}

}  // namespace PDebugDrawQueue

void PDebugDraw_Initialise(const PDebugDrawSettings& a_rSettings, TINT32 a_iSphereSegments, TINT32 a_iSphereRings, TINT32 a_iCylinderSegments,
                           TINT32 a_iCapsuleSegments)
{
  // A second call starts afresh: whatever is still queued is discarded and the old memory freed.
  if (PDebugDrawQueue::s_oState.m_bInitialised) PDebugDraw_Shutdown();
  // Counted in vertices: the three edges of a triangle take six. With the 8192 triangles and 16384
  // line vertices set by PDebug_Initialise this gives 65536 vertices, or 32768 lines, in each
  // list.
  const TINT32 iLineCapacity = 6 * a_rSettings.m_iTriangles + a_rSettings.m_iLineVertices;
  PDebugDrawQueue::AllocateLines(PDebugDrawQueue::s_oState.m_oLines2D, iLineCapacity, TFALSE);
  PDebugDrawQueue::AllocateLines(PDebugDrawQueue::s_oState.m_oLines3D, iLineCapacity, a_rSettings.m_bLineDepthTest);
  PDebugDrawQueue::s_oState.m_oTriangles.Allocate(a_rSettings.m_iTriangles);
  PDebugDrawQueue::s_oState.m_oBoxes.Allocate(a_rSettings.m_iBoxes);
  PDebugDrawQueue::s_oState.m_oSpheres.Allocate(a_rSettings.m_iSpheres);
  PDebugDrawQueue::s_oState.m_oCylinders.Allocate(a_rSettings.m_iCylinders);
  PDebugDrawQueue::s_oState.m_oCapsules.Allocate(a_rSettings.m_iCapsules);
  PDebugDrawQueue::s_oState.m_oArrows.Allocate(a_rSettings.m_iArrows);
  PDebugDrawQueue::s_oState.m_oPyramids.Allocate(a_rSettings.m_iPyramids);
  PDebugDrawMesh_BuildCube(PDebugDrawQueue::s_oState.m_oCube);
  PDebugDrawMesh_BuildSphere(PDebugDrawQueue::s_oState.m_oSphere, a_iSphereSegments, a_iSphereRings, TFALSE);
  PDebugDrawMesh_BuildCylinder(PDebugDrawQueue::s_oState.m_oCylinder, a_iCylinderSegments);
  // Uses the same segment count as the capsule's cylinder below, so that the rims of the two
  // meshes match.
  PDebugDrawMesh_BuildSphere(PDebugDrawQueue::s_oState.m_oHemisphere, a_iCapsuleSegments, 6, TTRUE);
  PDebugDrawMesh_BuildCylinder(PDebugDrawQueue::s_oState.m_oCapsuleCylinder, a_iCapsuleSegments);
  PDebugDrawMesh_BuildArrow(PDebugDrawQueue::s_oState.m_oArrow);
  PDebugDrawMesh_BuildPyramid(PDebugDrawQueue::s_oState.m_oPyramid);
  // Set last, because the Add functions take this flag to mean that the queues are ready.
  PDebugDrawQueue::s_oState.m_bInitialised = TTRUE;
}

void PDebugDraw_Shutdown()
{
  // Makes a repeated shutdown, or one without a start-up, do nothing.
  if (!PDebugDrawQueue::s_oState.m_bInitialised) return;
  PDebugDrawQueue::s_oState.m_bInitialised = TFALSE;
  PDebugDrawQueue::FreeLines(PDebugDrawQueue::s_oState.m_oLines2D);
  PDebugDrawQueue::FreeLines(PDebugDrawQueue::s_oState.m_oLines3D);
  PDebugDrawQueue::s_oState.m_oTriangles.Free();
  PDebugDrawQueue::s_oState.m_oBoxes.Free();
  PDebugDrawQueue::s_oState.m_oSpheres.Free();
  PDebugDrawQueue::s_oState.m_oCylinders.Free();
  PDebugDrawQueue::s_oState.m_oCapsules.Free();
  PDebugDrawQueue::s_oState.m_oArrows.Free();
  PDebugDrawQueue::s_oState.m_oPyramids.Free();
  for (PDebugDrawMesh* pMesh : {&PDebugDrawQueue::s_oState.m_oCube, &PDebugDrawQueue::s_oState.m_oSphere, &PDebugDrawQueue::s_oState.m_oCylinder, &PDebugDrawQueue::s_oState.m_oHemisphere,
                                &PDebugDrawQueue::s_oState.m_oCapsuleCylinder, &PDebugDrawQueue::s_oState.m_oArrow, &PDebugDrawQueue::s_oState.m_oPyramid})
    PDebugDrawMesh_Free(*pMesh);
  if (PDebugDrawQueue::s_oState.m_pScratch) TFree(PDebugDrawQueue::s_oState.m_pScratch);
  // Pointer and capacity are cleared together; a capacity left over without its block would make
  // AppendScratch write through null.
  PDebugDrawQueue::s_oState.m_pScratch = TNULL;
  PDebugDrawQueue::s_oState.m_iScratchCount = PDebugDrawQueue::s_oState.m_iScratchCapacity = 0;
}

TBOOL PDebugDraw_IsInitialised() { return PDebugDrawQueue::s_oState.m_bInitialised; }

// Takes effect at the next flush, also for lines already queued. PDebugDraw_Initialise replaces it
// with the value from its settings.
void PDebugDraw_SetLineDepthTest(TBOOL a_bDepthTest) { PDebugDrawQueue::s_oState.m_oLines3D.m_bDepthTest = a_bDepthTest; }

void PDebugDraw_AddLine2D(TFLOAT a_fX0, TFLOAT a_fY0, TFLOAT a_fX1, TFLOAT a_fY1, TUINT32 a_uiColour)
{
  PDebugDrawQueue::AddLineTo(PDebugDrawQueue::s_oState.m_oLines2D, a_fX0, a_fY0, 0.0f, a_fX1, a_fY1, 0.0f, a_uiColour, a_uiColour);
}

void PDebugDraw_AddLine2D(TFLOAT a_fX0, TFLOAT a_fY0, TFLOAT a_fX1, TFLOAT a_fY1, TUINT32 a_uiColour, TUINT32 a_uiColour1)
{
  PDebugDrawQueue::AddLineTo(PDebugDrawQueue::s_oState.m_oLines2D, a_fX0, a_fY0, 0.0f, a_fX1, a_fY1, 0.0f, a_uiColour, a_uiColour1);
}

// Turns a pixel column into a fraction of the screen width: 960 on a 1920 pixel wide screen gives
// 0.5. Without a renderer or a width the result is 0, which avoids a division by zero.
TFLOAT PDebugDraw_PixelToScreenX(TINT32 a_iPixel)
{
  PDebugRenderer* pRenderer = PDebug_GetRenderer();
  const TINT32 iWidth = pRenderer ? pRenderer->GetScreenWidth() : 0;
  return iWidth > 0 ? TFLOAT(a_iPixel) / TFLOAT(iWidth) : 0.0f;
}

TFLOAT PDebugDraw_PixelToScreenY(TINT32 a_iPixel)
{
  PDebugRenderer* pRenderer = PDebug_GetRenderer();
  const TINT32 iHeight = pRenderer ? pRenderer->GetScreenHeight() : 0;
  return iHeight > 0 ? TFLOAT(a_iPixel) / TFLOAT(iHeight) : 0.0f;
}

void PDebugDraw_AddLine2DPixels(TINT32 a_iX0, TINT32 a_iY0, TINT32 a_iX1, TINT32 a_iY1, TUINT32 a_uiColour)
{
  PDebugDraw_AddLine2DPixels(a_iX0, a_iY0, a_iX1, a_iY1, a_uiColour, a_uiColour);
}

// Converted with the screen size at the time of the call; the queue itself holds only fractions.
void PDebugDraw_AddLine2DPixels(TINT32 a_iX0, TINT32 a_iY0, TINT32 a_iX1, TINT32 a_iY1, TUINT32 a_uiColour, TUINT32 a_uiColour1)
{
  PDebugDraw_AddLine2D(PDebugDraw_PixelToScreenX(a_iX0), PDebugDraw_PixelToScreenY(a_iY0), PDebugDraw_PixelToScreenX(a_iX1),
                       PDebugDraw_PixelToScreenY(a_iY1), a_uiColour, a_uiColour1);
}

void PDebugDraw_AddEllipse2D(TFLOAT a_fCX, TFLOAT a_fCY, TFLOAT a_fRX, TFLOAT a_fRY, TUINT32 a_uiColour)
{
  // The segment count follows the larger radius, within 12 to 64: a radius of 0.25 gives 32, 0.05
  // gives 6 and is raised to 12, and 0.75 gives 96 and is cut to 64.
  TINT32 iCount = TINT32(128.0f * (a_fRX > a_fRY ? a_fRX : a_fRY));
  if (iCount < 12) iCount = 12;
  if (iCount > 64) iCount = 64;
  const TFLOAT fStep = 2.0f * 3.14159265358979f / TFLOAT(iCount);
  // Starts at the right-hand end of the ellipse, which is the point for angle 0.
  TFLOAT fX = a_fCX + a_fRX, fY = a_fCY;
  // Runs up to and including iCount, whose angle is a full turn, so the last segment closes the
  // outline.
  for (TINT32 i = 1; i <= iCount; i++)
  {
    const TFLOAT fA = TFLOAT(i) * fStep;
    const TFLOAT fNextX = a_fCX + a_fRX * cosf(fA), fNextY = a_fCY - a_fRY * sinf(fA);
    PDebugDraw_AddLine2D(fX, fY, fNextX, fNextY, a_uiColour);
    fX = fNextX;
    fY = fNextY;
  }
}

void PDebugDraw_AddLine(const TVector4& a_rFrom, const TVector4& a_rTo, TUINT32 a_uiColour)
{
  PDebugDrawQueue::AddLineTo(PDebugDrawQueue::s_oState.m_oLines3D, a_rFrom.x, a_rFrom.y, a_rFrom.z, a_rTo.x, a_rTo.y, a_rTo.z, a_uiColour, a_uiColour);
}

void PDebugDraw_AddTriangle(const TVector4& a_rA, const TVector4& a_rB, const TVector4& a_rC, TUINT32 a_uiFill, TUINT32 a_uiEdge)
{
  if (!PDebugDrawQueue::s_oState.m_bInitialised) return;
  // Triangle and edges go to separate queues: with no room for the triangle its edges may still be
  // queued. The edges follow the depth setting of the world lines, while the surface is drawn with
  // the depth test on.
  if (PDebugDrawQueue::Triangle* pTriangle = PDebugDrawQueue::s_oState.m_oTriangles.Add())
  {
    pTriangle->m_aVertices[0] = {a_rA.x, a_rA.y, a_rA.z, a_uiFill};
    pTriangle->m_aVertices[1] = {a_rB.x, a_rB.y, a_rB.z, a_uiFill};
    pTriangle->m_aVertices[2] = {a_rC.x, a_rC.y, a_rC.z, a_uiFill};
  }
  if (!PDebugDrawQueue::HasAlpha(a_uiEdge)) return;
  PDebugDraw_AddLine(a_rA, a_rB, a_uiEdge);
  PDebugDraw_AddLine(a_rB, a_rC, a_uiEdge);
  PDebugDraw_AddLine(a_rC, a_rA, a_uiEdge);
}

void PDebugDraw_AddBox(const TMatrix44& a_rPlacement, const TVector4& a_rSize, TUINT32 a_uiFill, TUINT32 a_uiEdge, TBOOL a_bDepthTest)
{
  PDebugDrawQueue::AddSolid(PDebugDrawQueue::s_oState.m_oBoxes, a_rPlacement, a_rSize.x, a_rSize.y, a_rSize.z, a_uiFill, a_uiEdge, a_bDepthTest);
}

void PDebugDraw_AddSphere(const TMatrix44& a_rPlacement, TFLOAT a_fRadius, TUINT32 a_uiFill, TUINT32 a_uiEdge, TBOOL a_bDepthTest)
{
  PDebugDrawQueue::AddSolid(PDebugDrawQueue::s_oState.m_oSpheres, a_rPlacement, a_fRadius, 0.0f, 0.0f, a_uiFill, a_uiEdge, a_bDepthTest);
}

void PDebugDraw_AddCylinder(const TMatrix44& a_rPlacement, TFLOAT a_fRadius, TFLOAT a_fHeight, TUINT32 a_uiFill, TUINT32 a_uiEdge,
                            TBOOL a_bDepthTest)
{
  PDebugDrawQueue::AddSolid(PDebugDrawQueue::s_oState.m_oCylinders, a_rPlacement, a_fRadius, a_fHeight, 0.0f, a_uiFill, a_uiEdge, a_bDepthTest);
}

void PDebugDraw_AddCapsule(const TMatrix44& a_rPlacement, TFLOAT a_fRadius, TFLOAT a_fHeight, TUINT32 a_uiFill, TUINT32 a_uiEdge,
                           TBOOL a_bDepthTest)
{
  PDebugDrawQueue::AddSolid(PDebugDrawQueue::s_oState.m_oCapsules, a_rPlacement, a_fRadius, a_fHeight, 0.0f, a_uiFill, a_uiEdge, a_bDepthTest);
}

void PDebugDraw_AddArrowMatrix(const TMatrix44& a_rPlacement, TFLOAT a_fLength, TUINT32 a_uiColour, TINT32 a_iFrames)
{
  PDebugDrawQueue::AddMarker(PDebugDrawQueue::s_oState.m_oArrows, a_rPlacement, a_fLength, 0.0f, a_uiColour, a_iFrames);
}

// The direction becomes the x axis at the length it has, so a_fLength is a true length only for a
// unit direction; a direction of length 2 doubles it.
void PDebugDraw_AddArrow(const TVector4& a_rPosition, const TVector4& a_rDirection, TFLOAT a_fLength, TUINT32 a_uiColour, TINT32 a_iFrames)
{
  PDebugDraw_AddArrowMatrix(PDebugDraw_MakeAxisMatrix(a_rPosition, a_rDirection), a_fLength, a_uiColour, a_iFrames);
}

void PDebugDraw_AddPyramidMatrix(const TMatrix44& a_rPlacement, TFLOAT a_fLength, TFLOAT a_fSize, TUINT32 a_uiColour, TINT32 a_iFrames)
{
  PDebugDrawQueue::AddMarker(PDebugDrawQueue::s_oState.m_oPyramids, a_rPlacement, a_fLength, a_fSize, a_uiColour, a_iFrames);
}

void PDebugDraw_AddPyramid(const TVector4& a_rPosition, const TVector4& a_rDirection, TFLOAT a_fLength, TFLOAT a_fSize, TUINT32 a_uiColour,
                           TINT32 a_iFrames)
{
  PDebugDraw_AddPyramidMatrix(PDebugDraw_MakeAxisMatrix(a_rPosition, a_rDirection), a_fLength, a_fSize, a_uiColour, a_iFrames);
}

// The lines are dropped even when there is no renderer, so they do not pile up until one is set.
void PDebugDraw_Flush2D()
{
  PDebugDrawQueue::LineList& rList = PDebugDrawQueue::s_oState.m_oLines2D;
  if (rList.m_iCount <= 0) return;
  if (PDebugRenderer* pRenderer = PDebug_GetRenderer()) pRenderer->DrawLines2D(rList.m_pVertices, rList.m_iCount);
  rList.m_iCount = 0;
}

void PDebugDraw_Flush3D()
{
  PDebugRenderer* pRenderer = PDebug_GetRenderer();
  // Without a renderer nothing is emptied: queued shapes wait and marker frames are not counted
  // down.
  if (!PDebugDrawQueue::s_oState.m_bInitialised || !pRenderer) return;
  PDebugDrawQueue::State& s = PDebugDrawQueue::s_oState;
  // The triangles lie back to back, so the first one's vertices start the whole array; two
  // triangles are sent as six vertices.
  if (s.m_oTriangles.m_iCount > 0)
    pRenderer->DrawTriangles(s.m_oTriangles.m_pItems[0].m_aVertices, 3 * s.m_oTriangles.m_iCount, TTRUE);
  s.m_oTriangles.m_iCount = 0;
  if (s.m_oLines3D.m_iCount > 0) pRenderer->DrawLines(s.m_oLines3D.m_pVertices, s.m_oLines3D.m_iCount, s.m_oLines3D.m_bDepthTest, TFALSE);
  s.m_oLines3D.m_iCount = 0;

  for (TINT32 i = 0; i < s.m_oBoxes.m_iCount; i++) PDebugDrawQueue::DrawSolid(s.m_oCube, s.m_oBoxes.m_pItems[i], s.m_oBoxes.m_pItems[i].m_vSize, TFALSE);
  s.m_oBoxes.m_iCount = 0;
  for (TINT32 i = 0; i < s.m_oCylinders.m_iCount; i++)
  {
    const PDebugDrawQueue::Solid& rSolid = s.m_oCylinders.m_pItems[i];
    // The radius scales both x and z, which keeps the cross-section round, and the height scales
    // y.
    PDebugDrawQueue::DrawSolid(s.m_oCylinder, rSolid, TVector4(rSolid.m_vSize.x, rSolid.m_vSize.y, rSolid.m_vSize.x, 1.0f), TTRUE);
  }
  s.m_oCylinders.m_iCount = 0;
  for (TINT32 i = 0; i < s.m_oCapsules.m_iCount; i++) PDebugDrawQueue::DrawCapsule(s.m_oCapsules.m_pItems[i]);
  s.m_oCapsules.m_iCount = 0;
  for (TINT32 i = 0; i < s.m_oSpheres.m_iCount; i++)
  {
    const PDebugDrawQueue::Solid& rSolid = s.m_oSpheres.m_pItems[i];
    const TFLOAT r = rSolid.m_vSize.x;
    PDebugDrawQueue::DrawSolid(s.m_oSphere, rSolid, TVector4(r, r, r, 1.0f), TTRUE);
  }
  s.m_oSpheres.m_iCount = 0;
  // These queues are not reset here, because FlushMarkers sets their count to the markers that
  // remain.
  PDebugDrawQueue::FlushMarkers(s.m_oArrows, s.m_oArrow, TTRUE);
  PDebugDrawQueue::FlushMarkers(s.m_oPyramids, s.m_oPyramid, TFALSE);
}

// Covers the world shapes only, not the 2D lines. A marker that never expires keeps this true
// after each flush.
TBOOL PDebugDraw_HasPending()
{
  const PDebugDrawQueue::State& s = PDebugDrawQueue::s_oState;
  return s.m_bInitialised && (s.m_oLines3D.m_iCount || s.m_oTriangles.m_iCount || s.m_oBoxes.m_iCount || s.m_oSpheres.m_iCount ||
                              s.m_oCylinders.m_iCount || s.m_oCapsules.m_iCount || s.m_oArrows.m_iCount || s.m_oPyramids.m_iCount);
}

// Builds a placement whose x axis is the given direction. The z axis is perpendicular to the
// direction and a nearly upright helper vector, and y is perpendicular to both z and the
// direction.
TMatrix44 PDebugDraw_MakeAxisMatrix(const TVector4& a_rPosition, const TVector4& a_rDirection)
{
  auto Cross = [](const TVector4& a, const TVector4& b) { return TVector4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f); };
  auto Normalise = [](TVector4 v) {
    const TFLOAT fLength = sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
    // A vector of length 0 is returned unchanged instead of being divided by 0.
    if (fLength > 0.0f) v.Set(v.x / fLength, v.y / fLength, v.z / fLength, 0.0f);
    return v;
  };
  // The helper leans by 0.1 in x so that a direction straight up still gives a usable result: (0,
  // 1, 0) yields (0, 0, -0.1), normalised to (0, 0, -1), and the y axis then becomes (1, 0, 0).
  const TVector4 vZ = Normalise(Cross(a_rDirection, TVector4(0.1f, 1.0f, 0.0f, 0.0f)));
  const TVector4 vY = Normalise(Cross(vZ, a_rDirection));
  TMatrix44 m;
  m.SetBasisVector4(0, a_rDirection);
  m.SetBasisVector4(1, vY);
  m.SetBasisVector4(2, vZ);
  m.SetBasisVector4(3, a_rPosition);
  return m;
}

// Moves the matrix along its own axes, not the world's, and leaves those axes unchanged. If the y
// axis points along world x, an offset of 2 in a_fB adds 2 to m_f41. Axes that are not of unit
// length scale the offset too.
TMatrix44 PDebugDraw_TranslateLocal(const TMatrix44& a_rMatrix, TFLOAT a_fA, TFLOAT a_fB, TFLOAT a_fC)
{
  TMatrix44 m = a_rMatrix;
  m.m_f41 += a_fA * m.m_f11 + a_fB * m.m_f21 + a_fC * m.m_f31;
  m.m_f42 += a_fA * m.m_f12 + a_fB * m.m_f22 + a_fC * m.m_f32;
  m.m_f43 += a_fA * m.m_f13 + a_fB * m.m_f23 + a_fC * m.m_f33;
  return m;
}
