/*
 * Turns a model described as bones, boxes and swings into finished game files. The Add and Set
 * calls only collect descriptions in the rig; Write then reads them all at once, so it comes last.
 * It samples each sequence into shared key pools, builds a near and a far skin mesh through
 * SkinVertices, and adds the results to the data set. Bone indices tie the parts together: boxes,
 * swings and tracks all refer to a bone by its place in the bone list. A separate function makes
 * camera models, which have bones but no geometry.
 */
#include "DemoWorld/DemoRig.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "DemoWorld/DemoGeometry.h"
#include "DemoWorld/DemoTextures.h"
#include "Fixtures/AnimationWriter.h"
#include "Fixtures/AssetWriter.h"
#include "Fixtures/ModelWriter.h"

namespace demoworld {

namespace rig_detail {

constexpr float kPi = 3.14159265358979f;
// Keys of a sequence, evenly over its duration (the last equals the first).
constexpr int kKeysPerCycle = 8;
// Also the number of rows: the texture painting and the texture coordinates both rely on a square
// grid of 4 by 4 swatches.
constexpr int kSwatchColumns = 4;

// The 40-byte vertex of the skin family.
struct SkinVertex
{
  float afPosition[3];
  float afNormal[3];
  uint8_t auiWeights[4];
  uint8_t auiBones[4];
  float afUV[2];
};
// Vertices are copied out as raw bytes, so padding or a changed field would shift everything after
// it.
static_assert(sizeof(SkinVertex) == 40);

// The Hamilton product a * b, components in the order x, y, z, w. It does not commute, so the
// order of a bone's swings matters.
Vorlen::TQuaternion Multiply(const Vorlen::TQuaternion& a, const Vorlen::TQuaternion& b)
{
  return Vorlen::TQuaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                             a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// Half the angle goes into sine and cosine, as unit quaternions need; an axis other than 0, 1 or 2
// would leave only the w part.
Vorlen::TQuaternion AxisRotation(int a_iAxis, float a_fAngle)
{
  const float s = std::sin(a_fAngle * 0.5f), c = std::cos(a_fAngle * 0.5f);
  return Vorlen::TQuaternion(a_iAxis == 0 ? s : 0.0f, a_iAxis == 1 ? s : 0.0f, a_iAxis == 2 ? s : 0.0f, c);
}

}  // namespace rig_detail

using namespace rig_detail;

Rig::Rig(std::string a_oName) : m_oName(std::move(a_oName)) {}

int Rig::AddBone(const std::string& a_rName, int a_iParent, const float (&a_afOffset)[3], bool a_bAttachment)
{
  // Parents therefore always precede their children. The cast keeps the comparison signed; against
  // an unsigned size, the root's -1 would become huge and be refused.
  if (a_iParent >= int(m_aBones.size())) throw std::invalid_argument("rig bone before its parent: " + a_rName);
  // Write makes tracks for the first iAnimated indices only, so the animated bones must form an
  // unbroken run at the front.
  if (!a_bAttachment && !m_aBones.empty() && m_aBones.back().bAttachment) throw std::invalid_argument("attachment bones come last: " + a_rName);
  m_aBones.push_back({a_rName, a_iParent, {a_afOffset[0], a_afOffset[1], a_afOffset[2]}, a_bAttachment});
  return int(m_aBones.size()) - 1;
}

void Rig::AddCollisionBox(const std::string& a_rGroup, const float (&a_afMin)[3], const float (&a_afMax)[3])
{
  // Model space holds the map's (x, z, h), as collision files do.
  CollisionBuilder oBuilder;
  oBuilder.BeginGroup(a_rGroup);
  // Map takes the height second, so y and z change places: a corner (1, 2, 3) is passed as (1, 3,
  // 2).
  oBuilder.AddBox(Map(a_afMin[0], a_afMin[2], a_afMin[1]), Map(a_afMax[0], a_afMax[2], a_afMax[1]));
  // One mesh for each box. A later SetCollision replaces the whole list, these boxes included.
  m_aCollision.push_back(oBuilder.Mesh());
}

void Rig::AddBox(int a_iBone, const float (&a_afMin)[3], const float (&a_afMax)[3], int a_iSwatch, bool a_bDetail)
{
  m_aBoxes.push_back({a_iBone, {a_afMin[0], a_afMin[1], a_afMin[2]}, {a_afMax[0], a_afMax[1], a_afMax[2]}, a_iSwatch, a_bDetail});
}

void Rig::AddTurnedBox(int a_iBone, const float (&a_afMin)[3], const float (&a_afMax)[3], int a_iSwatch, float a_fTurn, int a_iAxis)
{
  // AddBox appends, so back() is the new box. It is no detail, and so appears in both levels.
  AddBox(a_iBone, a_afMin, a_afMax, a_iSwatch);
  m_aBoxes.back().fTurn = a_fTurn;
  m_aBoxes.back().iTurnAxis = a_iAxis;
}

int Rig::FindBone(const std::string& a_rName) const
{
  // With duplicate names the first bone wins.
  for (size_t i = 0; i < m_aBones.size(); i++)
    if (m_aBones[i].oName == a_rName) return int(i);
  return -1;
}


std::vector<uint8_t> Rig::Texture() const
{
  // The swatches, 4 pixels each.
  const std::vector<uint32_t>& rSwatches = m_aSwatches;
  // Pixel (5, 9) lies in column 1, row 2, and so shows swatch 9. Tiles without a swatch turn
  // magenta, which makes a wrong swatch index visible.
  return PatternTexture(16, 16, [&rSwatches](uint32_t px, uint32_t py) {
    const size_t i = size_t(py / 4) * kSwatchColumns + px / 4;
    return i < rSwatches.size() ? rSwatches[i] : 0xFFFF00FFu;
  });
}

std::vector<uint8_t> Rig::SkinVertices(bool a_bFar, std::vector<uint16_t>& a_rIndices, float& a_rfTop) const
{
  // Every box a part of one strip, each vertex on its box's bone.
  std::vector<SkinVertex> oVertices;
  a_rIndices.clear();
  a_rfTop = 0.0f;
  for (const Box& rBox : m_aBoxes)
  {
    if (a_bFar && rBox.bDetail) continue;
    const float* n = rBox.afMin;
    const float* x = rBox.afMax;
    a_rfTop = std::max(a_rfTop, x[2]);
    // The middle of the swatch's tile, so that filtering does not pull in its neighbours: swatch 5
    // is column 1, row 1, giving 1.5 / 4 = 0.375 both ways.
    const float fU = (float(rBox.iSwatch % kSwatchColumns) + 0.5f) / float(kSwatchColumns);
    const float fV = (float(rBox.iSwatch / kSwatchColumns) + 0.5f) / float(kSwatchColumns);
    // The six faces: corners in order around each, and the face's normal.
    const float aFaces[6][4][3] = {
        {{n[0], n[1], n[2]}, {x[0], n[1], n[2]}, {x[0], n[1], x[2]}, {n[0], n[1], x[2]}},
        {{x[0], x[1], n[2]}, {n[0], x[1], n[2]}, {n[0], x[1], x[2]}, {x[0], x[1], x[2]}},
        {{n[0], x[1], n[2]}, {n[0], n[1], n[2]}, {n[0], n[1], x[2]}, {n[0], x[1], x[2]}},
        {{x[0], n[1], n[2]}, {x[0], x[1], n[2]}, {x[0], x[1], x[2]}, {x[0], n[1], x[2]}},
        {{n[0], n[1], x[2]}, {x[0], n[1], x[2]}, {x[0], x[1], x[2]}, {n[0], x[1], x[2]}},
        {{n[0], x[1], n[2]}, {x[0], x[1], n[2]}, {x[0], n[1], n[2]}, {n[0], n[1], n[2]}},
    };
    const float aNormals[6][3] = {{0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    const float fSin = std::sin(rBox.fTurn), fCos = std::cos(rBox.fTurn);
    const bool bAboutX = rBox.iTurnAxis == 0;
    // Rotates in place about the origin, not the box's centre. The old z is kept first because
    // both results need it. Positions and normals go through the same turn, so the lighting
    // follows the faces.
    const auto Turn = [fSin, fCos, bAboutX](float* a_pfVector) {
      const float fZ = a_pfVector[2];
      if (bAboutX)
      {
        const float fY = a_pfVector[1];
        a_pfVector[1] = fY * fCos - fZ * fSin;
        a_pfVector[2] = fY * fSin + fZ * fCos;
        return;
      }
      const float fX = a_pfVector[0];
      a_pfVector[0] = fX * fCos + fZ * fSin;
      a_pfVector[2] = fZ * fCos - fX * fSin;
    };
    for (int f = 0; f < 6; f++)
    {
      // Indices have 16 bits. Faces share no corners, since their normals differ, so a box costs
      // 24 vertices and 2730 boxes (65520 vertices) are the most that fit.
      if (oVertices.size() + 4 > 0xFFFF) throw std::length_error("too many skin vertices in " + m_oName);
      const uint16_t uiFirst = uint16_t(oVertices.size());
      for (int c = 0; c < 4; c++)
      {
        SkinVertex oVertex{};
        memcpy(oVertex.afPosition, aFaces[f][c], sizeof(oVertex.afPosition));
        memcpy(oVertex.afNormal, aNormals[f], sizeof(oVertex.afNormal));
        if (rBox.fTurn != 0.0f)
        {
          Turn(oVertex.afPosition);
          Turn(oVertex.afNormal);
        }
        oVertex.auiWeights[0] = 255;
        // Bone indices are stored times three: bone 2 becomes 6, and bone 85 (255) is the last a
        // byte can hold.
        oVertex.auiBones[0] = uint8_t(3 * rBox.iBone);
        oVertex.afUV[0] = fU;
        oVertex.afUV[1] = fV;
        oVertices.push_back(oVertex);
      }
      AppendQuadStrip(a_rIndices, uiFirst);
    }
  }
  std::vector<uint8_t> oBytes(oVertices.size() * sizeof(SkinVertex));
  // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
  if (!oVertices.empty()) memcpy(oBytes.data(), oVertices.data(), oBytes.size());
  return oBytes;
}

void Rig::Write(DataSet& a_rData) const
{
  // The skeleton and its sequences, the keys into the library's pools.
  fixtures::Skeleton oSkeleton;
  int iAnimated = 0;
  for (const BoneDesc& rBone : m_aBones)
  {
    oSkeleton.oBones.push_back({rBone.oName, int16_t(rBone.iParent), Vorlen::TQuaternion::IDENTITY, {rBone.afOffset[0], rBone.afOffset[1], rBone.afOffset[2]}});
    if (rBone.bAttachment)
      oSkeleton.iAttachmentBones++;
    else
      iAnimated++;
  }
  oSkeleton.iAnimationSlots = 16;
  fixtures::KeyLibrary oLibrary{m_oName, {}, {}, {1.0f}};
  for (const RigSequence& rSequence : m_aSequences)
  {
    fixtures::Sequence oSequence;
    oSequence.oName = rSequence.oName;
    oSequence.uiFlags = rSequence.bOverlay ? 1 : 0;
    oSequence.fDuration = rSequence.fDuration;
    for (int b = 0; b < iAnimated; b++)
    {
      fixtures::Track oTrack;
      oTrack.uiFlags = fixtures::Track::kTranslate;
      // An overlay moves only the bones it swings (and a lifted root): the
      // others keep the pose of what plays under it.
      const bool bShifted = rSequence.afShift[0] != 0.0f || rSequence.afShift[1] != 0.0f || rSequence.afShift[2] != 0.0f;
      // Lift, bob and shift act on bone 0 alone, and the other bones follow through the hierarchy.
      bool bSwung = b == 0 && (rSequence.fLift != 0.0f || rSequence.fBob != 0.0f || bShifted);
      for (const Swing& rSwing : rSequence.aSwings) bSwung = bSwung || rSwing.iBone == b;
      if (rSequence.bOverlay && !bSwung) oTrack.uiFlags |= fixtures::Track::kNoOverlay;
      // Inclusive, so nine keys: t runs from 0 to 1 and the closing key repeats the pose of the
      // first when swings hold whole cycles.
      for (int k = 0; k <= kKeysPerCycle; k++)
      {
        const float t = float(k) / float(kKeysPerCycle);
        Vorlen::TQuaternion oRotation = Vorlen::TQuaternion::IDENTITY;
        // Swings of one bone multiply up in list order. With amplitude 0.5, one cycle and no phase
        // or offset, key 2 (t = 0.25) gives 0.5 radians and key 6 gives -0.5. Four cycles without
        // phase would put each key on a zero of the sine, and the swing would vanish.
        for (const Swing& rSwing : rSequence.aSwings)
          if (rSwing.iBone == b)
            oRotation = Multiply(oRotation, AxisRotation(rSwing.iAxis, rSwing.fOffset + rSwing.fAmplitude * std::sin(2.0f * kPi * (float(rSwing.iCycles) * t + rSwing.fPhase))));
        const BoneDesc& rBone = m_aBones[size_t(b)];
        Vorlen::TVector3 vPosition(rBone.afOffset[0], rBone.afOffset[1], rBone.afOffset[2]);
        if (b == 0)
        {
          vPosition.x += rSequence.afShift[0];
          vPosition.y += rSequence.afShift[1];
          // The absolute sine peaks at keys 2 and 6 and is zero at 0, 4 and 8, hence two bobs a
          // cycle.
          vPosition.z += rSequence.afShift[2] + rSequence.fLift + rSequence.fBob * std::fabs(std::sin(2.0f * kPi * t));
        }
        // Time is a 16-bit fraction of the duration: key 4 (t = 0.5) becomes 32768. The pool sizes
        // are read before the pushes below, so they are the indices of the entries about to be
        // added.
        oTrack.oKeys.push_back({uint16_t(std::lround(t * 65535.0f)), uint16_t(oLibrary.oQKeys.size()), uint16_t(oLibrary.oTKeys.size())});
        oLibrary.oQKeys.push_back(oRotation);
        oLibrary.oTKeys.push_back(vPosition);
      }
      oSequence.oTracks.push_back(oTrack);
    }
    oSkeleton.oSequences.push_back(oSequence);
  }
  // Past this size the 16-bit key indices above would have wrapped. Both pools grow together, so
  // one check covers them, and it comes before anything reaches the data set.
  if (oLibrary.oQKeys.size() > 0xFFFF) throw std::length_error("too many keys in " + m_oName);

  fixtures::KVZWriter oKeys;
  fixtures::KVZWriter::Section& rKeys = oKeys.AddSection();
  oKeys.AddSymbol("keylib", rKeys, fixtures::AddKeyLibrary(rKeys, oLibrary).uiHeader);
  a_rData.Add("Data/models/" + m_oName + ".kfb", oKeys);

  fixtures::Model oModel;
  // The counts go translations first, then rotations, the reverse of the order in a track's key.
  oModel.oSkeleton = std::make_pair(fixtures::KeyWindow{m_oName, int32_t(oLibrary.oTKeys.size()), int32_t(oLibrary.oQKeys.size()),
                                                        int32_t(oLibrary.oSKeys.size()), 0, 0, 0},
                                    oSkeleton);
  oModel.fRenderDistance = 120.0f;
  oModel.oCollision = m_aCollision;
  const std::string oMaterial = m_oName + "_skin";
  oModel.oMaterials = {{oMaterial, m_oName + ".tga"}};
  for (int iLevel = 0; iLevel < 2; iLevel++)
  {
    fixtures::SkinSubMesh oSubMesh;
    float fTop = 0.0f;
    // Fills the indices and fTop as well, so it must run before the counts and the bounds below
    // use them.
    oSubMesh.oVertexData = SkinVertices(iLevel == 1, oSubMesh.oIndices, fTop);
    oSubMesh.uiNumVertices = uint16_t(oSubMesh.oVertexData.size() / sizeof(SkinVertex));
    // A one-to-one list, attachments included, so the bone numbers in the vertices are the
    // skeleton's own.
    for (size_t b = 0; b < m_aBones.size(); b++) oSubMesh.oBones.push_back(uint32_t(b));
    fixtures::SkinMesh oMesh;
    oMesh.oMaterial = oMaterial;
    oMesh.uiMaxIndices = uint16_t(oSubMesh.oIndices.size());
    oMesh.uiMaxVertices = oSubMesh.uiNumVertices;
    oMesh.oSubMeshes = {oSubMesh};
    // Without set bounds, a model 2 high gets a sphere centred at height 1 with radius 2. The
    // radius never drops below 1, even for a level with no boxes.
    if (m_bBounds)
      oModel.oLODs.push_back({1, 0, 0, {m_afBounds[0], m_afBounds[1], m_afBounds[2], m_afBounds[3]}});
    else
      oModel.oLODs.push_back({1, 0, 0, {0.0f, 0.0f, fTop * 0.5f, std::max(fTop, 1.0f)}});
    oModel.oSkinMeshes.push_back({iLevel, {oMesh}});
  }
  fixtures::KVZWriter oModelWriter;
  fixtures::AddModel(oModelWriter, oModelWriter.AddSection(), oModel);
  a_rData.Add("Data/models/" + m_oName + ".kvz", oModelWriter);

  // The material still names "<name>.tga", so whoever turns the own library off must put Texture()
  // into another one under that name, as the scenery does.
  if (!m_bOwnLibrary) return;
  fixtures::KVZWriter oLibraryWriter;
  fixtures::KVZWriter::Section& rLibrary = oLibraryWriter.AddSection();
  oLibraryWriter.AddSymbol("MLQ", rLibrary, fixtures::AddMaterialLibrary(rLibrary, {{m_oName + ".tga", Texture()}}).uiTable);
  a_rData.Add("Data/matlibs/" + m_oName + ".mlq", oLibraryWriter);
}

std::vector<uint8_t> CameraModelFile(fixtures::Skeleton a_oSkeleton, const std::string& a_rSequence, float a_fDuration, int a_iLoopMode)
{
  a_oSkeleton.iAnimationSlots = 2;
  // Replaces any sequences the caller's skeleton had; the skeleton is a copy, so the caller's
  // stays as it was. The track list is empty, which is why the default key window below names no
  // library.
  a_oSkeleton.oSequences = {{a_rSequence, 0, int16_t(a_iLoopMode), a_fDuration, {}}};
  fixtures::Model oModel;
  oModel.oSkeleton = std::make_pair(fixtures::KeyWindow{}, a_oSkeleton);
  oModel.oLODs = {{0, 0, 0, {0.0f, 0.0f, 1.0f, 7.0f}}};
  fixtures::KVZWriter oWriter;
  fixtures::AddModel(oWriter, oWriter.AddSection(), oModel);
  return oWriter.Write(false);
}

}  // namespace demoworld
