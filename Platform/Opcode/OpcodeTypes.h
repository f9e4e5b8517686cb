// Points, placements and the query shapes of the collision kit.
//
// Points are row vectors: a placement maps p to p x M, rows 0 to 2 of M are
// the images of the axes and row 3 the translation (the engine's layout).
// A placement may scale, by the same amount along every axis.
#pragma once

#include <cmath>
#include <cstdint>

namespace Opcode {

struct Point
{
  Point() = default;  // uninitialised
  constexpr Point(float a_fX, float a_fY, float a_fZ) : x(a_fX), y(a_fY), z(a_fZ) {}

  Point operator+(const Point& a_rP) const { return Point(x + a_rP.x, y + a_rP.y, z + a_rP.z); }
  Point operator-(const Point& a_rP) const { return Point(x - a_rP.x, y - a_rP.y, z - a_rP.z); }
  Point operator*(float a_fS) const { return Point(x * a_fS, y * a_fS, z * a_fS); }
  Point operator-() const { return Point(-x, -y, -z); }
  Point& operator+=(const Point& a_rP)
  {
    x += a_rP.x;
    y += a_rP.y;
    z += a_rP.z;
    return *this;
  }

  float operator[](int a_iAxis) const { return (&x)[a_iAxis]; }
  float& operator[](int a_iAxis) { return (&x)[a_iAxis]; }

  float Dot(const Point& a_rP) const { return x * a_rP.x + y * a_rP.y + z * a_rP.z; }
  Point Cross(const Point& a_rP) const { return Point(y * a_rP.z - z * a_rP.y, z * a_rP.x - x * a_rP.z, x * a_rP.y - y * a_rP.x); }
  float SquareMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SquareMagnitude()); }

  static Point Min(const Point& a_rA, const Point& a_rB)
  {
    return Point(std::fmin(a_rA.x, a_rB.x), std::fmin(a_rA.y, a_rB.y), std::fmin(a_rA.z, a_rB.z));
  }
  static Point Max(const Point& a_rA, const Point& a_rB)
  {
    return Point(std::fmax(a_rA.x, a_rB.x), std::fmax(a_rA.y, a_rB.y), std::fmax(a_rA.z, a_rB.z));
  }

  float x, y, z;
};

static_assert(sizeof(Point) == 12);

struct Matrix4x4
{
  static Matrix4x4 Identity()
  {
    Matrix4x4 oOut;
    for (int r = 0; r < 4; r++)
      for (int c = 0; c < 4; c++) oOut.m[r][c] = (r == c) ? 1.0f : 0.0f;
    return oOut;
  }

  const Point& Row(int a_iRow) const { return *reinterpret_cast<const Point*>(m[a_iRow]); }

  // p x M, translation included.
  Point TransformPoint(const Point& a_rP) const
  {
    return Point(a_rP.x * m[0][0] + a_rP.y * m[1][0] + a_rP.z * m[2][0] + m[3][0],
                 a_rP.x * m[0][1] + a_rP.y * m[1][1] + a_rP.z * m[2][1] + m[3][1],
                 a_rP.x * m[0][2] + a_rP.y * m[1][2] + a_rP.z * m[2][2] + m[3][2]);
  }
  // The 3x3 part only.
  Point TransformVector(const Point& a_rV) const
  {
    return Point(a_rV.x * m[0][0] + a_rV.y * m[1][0] + a_rV.z * m[2][0], a_rV.x * m[0][1] + a_rV.y * m[1][1] + a_rV.z * m[2][1],
                 a_rV.x * m[0][2] + a_rV.y * m[1][2] + a_rV.z * m[2][2]);
  }
  // a applied first, then b.
  static Matrix4x4 Multiply(const Matrix4x4& a_rA, const Matrix4x4& a_rB)
  {
    Matrix4x4 oOut;
    for (int r = 0; r < 4; r++)
      for (int c = 0; c < 4; c++)
        oOut.m[r][c] = a_rA.m[r][0] * a_rB.m[0][c] + a_rA.m[r][1] * a_rB.m[1][c] + a_rA.m[r][2] * a_rB.m[2][c] + a_rA.m[r][3] * a_rB.m[3][c];
    return oOut;
  }

  // The placement's scale: the length of its first axis.
  float GetScale() const { return Row(0).Magnitude(); }

  // The inverse placement (the fourth column taken as 0, 0, 0, 1); false,
  // with a_rOut untouched, when the 3x3 part is singular.
  bool InvertAffine(Matrix4x4& a_rOut) const;

  float m[4][4];
};

static_assert(sizeof(Matrix4x4) == 64);

// A ray from an origin along a unit direction.
struct Ray
{
  Point m_Origin;
  Point m_Direction;
};

struct Sphere
{
  Point m_Center;
  float m_fRadius;
};

// An oriented box: the points centre + sum of u_i * extent_i * axis_i with
// every u_i in [-1, 1]. The axes are expected to be at right angles to one
// another; they need not have unit length.
struct OBB
{
  Point m_Center;
  Point m_Extents;
  Point m_Axes[3];
};

// A capsule: the points within the radius of the segment p0 - p1.
struct LSS
{
  Point m_P0;
  Point m_P1;
  float m_fRadius;
};

// An axis-aligned box by its centre and half sizes.
struct AABB
{
  Point m_Center;
  Point m_Extents;
};

inline bool Matrix4x4::InvertAffine(Matrix4x4& a_rOut) const
{
  const float a = m[0][0], b = m[0][1], c = m[0][2];
  const float d = m[1][0], e = m[1][1], f = m[1][2];
  const float g = m[2][0], h = m[2][1], i = m[2][2];
  const float fC00 = e * i - f * h, fC01 = f * g - d * i, fC02 = d * h - e * g;
  const float fDet = a * fC00 + b * fC01 + c * fC02;
  if (fDet == 0.0f || !std::isfinite(fDet)) return false;
  const float k = 1.0f / fDet;

  Matrix4x4 oOut;
  oOut.m[0][0] = fC00 * k;
  oOut.m[0][1] = (c * h - b * i) * k;
  oOut.m[0][2] = (b * f - c * e) * k;
  oOut.m[1][0] = fC01 * k;
  oOut.m[1][1] = (a * i - c * g) * k;
  oOut.m[1][2] = (c * d - a * f) * k;
  oOut.m[2][0] = fC02 * k;
  oOut.m[2][1] = (b * g - a * h) * k;
  oOut.m[2][2] = (a * e - b * d) * k;
  for (int r = 0; r < 3; r++) oOut.m[r][3] = 0.0f;
  const Point oT = oOut.TransformVector(Row(3));
  oOut.m[3][0] = -oT.x;
  oOut.m[3][1] = -oT.y;
  oOut.m[3][2] = -oT.z;
  oOut.m[3][3] = 1.0f;
  a_rOut = oOut;
  return true;
}

}  // namespace Opcode
